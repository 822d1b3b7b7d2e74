/*
 * Stands in for a phone by appending each request to calls_ in the order made, which TextsOf later
 * filters by kind.
 */
#include "platform/device/HeadlessDevice.h"

#include "platform/core/Log.h"

namespace bonk {

void HeadlessDevice::ShowToast(std::string_view text) {
  calls_.push_back({CallKind::Toast, std::string(text), {}, false});
  Log::Info("Toast: {}", text);
}

void HeadlessDevice::Share(std::string_view subject, std::string_view text) {
  calls_.push_back({CallKind::Share, std::string(text), std::string(subject), false});
}

void HeadlessDevice::KeepScreenAwake(bool keepAwake) {
  calls_.push_back({CallKind::KeepScreenAwake, {}, {}, keepAwake});
  screenKeptAwake_ = keepAwake;
}

// Reports success though no browser opens, so OpenUrl returns true for every address that passes
// its check.
bool HeadlessDevice::OpenWebAddress(const std::string& address) {
  calls_.push_back({CallKind::OpenUrl, address, {}, false});
  return true;
}

// Share entries give their text without the subject.
std::vector<std::string> HeadlessDevice::TextsOf(CallKind kind) const {
  std::vector<std::string> texts;
  for (const Call& call : calls_) {
    if (call.kind == kind) {
      texts.push_back(call.text);
    }
  }
  return texts;
}

}  // namespace bonk
