// Random vectors and index sets, remapping, enumeration parsing and mesh extremes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <ostream>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Random.h"
#include "util/Utility.h"

namespace bonk {
namespace {

enum class Fruit { Apple, Banana, Cherry };

constexpr std::array<std::string_view, 3> kFruitNames = {"Apple", "Banana", "Cherry"};
// ParseEnum gets the member names through this overload, chosen by the argument's type. The names
// must stand in the order of the enumerators' values.
std::span<const std::string_view> EnumNames(Fruit) {
  return kFruitNames;
}

// A request for size different numbers from min up to, but not including, max.
struct UniqueCase {
  int size;
  int min;
  int max;
};

// GoogleTest finds this by the argument's type and uses it to show the case in its messages.
void PrintTo(const UniqueCase& c, std::ostream* os) {
  *os << c.size << " from [" << c.min << ", " << c.max << ")";
}

class UniqueArrayTest : public ::testing::TestWithParam<UniqueCase> {};

// Runs 200 seeds, since a repeated value could appear with some seeds and not with others. A set
// drops duplicates, so equal sizes mean that all values differ.
TEST_P(UniqueArrayTest, GivesDistinctValuesInTheRange) {
  const UniqueCase c = GetParam();
  for (int seed = 0; seed < 200; ++seed) {
    Random::InitState(static_cast<std::uint64_t>(seed));
    const std::vector<int> values = Utility::GetRandomUniqueArray(c.size, c.min, c.max);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(c.size));
    EXPECT_EQ(std::set<int>(values.begin(), values.end()).size(), values.size()) << "seed " << seed;
    for (const int v : values) {
      EXPECT_GE(v, c.min);
      EXPECT_LT(v, c.max);
    }
  }
}

// Covers an empty request, ranges used up completely (1 of 1, 10 of 10, 18 of 18) and a range
// across zero, where 4 of the 5 values from -3 to 1 are taken.
INSTANTIATE_TEST_SUITE_P(Ranges, UniqueArrayTest,
                         ::testing::Values(UniqueCase{0, 3, 9}, UniqueCase{3, 5, 9},
                                           UniqueCase{1, 0, 1}, UniqueCase{10, 0, 10},
                                           UniqueCase{4, -3, 2}, UniqueCase{18, 0, 18}));

// Asking for as many values as the range holds leaves no choice but the order, so the sorted
// result is known. Zero must turn up like any other value.
TEST(UtilityTest, FullSizeUniqueArrayIsAPermutationWithZero) {
  Random::InitState(7);
  std::vector<int> values = Utility::GetRandomUniqueArray(6, 0, 6);
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(UtilityTest, UniqueArrayReachesEveryValueOfTheRange) {
  Random::InitState(3);
  std::set<int> seen;
  // 400 draws of 2 from 5 values make it practically certain that each value appears, both ends
  // included; the excluded bound 5 must not.
  for (int i = 0; i < 400; ++i) {
    for (const int v : Utility::GetRandomUniqueArray(2, 0, 5)) {
      seen.insert(v);
    }
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
}

// If the empty request took a number from the generator, the value after it would differ from the
// first value of the same seed. The empty range [0, 0) is accepted because nothing is asked of it.
TEST(UtilityTest, UniqueArrayOfZeroDrawsNothing) {
  Random::InitState(11);
  const float before = Random::Value();
  Random::InitState(11);
  EXPECT_TRUE(Utility::GetRandomUniqueArray(0, 0, 0).empty());
  EXPECT_EQ(Random::Value(), before);
}

class TooManyUniqueTest : public ::testing::TestWithParam<UniqueCase> {};

TEST_P(TooManyUniqueTest, FailsAtOnceNamingTheNumbers) {
  const UniqueCase c = GetParam();
  try {
    Utility::GetRandomUniqueArray(c.size, c.min, c.max);
    // FAIL leaves the test function at once, which suits a single case here; the loops further
    // down use ADD_FAILURE so that their remaining cases still run.
    FAIL() << "no error for " << c.size << " from [" << c.min << ", " << c.max << ")";
  } catch (const std::invalid_argument& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(std::to_string(c.size)), std::string::npos) << message;
    const std::string range = "[" + std::to_string(c.min) + ", " + std::to_string(c.max) + ")";
    EXPECT_NE(message.find(range), std::string::npos) << message;
  }
}

// In turn: five numbers from four values, an empty range, a reversed range, a negative size, and
// three numbers from a range with one value. In the last, min + size would overflow an int.
INSTANTIATE_TEST_SUITE_P(Impossible, TooManyUniqueTest,
                         ::testing::Values(UniqueCase{5, 0, 4}, UniqueCase{1, 3, 3},
                                           UniqueCase{1, 5, 2}, UniqueCase{-1, 0, 3},
                                           UniqueCase{3, 2147483646, 2147483647}));

TEST(UtilityTest, RandomNumberNeverReturnsTheIgnoredValue) {
  Random::InitState(5);
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) {
    seen.insert(Utility::GetARandomNumber(2, 0, 4));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 3}));
  // With 3 ignored, the range [3, 5) has just 4 left.
  EXPECT_EQ(Utility::GetARandomNumber(3, 3, 5), 4);
  // An ignored value outside the range takes nothing away, so 3, the one value of [3, 4), comes
  // back.
  EXPECT_EQ(Utility::GetARandomNumber(9, 3, 4), 3);
}

TEST(UtilityTest, RandomNumberWithNothingButTheIgnoredValueFails) {
  struct Case {
    int ignore;
    int min;
    int max;
  };
  // First a range whose one value is the ignored one, then an empty range and a reversed one.
  for (const Case c : {Case{3, 3, 4}, Case{0, 5, 5}, Case{0, 5, 2}}) {
    try {
      Utility::GetARandomNumber(c.ignore, c.min, c.max);
      ADD_FAILURE() << "no error for [" << c.min << ", " << c.max << ") ignoring " << c.ignore;
    } catch (const std::invalid_argument& error) {
      const std::string message = error.what();
      const std::string range = "[" + std::to_string(c.min) + ", " + std::to_string(c.max) + ")";
      EXPECT_NE(message.find(range), std::string::npos) << message;
    }
  }
}

TEST(UtilityTest, RemapIsLinearAndUnclamped) {
  struct Case {
    float value, from1, to1, from2, to2, expected;
  };
  // The first case gives 10 + 2 * (20 - 10) = 30, past the target's end, and -1 gives 0, before
  // its start. The fourth has a falling target: 5 is halfway from 0 to 10, so it lands halfway
  // from 100 to 0.
  const Case cases[] = {
      {2.0f, 0.0f, 1.0f, 10.0f, 20.0f, 30.0f},   {0.5f, 0.0f, 1.0f, 10.0f, 20.0f, 15.0f},
      {-1.0f, 0.0f, 1.0f, 10.0f, 20.0f, 0.0f},   {5.0f, 0.0f, 10.0f, 100.0f, 0.0f, 50.0f},
      {0.25f, 0.0f, 1.0f, 0.0f, 0.25f, 0.0625f}, {3.0f, 2.0f, 4.0f, -1.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Utility::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.expected)
        << c.value << " from [" << c.from1 << ", " << c.to1 << "] to [" << c.from2 << ", " << c.to2
        << "]";
  }
}

TEST(UtilityTest, RandomVectorStaysWithinItsMagnitude) {
  Random::InitState(1);
  EXPECT_EQ(Utility::RandomVector(0.0f), glm::vec3(0.0f));
  bool nonZeroY = false;
  for (int i = 0; i < 1000; ++i) {
    const glm::vec3 v = Utility::RandomVector(5.0f);
    // The small allowance covers float rounding when a vector is scaled to the full length.
    EXPECT_LE(glm::length(v), 5.0f + 1e-4f);
    nonZeroY = nonZeroY || v.y != 0.0f;
  }
  // Shows that the vectors are not confined to the ground plane.
  EXPECT_TRUE(nonZeroY);
}

// Repeats the draws by hand from the same seed. A point longer than 1 is pulled back to length 1,
// so (1, 1, 1), about 1.73 long, becomes about 0.58 in each part, while (0.5, 0.5, 0.5), about
// 0.87 long, stays as drawn.
TEST(UtilityTest, RandomVectorDrawsFromTheSharedGenerator) {
  Random::InitState(42);
  const glm::vec3 first = Utility::RandomVector(1.0f);
  Random::InitState(42);
  // Separate statements fix the order x, y, z; as arguments of one call the draws could be
  // evaluated in any order.
  const float x = Random::Range(-1.0f, 1.0f);
  const float y = Random::Range(-1.0f, 1.0f);
  const float z = Random::Range(-1.0f, 1.0f);
  const glm::vec3 drawn(x, y, z);
  const glm::vec3 expected = glm::length(drawn) > 1.0f ? glm::normalize(drawn) : drawn;
  EXPECT_NEAR(first.x, expected.x, 1e-5f);
  EXPECT_NEAR(first.y, expected.y, 1e-5f);
  EXPECT_NEAR(first.z, expected.z, 1e-5f);
}

TEST(UtilityTest, ParseEnumIgnoresCaseAndTakesMemberNumbers) {
  struct Case {
    const char* text;
    Fruit expected;
  };
  // Spaces around the name are ignored, and a number is the enumerator's value, with a plus sign
  // allowed.
  const Case cases[] = {{"Apple", Fruit::Apple},   {"apple", Fruit::Apple},
                        {"BANANA", Fruit::Banana}, {" cherry ", Fruit::Cherry},
                        {"1", Fruit::Banana},      {"+2", Fruit::Cherry}};
  for (const Case& c : cases) {
    EXPECT_EQ(Utility::ParseEnum<Fruit>(c.text), c.expected) << c.text;
  }
}

TEST(UtilityTest, ParseEnumRefusesOtherTextsNamingTheMembers) {
  // A prefix is not a match, 3 is one past the last member, and negative numbers, decimals and
  // lists of names are refused as well as the empty text.
  for (const char* text : {"Durian", "", "App", "3", "-1", "1.0", "Apple,Banana"}) {
    try {
      Utility::ParseEnum<Fruit>(text);
      ADD_FAILURE() << "parsed '" << text << "'";
    } catch (const std::invalid_argument& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("'" + std::string(text) + "'"), std::string::npos) << message;
      EXPECT_NE(message.find("Apple, Banana, Cherry"), std::string::npos) << message;
    }
  }
}

TEST(UtilityTest, SidePointsStartAtTheOrigin) {
  const std::vector<glm::vec3> vertices = {
      {1.0f, 0.0f, 2.0f}, {3.0f, 1.0f, -1.0f}, {3.0f, 5.0f, 0.0f}, {2.0f, 0.0f, -4.0f}};
  const MeshHeightWidth sides = Utility::CalculateAllSidePoints(vertices);
  // No vertex has a negative x, so leftMost stays at the origin.
  EXPECT_EQ(sides.leftMost, glm::vec3(0.0f));
  // Of the two with x = 3, the first stays.
  EXPECT_EQ(sides.rightMost, glm::vec3(3.0f, 1.0f, -1.0f));
  // Forward is the greatest z and back the smallest.
  EXPECT_EQ(sides.forwardMost, glm::vec3(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(sides.backMost, glm::vec3(2.0f, 0.0f, -4.0f));
  // The width is the full distance between the two side points, not their difference in x: here
  // about 3.32 from the origin to (3, 1, -1), rather than 3.
  EXPECT_FLOAT_EQ(sides.width, glm::length(glm::vec3(3.0f, 1.0f, -1.0f)));
  // From (2, 0, -4) to (1, 0, 2) the difference is (-1, 0, 6); the sign of x does not change the
  // length.
  EXPECT_FLOAT_EQ(sides.length, glm::length(glm::vec3(1.0f, 0.0f, 6.0f)));
}

}  // namespace
}  // namespace bonk
