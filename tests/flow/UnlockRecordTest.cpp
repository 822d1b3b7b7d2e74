// The unlock-progress record's text form and the identifiers' names.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "flow/StringManager.h"
#include "flow/UnlockId.h"
#include "flow/UnlockProgressRecord.h"
#include "util/Utility.h"

namespace bonk {
namespace {

// These tests pin down the text form of the progress record and the names it relies on. Each
// record is formatted, compared with its expected text and parsed back to the same fields.
// Malformed text must throw with a message that points at the bad part. The identifier tests fix
// the numbering and the case-blind name lookup.
TEST(UnlockRecordTest, ProgressIsWrittenWithoutTrailingZeros) {
  struct Case {
    UnlockProgressRecord record;
    const char* text;
  };
  // Progress above 1 is accepted too: 1.25 survives the round trip unchanged.
  const Case cases[] = {
      {{false, UnlockId::REG_4, 0.25f}, "c,REG_4,0.25"},
      {{false, UnlockId::REG_4, 0.5f}, "c,REG_4,0.5"},
      {{true, UnlockId::EP_2, 0.75f}, "w,EP_2,0.75"},
      {{true, UnlockId::EP_9, 1.0f}, "w,EP_9,1"},
      {{false, UnlockId::REG_1, 1.25f}, "c,REG_1,1.25"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.record.Format(), c.text);
    const UnlockProgressRecord back = UnlockProgressRecord::Parse(c.text);
    EXPECT_EQ(back.weapon, c.record.weapon) << c.text;
    EXPECT_EQ(back.id, c.record.id) << c.text;
    EXPECT_EQ(back.progress, c.record.progress) << c.text;
  }
}

TEST(UnlockRecordTest, AnyCatalogueLetterButWMeansCharacters) {
  EXPECT_FALSE(UnlockProgressRecord::Parse("x,REG_2,0.5").weapon);
  // Unlike identifier names, the catalogue letter is case-sensitive, so a capital W means
  // characters.
  EXPECT_FALSE(UnlockProgressRecord::Parse("W,REG_2,0.5").weapon);
  EXPECT_TRUE(UnlockProgressRecord::Parse("w,REG_2,0.5").weapon);
}

TEST(UnlockRecordTest, BrokenRecordsSayWhatIsWrong) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // "c,REG_4" has two fields where three are needed, hence "found 2". The other messages quote the
  // offending field.
  for (const Case c : {Case{"c,REG_4", "found 2"}, Case{"c,Dragon,0.5", "'Dragon'"},
                       Case{"c,REG_4,abc", "'abc'"}, Case{"c,REG_4,inf", "'inf'"}}) {
    try {
      UnlockProgressRecord::Parse(c.text);
      // Not fatal, so the remaining cases still run.
      ADD_FAILURE() << "parsed " << c.text;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
    }
  }
}

TEST(UnlockIdTest, DefaultIdIsTheNameOfValueZero) {
  EXPECT_EQ(StringManager::PF_DEFAULT_ID, "REG_1");
  EXPECT_EQ(ToString(static_cast<UnlockId>(0)), StringManager::PF_DEFAULT_ID);
  EXPECT_EQ(ToString(UnlockId::EP_9), "EP_9");
  // The nine REG names take 0 to 8, which puts EP_1 at 9.
  EXPECT_EQ(static_cast<int>(UnlockId::EP_1), 9);
}

TEST(UnlockIdTest, ParseEnumReadsNamesInAnyCase) {
  EXPECT_EQ(Utility::ParseEnum<UnlockId>("reg_3"), UnlockId::REG_3);
  EXPECT_EQ(Utility::ParseEnum<UnlockId>("Ep_2"), UnlockId::EP_2);
  // The whole name must match: EP_10 is not read as EP_1 with something after it.
  EXPECT_THROW(Utility::ParseEnum<UnlockId>("EP_10"), std::invalid_argument);
}

}  // namespace
}  // namespace bonk
