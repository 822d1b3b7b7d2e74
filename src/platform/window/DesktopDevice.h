// The phone's services on the desktop: a toast is a message over the game for two seconds,
// sharing copies the text to the clipboard and says so in a toast, web addresses open in the
// system's browser through SDL (never a shell), and keeping the screen awake holds off the
// screen saver.
#pragma once

#include <memory>

#include "platform/device/AppIdentity.h"
#include "platform/device/Device.h"
#include "platform/window/ToastBoard.h"

namespace bonk {

class DesktopDevice final : public Device {
 public:
  static constexpr std::string_view kSharedToast = "Copied to the clipboard";
  static constexpr std::string_view kShareFailedToast = "Could not copy to the clipboard";

  explicit DesktopDevice(std::shared_ptr<ToastBoard> toasts, AppIdentity identity = {});

  void ShowToast(std::string_view text) override;
  void Share(std::string_view subject, std::string_view text) override;
  void KeepScreenAwake(bool keepAwake) override;

  std::string ApplicationIdentifier() const override { return identity_.applicationIdentifier; }
  std::string ProductName() const override { return identity_.productName; }
  std::string CompanyName() const override { return identity_.companyName; }

 protected:
  bool OpenWebAddress(const std::string& address) override;

 private:
  std::shared_ptr<ToastBoard> toasts_;
  AppIdentity identity_;
};

}  // namespace bonk
