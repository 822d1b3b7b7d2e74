/*
 * Holds the one device the whole program shares and screens web addresses before a device sees
 * them: OpenUrl hands on the string CheckedWebAddress returned, not the caller's text.
 */
#include "platform/device/Device.h"

#include "platform/core/Log.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/device/WebAddress.h"

namespace bonk {
namespace {

std::unique_ptr<Device>& Slot() {
  static std::unique_ptr<Device> device = std::make_unique<HeadlessDevice>();
  return device;
}

}  // namespace

bool Device::OpenUrl(std::string_view url) {
  const std::optional<std::string> address = CheckedWebAddress(url);
  if (!address) {
    Log::Error("Device: refusing to open \"{}\": not an http or https address", url);
    return false;
  }
  return OpenWebAddress(*address);
}

Device& Device::Current() {
  return *Slot();
}

// The replaced device is destroyed here, so references kept from an earlier Current() dangle.
Device& Device::SetCurrent(std::unique_ptr<Device> device) {
  Slot() = device ? std::move(device) : std::make_unique<HeadlessDevice>();
  return *Slot();
}

}  // namespace bonk
