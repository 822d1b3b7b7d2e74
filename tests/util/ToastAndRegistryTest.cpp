// The toast reaches the device, and scene files can create the folder's components.
#include <gtest/gtest.h>

#include <memory>

#include "platform/device/Device.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/scene/ComponentRegistry.h"
#include "util/NewWeapon.h"
#include "util/SoundManager.h"
#include "util/Test.h"
#include "util/UtilComponents.h"
#include "util/Utility.h"

namespace bonk {
namespace {

TEST(ToastTest, MessageGoesToTheDevice) {
  // The cast holds because the device installed here is the HeadlessDevice just made. The
  // reference is for use before SetCurrent(nullptr) replaces that device.
  auto& device =
      static_cast<HeadlessDevice&>(Device::SetCurrent(std::make_unique<HeadlessDevice>()));
  Utility::ShowAndroidToastMessage("Not enough coins");
  EXPECT_EQ(device.Toasts(), std::vector<std::string>{"Not enough coins"});
  Device::SetCurrent(nullptr);
}

TEST(UtilComponentsTest, SceneNamesCreateTheirTypes) {
  ComponentRegistry registry;
  RegisterUtilComponents(registry);
  // dynamic_cast gives null both when nothing was created and when the name is bound to another
  // type, so one check covers both.
  EXPECT_NE(dynamic_cast<SoundManager*>(registry.Create("SoundManager").get()), nullptr);
  EXPECT_NE(dynamic_cast<bonk::Test*>(registry.Create("Test").get()), nullptr);
  EXPECT_NE(dynamic_cast<NewWeapon*>(registry.Create("NewWeapon").get()), nullptr);
}

}  // namespace
}  // namespace bonk
