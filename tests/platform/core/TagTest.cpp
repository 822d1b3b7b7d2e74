// Tags: an object answers to exactly its tag's text, a tag changed at run time takes effect at
// once for the object and the world's tag searches, and the text an object hands out stays
// its tag however many other tags turn up later.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"

namespace bonk {
namespace {

// Each case pairs a text with the answer CompareTag should give for an object tagged Player. The
// remaining tests change tags on live objects and check the views of a tag against each other: the
// text from Tag, the answer from CompareTag, and the results of the world's FindWithTag and
// FindObjectsWithTag.
struct TagCase {
  std::string_view asked;
  bool matches;
};

class CompareTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(CompareTagTest, AnObjectTaggedPlayerAnswersOnlyToPlayer) {
  World world;
  GameObject& object = world.CreateObject("Hero");
  object.SetTag("Player");
  EXPECT_EQ(object.CompareTag(GetParam().asked), GetParam().matches) << GetParam().asked;
}

// The near misses differ by case, by one letter less or more, or by a trailing zero character. The
// last view is given its length, 7, so the zero counts as part of the text; a comparison that
// stops at the zero would wrongly match.
INSTANTIATE_TEST_SUITE_P(Texts, CompareTagTest,
                         ::testing::Values(TagCase{"Player", true}, TagCase{"player", false},
                                           TagCase{"Playe", false}, TagCase{"Players", false},
                                           TagCase{"Untagged", false}, TagCase{"", false},
                                           TagCase{std::string_view("Player\0", 7), false}));

TEST(TagTest, ANewObjectIsUntaggedAndAnEmptyTagIsATagOfItsOwn) {
  World world;
  GameObject& object = world.CreateObject("Plain");
  EXPECT_EQ(object.Tag(), "Untagged");
  EXPECT_TRUE(object.CompareTag("Untagged"));
  object.SetTag("");
  EXPECT_EQ(object.Tag(), "");
  EXPECT_TRUE(object.CompareTag(""));
  EXPECT_FALSE(object.CompareTag("Untagged"));
}

TEST(TagTest, ATagChangedAtRunTimeMovesTheObjectBetweenSearches) {
  World world;
  GameObject& enemy = world.CreateObject("Enemy");
  GameObject& other = world.CreateObject("Other");
  enemy.SetTag("AI");
  other.SetTag("AI");
  ASSERT_EQ(world.FindObjectsWithTag("AI").size(), 2u);

  enemy.SetTag("Dead");
  EXPECT_TRUE(enemy.CompareTag("Dead"));
  EXPECT_FALSE(enemy.CompareTag("AI"));
  EXPECT_EQ(world.FindWithTag("Dead"), &enemy);
  EXPECT_EQ(world.FindObjectsWithTag("AI"), std::vector<GameObject*>{&other});

  // Back to a tag it had before.
  enemy.SetTag("AI");
  EXPECT_EQ(world.FindObjectsWithTag("AI").size(), 2u);
  // No object carries Dead any longer, though the tag was in use before.
  EXPECT_EQ(world.FindWithTag("Dead"), nullptr);
}

TEST(TagTest, ATagIsItsOwnCopyOfTheTextItWasGiven) {
  World world;
  GameObject& object = world.CreateObject("Crate");
  std::string text = "Crate";
  object.SetTag(text);
  // Changing the caller's string afterwards must not reach the tag; the object keeps Crate and the
  // altered string no longer matches.
  text[0] = 'G';
  EXPECT_EQ(object.Tag(), "Crate");
  EXPECT_TRUE(object.CompareTag("Crate"));
  EXPECT_FALSE(object.CompareTag(text));
}

TEST(TagTest, AnObjectsTagTextStaysPutWhileManyOtherTagsAppear) {
  World world;
  GameObject& kept = world.CreateObject("Kept");
  kept.SetTag("Obstacles");
  // Holds a reference, not a copy, so the check at the end can catch the text being moved or
  // overwritten while 2000 further tags are stored.
  const std::string& text = kept.Tag();
  GameObject& busy = world.CreateObject("Busy");
  for (int i = 0; i < 2000; ++i) {
    busy.SetTag("Tag" + std::to_string(i));
  }
  EXPECT_EQ(text, "Obstacles");
  EXPECT_EQ(busy.Tag(), "Tag1999");
  EXPECT_TRUE(busy.CompareTag("Tag1999"));
  EXPECT_FALSE(busy.CompareTag("Tag1998"));
  EXPECT_TRUE(kept.CompareTag("Obstacles"));
}

}  // namespace
}  // namespace bonk
