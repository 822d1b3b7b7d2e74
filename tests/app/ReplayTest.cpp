// Recording a run and playing it back through the program: the same input ends in the same
// state, a changed input is caught, and a file that cannot be trusted is refused with a line
// that says where.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "app/BuildVersion.h"
#include "app/ReplayFile.h"
#include "common/TempDir.h"

namespace bonk {
namespace {

using Lines = std::vector<std::string>;

// The game scene carries the recorded level; the demo scene serves the tests that need just a
// short run or a refused one.
const std::string kGameScene = std::string(BONK_SOURCE_DIR) + "/assets/scenes/game.json";
const std::string kDemoScene = std::string(BONK_SOURCE_DIR) + "/assets/scenes/demo.json";

// The state hash in the program's summary line.
std::string HashOf(const std::string& output) {
  // Starting at "frames=" passes over any earlier hash. Without "frames=" the start is npos, the
  // outer search fails too and the result is empty. The 5 skips "hash=", and 16 hexadecimal digits
  // make up the 64-bit hash.
  const std::size_t at = output.find("hash=", output.find("frames="));
  return at == std::string::npos ? "" : output.substr(at + 5, 16);
}

// The newlines are dropped and a final one adds no empty line, so JoinLines, which ends every line
// with a newline, restores a text that ended in one.
Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::string JoinLines(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

// Index of the first line from `from` on that holds an event of this type ("152 down 540 330").
std::size_t FirstEvent(const Lines& lines, const std::string& type, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::size_t space = lines[i].find(' ');
    // The leading digit keeps header lines such as "hash ..." out. The comparison is anchored just
    // after the first space and includes the space behind the type, so "down" matches "152 down
    // 540 330" but not "152 key-down Space". A line with a space in it is not empty, which makes
    // the look at its first character valid.
    if (space != std::string::npos && std::isdigit(static_cast<unsigned char>(lines[i][0])) &&
        lines[i].compare(space + 1, type.size() + 1, type + " ") == 0) {
      return i;
    }
  }
  // A function that returns a value cannot use the fatal assertions, so the failure is recorded
  // and index 0 is returned.
  ADD_FAILURE() << "no " << type << " event in the recording";
  return 0;
}

std::string FrameOf(const std::string& eventLine) {
  return eventLine.substr(0, eventLine.find(' '));
}

// Used to hold error output to exactly one line, its closing newline included.
long NewlineCount(const std::string& text) {
  return std::count(text.begin(), text.end(), '\n');
}

// Recording plays a whole level in a child process, so it happens once for the suite. SetUp then
// gives each test its own copy of the recorded lines, and a test edits that copy, writes it with
// WriteEdited and runs it through Replay. The recording itself must stay unchanged, as later tests
// read the same file.
class ReplayTest : public ::testing::Test {
 protected:
  // One bot level, recorded once from a fresh saved game, serves every test.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<test::TempDir>();
    const std::filesystem::path data = folder_->Path() / "recording-data";
    recording_ = test::RunProgram({"--headless", "--autoplay", "--levels", "1", "--scene",
                                   kGameScene, "--seed", "7", "--data-dir", data.string(),
                                   "--quiet", "--record", RecordingFile().string()});
  }
  static void TearDownTestSuite() { folder_.reset(); }

  static std::filesystem::path RecordingFile() { return folder_->Path() / "level.replay"; }

  void SetUp() override {
    // Checked here and not in SetUpTestSuite so that a bad recording stops each test before its
    // body, with the program's output shown, instead of surfacing later as a wrong hash or index.
    ASSERT_EQ(recording_.exitCode, 0) << recording_.out << recording_.err;
    ASSERT_NE(recording_.out.find("result=won"), std::string::npos) << recording_.out;
    recordedHash_ = HashOf(recording_.out);
    ASSERT_EQ(recordedHash_.size(), 16u) << recording_.out;
    recorded_ = SplitLines(test::ReadText(RecordingFile()));
  }

  // Plays a replay file back; the player's own data folder is a fresh one of this test.
  test::ProgramResult Replay(const std::filesystem::path& file, Lines extra = {}) const {
    // There is no --data-dir by default, so the program works out the player's folder itself, and
    // XDG_DATA_HOME moves that folder into scratch_.
    Lines arguments = {"--replay", file.string(), "--quiet"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return test::RunProgram(arguments, {"XDG_DATA_HOME=" + playerData_.string()});
  }

  // Every call writes the same file name, so a later call in one test replaces the earlier file.
  std::filesystem::path WriteEdited(const Lines& lines) const {
    const std::filesystem::path file = scratch_.Path() / "edited.replay";
    test::WriteText(file, JoinLines(lines));
    return file;
  }

  // A pointer, so that the folder can be created when the suite starts and released when it ends
  // rather than at program exit.
  static inline std::unique_ptr<test::TempDir> folder_;
  static inline test::ProgramResult recording_;
  test::TempDir scratch_;
  // Built from scratch_, so it has to stay declared after it: members are initialised in
  // declaration order.
  std::filesystem::path playerData_ = scratch_.Path() / "player-data";
  std::string recordedHash_;
  Lines recorded_;
};

TEST_F(ReplayTest, RecordedBotLevelReplaysToTheSameHashWithoutTouchingThePlayersSave) {
  const test::ProgramResult replay = Replay(RecordingFile());
  EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
  EXPECT_EQ(HashOf(replay.out), recordedHash_) << replay.out;
  // The program's own verdict has to agree with the comparison of the two summaries.
  EXPECT_NE(replay.out.find("replay matched: hash=" + recordedHash_), std::string::npos)
      << replay.out;
  // Only the recorded input: no bot reports its levels.
  EXPECT_EQ(replay.out.find("result=won"), std::string::npos) << replay.out;
  EXPECT_EQ(replay.err, "");
  // The test does not create playerData_ itself, so a save found there would have come from the
  // replay.
  EXPECT_FALSE(std::filesystem::exists(playerData_ / "bonk-arena" / "prefs.sqlite"));
}

// Each edit leaves a file that still parses, so the program runs it and exits with 1 for a
// mismatch, where a refused file gives 2. The error has to name the frame where the states parted
// and the recorded hash.
TEST_F(ReplayTest, ChangedInputIsCaughtWhereItLeftTheRecordingInOneLine) {
  struct Case {
    const char* name;
    std::function<void(Lines&)> edit;
  };
  const std::vector<Case> cases = {
      {"the tap on play lands in a corner",
       [](Lines& lines) {
         // The frame stays as recorded and only the position changes, which keeps the events in
         // frame order.
         std::string& line = lines[FirstEvent(lines, "down")];
         line = FrameOf(line) + " down 3 3";
       }},
      // The level is still won and the run still ends on the next level's fresh start, so
      // only the state along the way shows it.
      {"a drag halfway through becomes a lift of the finger",
       [](Lines& lines) {
         std::string& line = lines[FirstEvent(lines, "move", lines.size() / 2)];
         // The 5 is the length of " move", so the position is carried over: "152 move 540 330"
         // becomes "152 up 540 330".
         line = FrameOf(line) + " up" + line.substr(line.find(" move") + 5);
       }},
      {"a finger lift is lost",
       [](Lines& lines) {
         lines.erase(lines.begin() + static_cast<long>(FirstEvent(lines, "up")));
       }},
  };
  for (const Case& c : cases) {
    // A fresh copy per case, so that the edits do not add up.
    Lines lines = recorded_;
    c.edit(lines);
    const test::ProgramResult replay = Replay(WriteEdited(lines));
    EXPECT_EQ(replay.exitCode, 1) << c.name << "\n" << replay.out << replay.err;
    EXPECT_NE(replay.err.find("did not match: it left the recording at frame"), std::string::npos)
        << c.name << ": " << replay.err;
    EXPECT_NE(replay.err.find(recordedHash_), std::string::npos) << c.name << ": " << replay.err;
    EXPECT_EQ(NewlineCount(replay.err), 1) << c.name << ": " << replay.err;
  }
}

// Only the final hash is altered, so the state hashes along the way still agree and the mismatch
// shows in the comparison at the end.
TEST_F(ReplayTest, DifferentEndStateIsReported) {
  Lines lines = recorded_;
  // Guards the fixed index: with another header order the edit below would overwrite some other
  // line.
  ASSERT_EQ(lines[7], "hash " + recordedHash_);
  lines[7] = "hash 0123456789abcdef";
  const test::ProgramResult replay = Replay(WriteEdited(lines));
  EXPECT_EQ(replay.exitCode, 1) << replay.out;
  EXPECT_NE(replay.err.find("it ended with hash=" + recordedHash_ +
                            ", the recording with hash=0123456789abcdef"),
            std::string::npos)
      << replay.err;
  EXPECT_EQ(NewlineCount(replay.err), 1) << replay.err;
}

TEST_F(ReplayTest, FileFromAnotherBuildIsRefusedNamingBothVersions) {
  Lines lines = recorded_;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. It
  // is fatal because the line is about to be replaced.
  ASSERT_EQ(lines[1].rfind("version ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[1], "version " + std::string(BuildVersion()));
  lines[1] = "version 0.0.1+0123456789ab";
  const test::ProgramResult replay = Replay(WriteEdited(lines));
  // The version is judged before anything is played: exit code 2 and no output at all, though the
  // events themselves are intact.
  EXPECT_EQ(replay.exitCode, 2);
  EXPECT_NE(replay.err.find("0.0.1+0123456789ab"), std::string::npos) << replay.err;
  EXPECT_NE(replay.err.find(std::string(BuildVersion())), std::string::npos) << replay.err;
  EXPECT_EQ(NewlineCount(replay.err), 1) << replay.err;
  EXPECT_EQ(replay.out, "") << "nothing should have run";
}

TEST_F(ReplayTest, DamagedFileIsRefusedNamingTheFileAndTheLine) {
  // The recording's lines: 1 the format, 2 version, 3 scene, 4 seed, 5 dt, 6 fresh-save,
  // 7 frames, 8 hash, 9 events, then one event or state hash a line (the tenth line on), then
  // end.
  struct Case {
    const char* name;
    std::function<void(Lines&)> edit;
    // A function because some positions depend on the recording. It is called with the lines after
    // the edit.
    std::function<std::size_t(const Lines&)> line;  // 1-based line the error names
    const char* says;
  };
  // Wraps a fixed line number for the cases whose position does not depend on the recording.
  const auto at = [](std::size_t line) { return [line](const Lines&) { return line; }; };
  // Keeps the line's own frame number in an edited event, so that the frame checks pass and the
  // intended fault is the one reported.
  const auto frameOf = [](const Lines& lines, std::size_t index) { return FrameOf(lines[index]); };
  const std::vector<Case> cases = {
      {"empty", [](Lines& lines) { lines.clear(); }, at(1), "not a replay file"},
      {"another kind of file", [](Lines& lines) { lines[0] = "{\"objects\": []}"; }, at(1),
       "not a replay file"},
      {"cut after the header", [](Lines& lines) { lines.resize(9); }, at(10), "cut short"},
      {"cut among the events", [](Lines& lines) { lines.resize(40); }, at(41), "cut short"},
      {"cut inside an event",
       [](Lines& lines) {
         lines.resize(30);
         // Takes off the last number, leaving a line like "152 move 540" where two numbers are
         // needed.
         lines[29] = lines[29].substr(0, lines[29].rfind(' '));
       },
       at(30), "two numbers"},
      {"seed is a word", [](Lines& lines) { lines[3] = "seed many"; }, at(4), "seed"},
      {"frame time lost", [](Lines& lines) { lines.erase(lines.begin() + 4); }, at(5), "dt"},
      {"hash too long", [](Lines& lines) { lines[7] = "hash 0123456789abcdef0"; }, at(8), "hash"},
      {"fresh-save neither yes nor no", [](Lines& lines) { lines[5] = "fresh-save maybe"; }, at(6),
       "yes or no"},
      {"unknown event", [&](Lines& lines) { lines[9] = frameOf(lines, 9) + " wiggle 1 2"; }, at(10),
       "unknown event"},
      {"unknown key", [&](Lines& lines) { lines[10] = frameOf(lines, 10) + " key-down Shift"; },
       at(11), "key name"},
      {"position not a number",
       [&](Lines& lines) { lines[11] = frameOf(lines, 11) + " move nan 3"; }, at(12),
       "two numbers"},
      {"frame past the end", [](Lines& lines) { lines[9] = "99999999 down 1 2"; }, at(10),
       "outside"},
      {"state hash cut short",
       [](Lines& lines) {
         const std::size_t state = FirstEvent(lines, "state");
         // Leaves 15 digits of 16. The line still counts as a state entry, so the search made
         // after the edit finds the same one.
         lines[state].pop_back();
       },
       [](const Lines& lines) { return FirstEvent(lines, "state") + 1; }, "16 hexadecimal"},
      {"events out of order", [](Lines& lines) { std::swap(lines[9], lines[lines.size() - 2]); },
       at(11), "frame order"},
      {"text after the end", [](Lines& lines) { lines.push_back("12 down 1 2"); },
       [](const Lines& lines) { return lines.size(); }, "after the `end`"},
  };
  for (const Case& c : cases) {
    Lines lines = recorded_;
    c.edit(lines);
    const std::filesystem::path file = WriteEdited(lines);
    const test::ProgramResult replay = Replay(file);
    const std::string where = file.string() + ":" + std::to_string(c.line(lines)) + ":";
    EXPECT_EQ(replay.exitCode, 2) << c.name << ": " << replay.err;
    EXPECT_NE(replay.err.find(where), std::string::npos) << c.name << ": " << replay.err;
    EXPECT_NE(replay.err.find(c.says), std::string::npos) << c.name << ": " << replay.err;
    EXPECT_EQ(NewlineCount(replay.err), 1) << c.name << ": " << replay.err;
    EXPECT_EQ(replay.out, "") << c.name << ": nothing should have run";
  }
}

TEST_F(ReplayTest, MissingFileOrSceneIsAUsageError) {
  // The path is inside this test's own folder, where no such file has been written.
  EXPECT_EQ(Replay(scratch_.Path() / "none.replay").exitCode, 2);
  Lines lines = recorded_;
  // The third header line holds the scene path; the rest of the recording stays valid.
  lines[2] = "scene /no/such/scene.json";
  const test::ProgramResult replay = Replay(WriteEdited(lines));
  EXPECT_EQ(replay.exitCode, 2);
  EXPECT_NE(replay.err.find("/no/such/scene.json"), std::string::npos) << replay.err;
  // A scene moved since the recording is named on the command line.
  const test::ProgramResult moved = Replay(WriteEdited(lines), {"--scene", kGameScene});
  // The file still names the missing scene, so exit code 0 shows that --scene takes precedence and
  // that the run matched.
  EXPECT_EQ(moved.exitCode, 0) << moved.err;
}

TEST_F(ReplayTest, AnUnwritableRecordingIsRefusedBeforeTheRun) {
  // The parent folder does not exist, so the file cannot be created.
  const std::filesystem::path file = scratch_.Path() / "no-such-folder" / "level.replay";
  const test::ProgramResult run =
      test::RunProgram({"--headless", "--scene", kDemoScene, "--frames", "100000", "--data-dir",
                        (scratch_.Path() / "data").string(), "--quiet", "--record", file.string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("cannot write the replay file " + file.string()), std::string::npos)
      << run.err;
  // The summary line holds "frames=", so its absence means that no run was reported.
  EXPECT_EQ(run.out.find("frames="), std::string::npos) << "the run should not start";
}

TEST_F(ReplayTest, AStartFromAnExistingSaveIsRecordedAndWarnedAbout) {
  // The suite's recording began with an empty data folder, hence "yes".
  EXPECT_NE(std::find(recorded_.begin(), recorded_.end(), "fresh-save yes"), recorded_.end());
  const std::filesystem::path data = scratch_.Path() / "used-data";
  const std::filesystem::path file = scratch_.Path() / "demo.replay";
  const Lines run = {"--headless", "--scene",    kDemoScene,    "--frames",
                     "20",         "--data-dir", data.string(), "--quiet"};
  // This first run has to come before the recorded one: it leaves the save in the data folder that
  // makes the second start a used one.
  ASSERT_EQ(test::RunProgram(run).exitCode, 0);
  Lines recordRun = run;
  recordRun.insert(recordRun.end(), {"--record", file.string()});
  ASSERT_EQ(test::RunProgram(recordRun).exitCode, 0);
  const Lines lines = SplitLines(test::ReadText(file));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "fresh-save no"), lines.end());

  // Replayed without that folder the run starts from a fresh save, which the program has to warn
  // about. The exit code is left unchecked here, since a different start may or may not change the
  // states.
  const test::ProgramResult fresh = Replay(file);
  EXPECT_NE(fresh.err.find("warning"), std::string::npos) << fresh.err;
  EXPECT_NE(fresh.err.find("an existing"), std::string::npos) << fresh.err;
  // With the recording's own data folder the replay has to match and stay silent.
  const test::ProgramResult sameSave = Replay(file, {"--data-dir", data.string()});
  EXPECT_EQ(sameSave.exitCode, 0) << sameSave.err;
  EXPECT_EQ(sameSave.err, "");
}

// A round trip in memory through WriteReplay and ReadReplay, with no child process and so no need
// of the fixture. The values sit at the edges of what the text has to carry, and floats are
// compared exactly, so the writer must print enough digits to restore the same bits.
TEST(ReplayFileTest, EveryKindOfEventReadsBackExactly) {
  ReplayFile written;
  written.version = "9.9.9+feed";
  // The scene has to be read to the end of its line, not to the first space.
  written.scene = "scenes/a scene with spaces.json";
  // The largest 64-bit value, which a signed or floating-point parse would not return intact.
  written.seed = 18446744073709551615u;
  written.dt = 0.0166f;
  written.freshSave = false;
  written.frames = 40;
  written.hash = 0xfedcba9876543210u;
  // Two events share frame 1 and two share frame 2, so their order within a frame has to survive;
  // the last one falls on frame 40, equal to the frame count and still accepted.
  written.events = {
      {1, InputEvent::PointerDown({0.1f, 1919.999f})},
      {1, InputEvent::PointerMove({1e-7f, 3.4e38f})},
      {2, InputEvent::PointerUp({-12.75f, 0.0f})},
      {2, InputEvent::KeyDown(Key::Space)},
      {3, InputEvent::KeyUp(Key::F11)},
      {7, InputEvent::SetAxes({0.70710677f, -1.0f})},
      {40, InputEvent::ReleaseAxes()},
  };
  // The small hashes need leading zeros to fill the 16 digits, the second uses all 64 bits. Their
  // frames coincide with events, so both kinds of line mix in the text and must be told apart
  // again.
  written.checks = {{1, 0x1u}, {3, 0xffffffffffffffffu}, {40, 0xabcu}};
  std::stringstream text;
  WriteReplay(text, written);
  // The last argument equals the written version, since a recording from another version is
  // refused.
  const ReplayFile read = ReadReplay(text, "memory", "9.9.9+feed");
  EXPECT_EQ(read.scene, written.scene);
  EXPECT_EQ(read.seed, written.seed);
  EXPECT_EQ(read.dt, written.dt);
  EXPECT_EQ(read.freshSave, written.freshSave);
  EXPECT_EQ(read.frames, written.frames);
  EXPECT_EQ(read.hash, written.hash);
  // Fatal, because the loop indexes both lists with the same i.
  ASSERT_EQ(read.checks.size(), written.checks.size()) << text.str();
  for (std::size_t i = 0; i < read.checks.size(); ++i) {
    EXPECT_EQ(read.checks[i].frame, written.checks[i].frame) << i;
    EXPECT_EQ(read.checks[i].hash, written.checks[i].hash) << i;
  }
  ASSERT_EQ(read.events.size(), written.events.size()) << text.str();
  for (std::size_t i = 0; i < read.events.size(); ++i) {
    const InputEvent& got = read.events[i].event;
    const InputEvent& want = written.events[i].event;
    EXPECT_EQ(read.events[i].frame, written.events[i].frame) << i;
    EXPECT_EQ(got.type, want.type) << i;
    EXPECT_EQ(got.position, want.position) << i;
    EXPECT_EQ(got.axes, want.axes) << i;
    // The other kinds are built without a key, so comparing it would say nothing about the file.
    if (want.type == InputEvent::Type::KeyDown || want.type == InputEvent::Type::KeyUp) {
      EXPECT_EQ(got.key, want.key) << i;
    }
  }
}

}  // namespace
}  // namespace bonk
