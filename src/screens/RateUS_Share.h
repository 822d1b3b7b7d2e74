// The rate-and-share panel: a row of stars drawn by one image's fill, a button to rate the
// game on the app store, one to see the publisher's other games, and one to share a text
// that recommends the game.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bonk {

class Image;

class RateUS_Share : public Component {
 public:
  // The first panel created keeps it.
  static inline Ref<RateUS_Share> instance;

  Ref<Image> fillImage;
  // The app store's web host, in front of both store pages; part of the app's configuration,
  // beside the identity the device reports.
  std::string storeHost;

  void OnCreate() override;
  void Fields(FieldVisitor& visitor) override;

  // Star index (1 to 5) fills index fifths of the row.
  void FillImage(int index);
  void User_RateUS_Click();
  void User_MoreGame_Click();
  void User_Share_TextURL();
  static void shareApp();

  // The store pages, built from the host and the device's identity.
  std::string DetailsPage() const;
  std::string PublisherPage() const;
  std::string ShareText() const;

  // Back to start-of-run values, for tests that simulate a fresh app start.
  static void ResetStaticState() { instance = nullptr; }

 private:
  std::string StorePage(const char* path, const std::string& id) const;
};

}  // namespace bonk
