/*
 * Backs the rating and sharing buttons by building store page addresses from the device's app data
 * and handing them to the device to open or share. Sharing goes through the instance pointer, so
 * it needs a panel that has been created; the addresses need storeHost to be set.
 */
#include "screens/RateUS_Share.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "flow/StringManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/device/WebAddress.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"

namespace bonk {

void RateUS_Share::OnCreate() {
  // The first panel keeps the role; a later one does not replace it.
  if (!instance) {
    instance = this;
  }
}

void RateUS_Share::FillImage(int index) {
  Image* stars = fillImage.Get();
  if (!stars) {
    throw std::runtime_error(gameObject().Path() + ": RateUS_Share.fillImage names no image");
  }
  // Each star is a fifth of the picture: index 3 fills 0.6, and anything above 5 or below 0 is
  // held at full or empty.
  stars->SetFillAmount(std::clamp(static_cast<float>(index) * 0.2f, 0.0f, 1.0f));
}

void RateUS_Share::User_RateUS_Click() {
  Device::Current().OpenUrl(DetailsPage());
  // Records that the button was tapped, not that a rating was given.
  Prefs::SetInt(StringManager::PF_RATE_CLICK, 1);
}

void RateUS_Share::User_MoreGame_Click() {
  Device::Current().OpenUrl(PublisherPage());
}

void RateUS_Share::User_Share_TextURL() {
  shareApp();
}

void RateUS_Share::shareApp() {
  if (!instance) {
    throw std::runtime_error("RateUS_Share: no panel in this scene to share the game from");
  }
  Device::Current().Share("", instance->ShareText());
}

std::string RateUS_Share::StorePage(const char* path, const std::string& id) const {
  if (storeHost.empty()) {
    throw std::runtime_error(gameObject().Path() + ": RateUS_Share.storeHost is not set");
  }
  // Escaped so that a name with spaces or an '&' stays one query value.
  return fmt::format("https://{}/{}?id={}", storeHost, path, EscapeQueryValue(id));
}

std::string RateUS_Share::DetailsPage() const {
  return StorePage("store/apps/details", Device::Current().ApplicationIdentifier());
}

std::string RateUS_Share::PublisherPage() const {
  return StorePage("store/apps/developer", Device::Current().CompanyName());
}

std::string RateUS_Share::ShareText() const {
  // The language parameter can be joined with an '&' because the details address already carries
  // its id query.
  return "Download " + Device::Current().ProductName() + " from " + DetailsPage() + "&hl=en";
}

void RateUS_Share::Fields(FieldVisitor& visitor) {
  visitor.Field("fillImage", fillImage);
  visitor.Field("storeHost", storeHost);
}

}  // namespace bonk
