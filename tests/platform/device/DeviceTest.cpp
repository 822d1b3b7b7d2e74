// The phone's services as the headless device records them, and the web address check that
// every device shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/device/WebAddress.h"

namespace bonk {
namespace {

// Each test runs against a new headless device installed as the current one, and collects the
// Error lines logged meanwhile, so a test can check both what was recorded and what was refused.
class DeviceTest : public ::testing::Test {
 protected:
  DeviceTest() {
    auto owned = std::make_unique<HeadlessDevice>();
    // The raw pointer is taken before the move, since the unique_ptr is null afterwards. Device
    // owns the object from then on, and the fixture only observes it.
    device = owned.get();
    Device::SetCurrent(std::move(owned));
    // The callback captures this, so the destructor has to remove it before the errors vector goes
    // away.
    listener = Log::AddListener([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) {
        errors.emplace_back(line);
      }
    });
  }
  ~DeviceTest() override {
    Log::RemoveListener(listener);
    Device::SetCurrent(nullptr);
  }
  HeadlessDevice* device = nullptr;
  std::vector<std::string> errors;
  int listener = 0;
};

TEST_F(DeviceTest, RecordsEveryCallInOrder) {
  Device& current = Device::Current();
  current.KeepScreenAwake(true);
  current.ShowToast("Not enough coins");
  current.Share("Bonk Arena", "Download Bonk Arena from here");
  EXPECT_TRUE(current.OpenUrl("https://store.example/store/apps/details?id=com.bonkarena.game"));

  const auto& calls = device->Calls();
  // An ASSERT stops the test here if the count is wrong, because the indexing below would
  // otherwise read past the end of the list.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, HeadlessDevice::CallKind::KeepScreenAwake);
  EXPECT_TRUE(calls[0].keepAwake);
  EXPECT_EQ(calls[1].kind, HeadlessDevice::CallKind::Toast);
  EXPECT_EQ(calls[2].subject, "Bonk Arena");
  EXPECT_EQ(device->Toasts(), std::vector<std::string>{"Not enough coins"});
  EXPECT_EQ(device->SharedTexts(), std::vector<std::string>{"Download Bonk Arena from here"});
  EXPECT_EQ(
      device->OpenedUrls(),
      std::vector<std::string>{"https://store.example/store/apps/details?id=com.bonkarena.game"});
  EXPECT_TRUE(device->IsScreenKeptAwake());
  // The awake state follows the latest call, so one false undoes the earlier true.
  current.KeepScreenAwake(false);
  EXPECT_FALSE(device->IsScreenKeptAwake());
}

TEST_F(DeviceTest, IdentityHasDefaultsAndCanBeSet) {
  EXPECT_EQ(device->ApplicationIdentifier(), "com.bonkarena.game");
  EXPECT_EQ(device->ProductName(), "Bonk Arena");
  EXPECT_EQ(device->CompanyName(), "Bonk Arena Team");
  device->SetIdentity({"org.example.test", "Test Game", "Test Studio"});
  EXPECT_EQ(Device::Current().ApplicationIdentifier(), "org.example.test");
  EXPECT_EQ(Device::Current().ProductName(), "Test Game");
  EXPECT_EQ(Device::Current().CompanyName(), "Test Studio");
}

// Only bytes that may not appear in an address are escaped. The space becomes %20, and the two
// UTF-8 bytes of the accented letter become %C3%A9. Separators such as ? & = # pass through, and
// an upper-case scheme is accepted and kept as given.
TEST_F(DeviceTest, OpensWebAddressesAndEscapesWhatMayNotStandInThem) {
  struct Case {
    std::string given;
    std::string opened;
  };
  const std::vector<Case> cases = {
      {"https://store.example/store/apps/developer?id=Bonk Arena Team",
       "https://store.example/store/apps/developer?id=Bonk%20Arena%20Team"},
      {"HTTP://Store.Example/a?b=c&d=e#top", "HTTP://Store.Example/a?b=c&d=e#top"},
      {"https://store.example/caf\xc3\xa9", "https://store.example/caf%C3%A9"},
      {"https://store.example/\"quoted\"", "https://store.example/%22quoted%22"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(device->OpenUrl(c.given)) << c.given;
  }
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    expected.push_back(c.opened);
  }
  EXPECT_EQ(device->OpenedUrls(), expected);
  EXPECT_TRUE(errors.empty());
}

TEST_F(DeviceTest, RefusesAnythingButAWebAddressWithALogLine) {
  // Every entry must return false, leave no recorded call and log exactly one error, so ten
  // addresses give ten lines. The list covers a missing or different scheme, an empty host,
  // control characters, and text ahead of the scheme.
  const std::vector<std::string> refused = {
      "",
      "store.example/no-scheme",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://store.example/file",
      "https://",
      "https:///path-without-host",
      "https://store.example/\nrm -rf ~",
      "https://store.example/\x1b[2J",
      "; xdg-open https://store.example",
  };
  for (const std::string& url : refused) {
    EXPECT_FALSE(device->OpenUrl(url)) << url;
  }
  EXPECT_TRUE(device->Calls().empty());
  EXPECT_EQ(errors.size(), refused.size());
}

TEST_F(DeviceTest, QueryValuesEscapeEverythingButUnreservedCharacters) {
  // Unlike OpenUrl, this also escapes & / and =, because inside a single query value they would
  // otherwise read as separators.
  EXPECT_EQ(EscapeQueryValue("Bonk Arena & Co/2=1"), "Bonk%20Arena%20%26%20Co%2F2%3D1");
  EXPECT_EQ(EscapeQueryValue("com.bonk-arena_game~1"), "com.bonk-arena_game~1");
}

TEST_F(DeviceTest, ResettingPutsAFreshHeadlessDeviceInPlace) {
  device->ShowToast("before");
  // Passing null installs a new headless device and returns it. The fixture's pointer referred to
  // the replaced device, so it is cleared at once and not used again.
  Device& fresh = Device::SetCurrent(nullptr);
  device = nullptr;
  auto* headless = dynamic_cast<HeadlessDevice*>(&fresh);
  ASSERT_NE(headless, nullptr);
  EXPECT_TRUE(headless->Calls().empty());
  EXPECT_EQ(&Device::Current(), &fresh);
}

}  // namespace
}  // namespace bonk
