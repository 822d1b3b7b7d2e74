// "+-0" once read as the first member: the '+' was dropped and from_chars took "-0" as zero.
// Two signs are no number, for ParseEnum and for the unlock-progress record built on it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "RegressionInput.h"
#include "flow/UnlockId.h"
#include "flow/UnlockProgressRecord.h"
#include "util/Utility.h"

namespace bonk::test {
namespace {

// The fuzzer's first byte picks the enumeration (0: UnlockId); the rest is the text.
std::string FoundText() {
  const std::string input = RegressionInput("parse_enum-plus-minus-zero.bin");
  EXPECT_EQ(input.front(), '\0');
  return input.substr(1);
}

TEST(ParseEnumRegressionTest, PlusThenMinusIsNoNumber) {
  const std::string text = FoundText();
  ASSERT_EQ(text, "+-0");
  EXPECT_THROW(Utility::ParseEnum<UnlockId>(text), std::invalid_argument);
  EXPECT_THROW(UnlockProgressRecord::Parse("c," + text + ",0.5"), std::invalid_argument);
}

TEST(ParseEnumRegressionTest, OneSignStillReadsAsANumber) {
  EXPECT_EQ(Utility::ParseEnum<UnlockId>("+3"), UnlockId::REG_4);
  EXPECT_THROW(Utility::ParseEnum<UnlockId>("-1"), std::invalid_argument);
}

}  // namespace
}  // namespace bonk::test
