// Rich text: the game's label strings come apart into the runs a renderer draws.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"

namespace bonk::test {
namespace {

// Feeds tagged strings to ParseRichText and compares the whole list of runs, each a piece of text
// with its final style. Parsing starts from a base style, which open tags change and closing tags
// restore. Text that is not a valid tag must come through unaltered. The last test goes through
// Label, which supplies its own base style and can switch parsing off.
const TextStyle kBase{40.0f, kWhite, false};

// Builds an expected run. The defaults repeat kBase, so a call names just what a tag should have
// changed.
TextRun Styled(std::string text, float size = 40.0f, Color color = kWhite, bool bold = false) {
  return {std::move(text), TextStyle{size, color, bold}};
}

// The same colour as the code #FFD700 in the tests: 0xD7 is 215, scaled to the range 0 to 1.
constexpr Color kGold{1.0f, 215.0f / 255.0f, 0.0f, 1.0f};

TEST(RichTextTest, TheRandomUnlockCaptionHasThePriceThenSmallerWords) {
  // The formatted text is 250, a line break and then the tag. The break stays in the first run, at
  // the base size.
  const std::string text = fmt::format("{0}{1}<size=22>RANDOM UNLOCK</size>", 250, "\n");
  EXPECT_EQ(ParseRichText(text, kBase),
            (std::vector<TextRun>{Styled("250\n"), Styled("RANDOM UNLOCK", 22.0f)}));
}

TEST(RichTextTest, ColoursByCodeAndByName) {
  EXPECT_EQ(ParseRichText("<color=#FFD700>250</color>", kBase),
            (std::vector<TextRun>{Styled("250", 40.0f, kGold)}));
  EXPECT_EQ(ParseRichText("x<color=red>y</color>z", kBase),
            (std::vector<TextRun>{Styled("x"), Styled("y", 40.0f, kRed), Styled("z")}));
  // Eight digits carry the alpha in the last pair: 0x80 is 128, or 128 / 255.
  const std::vector<TextRun> halfClear = ParseRichText("<color=#00000080>a</color>", kBase);
  ASSERT_EQ(halfClear.size(), 1u);
  EXPECT_NEAR(halfClear[0].style.color.a, 128.0f / 255.0f, 1e-6f);
}

TEST(RichTextTest, TagsNestAndEachCloseRestoresTheStyleAroundIt) {
  EXPECT_EQ(
      ParseRichText("<b>LEVEL <size=60><color=#FFD700>5</color></size> DONE</b>!", kBase),
      (std::vector<TextRun>{Styled("LEVEL ", 40.0f, kWhite, true), Styled("5", 60.0f, kGold, true),
                            Styled(" DONE", 40.0f, kWhite, true), Styled("!")}));
}

TEST(RichTextTest, AnythingNotUnderstoodStaysAsText) {
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // A rejected tag joins the text around it, so the expected list holds one run and not several
  // pieces. A closing tag whose opening was rejected is text as well, as in the size=big case. The
  // sign in #-F0000 is there because a lenient number reader could accept it. Empty text gives no
  // runs at all.
  const Case cases[] = {
      {"<i>odd</i>", {Styled("<i>odd</i>")}},
      {"<size=big>x</size>", {Styled("<size=big>x</size>")}},
      {"<size=-3>x", {Styled("<size=-3>x")}},
      {"<color=#GG0000>x", {Styled("<color=#GG0000>x")}},
      {"<color=#-F0000>x", {Styled("<color=#-F0000>x")}},
      {"<color=mauve>x", {Styled("<color=mauve>x")}},
      {"a </b> b", {Styled("a </b> b")}},
      {"1 < 2 > 0", {Styled("1 < 2 > 0")}},
      {"<b", {Styled("<b")}},
      // Closing the outer tag first: that close is text, the inner tag runs on.
      {"<b><size=20>x</b>y", {Styled("x</b>y", 20.0f, kWhite, true)}},
      {"<<b>x", {Styled("<"), Styled("x", 40.0f, kWhite, true)}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseRichText(c.text, kBase), c.runs) << c.text;
  }
}

TEST(RichTextTest, ALabelStartsFromItsOwnStyleAndCanShowTagsAsText) {
  // The label stands alone, without an object or a world, since Format and Runs need just its own
  // fields.
  Label label;
  label.fontSize = 30.0f;
  label.color = kBlack;
  label.Format("{0}", 8.0f);
  EXPECT_EQ(label.text, "8");
  label.text = "<b>1</b>/2";
  EXPECT_EQ(label.Runs(),
            (std::vector<TextRun>{Styled("1", 30.0f, kBlack, true), Styled("/2", 30.0f, kBlack)}));
  // The text still holds its tags; with parsing off they come back as one run in the label's
  // style.
  label.richText = false;
  EXPECT_EQ(label.Runs(), (std::vector<TextRun>{Styled("<b>1</b>/2", 30.0f, kBlack)}));
}

}  // namespace
}  // namespace bonk::test
