// The device of headless runs and tests: it records every call in order, and shows toasts in
// the debug log.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/device/AppIdentity.h"
#include "platform/device/Device.h"

namespace bonk {

class HeadlessDevice final : public Device {
 public:
  enum class CallKind { Toast, Share, OpenUrl, KeepScreenAwake };

  struct Call {
    CallKind kind = CallKind::Toast;
    // The toast text, the shared text, or the opened address.
    std::string text;
    // The share's subject.
    std::string subject;
    bool keepAwake = false;
  };

  explicit HeadlessDevice(AppIdentity identity = {}) : identity_(std::move(identity)) {}

  void ShowToast(std::string_view text) override;
  void Share(std::string_view subject, std::string_view text) override;
  void KeepScreenAwake(bool keepAwake) override;

  std::string ApplicationIdentifier() const override { return identity_.applicationIdentifier; }
  std::string ProductName() const override { return identity_.productName; }
  std::string CompanyName() const override { return identity_.companyName; }
  void SetIdentity(AppIdentity identity) { identity_ = std::move(identity); }

  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<std::string> Toasts() const { return TextsOf(CallKind::Toast); }
  std::vector<std::string> SharedTexts() const { return TextsOf(CallKind::Share); }
  std::vector<std::string> OpenedUrls() const { return TextsOf(CallKind::OpenUrl); }
  bool IsScreenKeptAwake() const { return screenKeptAwake_; }
  void ClearCalls() { calls_.clear(); }

 protected:
  bool OpenWebAddress(const std::string& address) override;

 private:
  std::vector<std::string> TextsOf(CallKind kind) const;

  AppIdentity identity_;
  std::vector<Call> calls_;
  bool screenKeptAwake_ = false;
};

}  // namespace bonk
