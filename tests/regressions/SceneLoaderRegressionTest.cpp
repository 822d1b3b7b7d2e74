// Scene texts found by fuzzing the loader: a number too large for a double once escaped as a
// JSON library error instead of a SceneError, and an include of /dev/zero was read until memory
// ran out. The test includes /dev/null, the same kind of file, so a relapse fails at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "RegressionInput.h"
#include "common/TempDir.h"
#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/World.h"
#include "platform/input/InputComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLoader.h"

namespace bonk::test {
namespace {

struct SceneInput {
  const char* label;
  const char* file;
  // Part of the problem the error must name.
  const char* problem;
};

void PrintTo(const SceneInput& input, std::ostream* out) {
  *out << input.file;
}

class SceneRegressionTest : public ::testing::TestWithParam<SceneInput> {
 protected:
  SceneRegressionTest() {
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterAnimComponents(registry);
    RegisterAudioComponents(registry);
    RegisterInputComponents(registry);
  }

  TempDir dir;
  ComponentRegistry registry;
  World world;
};

TEST_P(SceneRegressionTest, IsRefusedWithASceneErrorAndLeavesNothing) {
  const std::string text = RegressionInput(GetParam().file);
  const std::filesystem::path name = dir.Path() / "found.json";
  try {
    LoadSceneText(world, text, name, registry);
    FAIL() << "the scene loaded";
  } catch (const SceneError& error) {
    EXPECT_EQ(error.File(), name.generic_string());
    EXPECT_NE(error.Problem().find(GetParam().problem), std::string::npos) << error.what();
  }
  EXPECT_TRUE(world.Objects().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Found, SceneRegressionTest,
    ::testing::Values(
        SceneInput{"FoundText", "scene_loader-number-overflow.bin",
                   "bad JSON: [json.exception.out_of_range.406] number overflow parsing "
                   "'991e40999999999999999'"},
        SceneInput{"InAField", "scene_loader-number-overflow-in-field.json",
                   "bad JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        SceneInput{"IncludeOfADevice", "scene_loader-include-device.json",
                   "it is not a regular file"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace bonk::test
