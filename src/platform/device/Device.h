// The phone's services the game uses: a short message, sharing a text, opening a web address,
// keeping the screen awake, and the app's identity. The desktop and headless runs put their
// own stand-ins behind the same interface.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace bonk {

class Device {
 public:
  virtual ~Device() = default;

  // A short message over the game, gone by itself after a moment.
  virtual void ShowToast(std::string_view text) = 0;
  // Offers the text to the system's send action.
  virtual void Share(std::string_view subject, std::string_view text) = 0;
  virtual void KeepScreenAwake(bool keepAwake) = 0;

  virtual std::string ApplicationIdentifier() const = 0;
  virtual std::string ProductName() const = 0;
  virtual std::string CompanyName() const = 0;

  // Opens an http or https address with the system's browser, never through a shell. Anything
  // else is refused with a log line and false; see CheckedWebAddress.
  bool OpenUrl(std::string_view url);

  // A headless device until another is set.
  static Device& Current();
  // Null puts a fresh headless device in place.
  static Device& SetCurrent(std::unique_ptr<Device> device);

 protected:
  // Gets only checked addresses. Returns whether the system took it.
  virtual bool OpenWebAddress(const std::string& address) = 0;
};

}  // namespace bonk
