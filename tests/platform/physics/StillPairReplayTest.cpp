// Pairs whose two sides stood still since the last step report what they reported then, without
// being measured again. Whatever code does between steps to either side, or to the pair, the
// reports must be those a fresh measurement would give: the same trigger stays each step, and
// touches that begin just when the colliders start to touch.
#include <algorithm>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

// Zones on a four by four grid of spots three apart, triggers or solid, and kinematic movers with
// a solid sphere each, standing near a spot: a mover's sphere overlaps its own spot's zone only.
// An arm on a child object reaches the zone one spot further along z.
class StillPairReplayTest : public PhysicsTest {
 protected:
  static constexpr int kSide = 4;
  static constexpr int kSpots = kSide * kSide;
  static constexpr float kSpacing = 3.0f;
  static constexpr float kArmReach = kSpacing;

  struct Mover {
    GameObject* object = nullptr;
    SphereCollider* sphere = nullptr;
    GameObject* arm = nullptr;
    int spot = 0;
  };

  static glm::vec3 SpotPosition(int spot) {
    return {kSpacing * static_cast<float>(spot % kSide), 0.0f,
            kSpacing * static_cast<float>(spot / kSide)};
  }

  glm::vec3 Jittered(int spot) {
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    return SpotPosition(spot) + glm::vec3(jitter(random), 0.0f, jitter(random));
  }

  int AnySpot() { return std::uniform_int_distribution<int>(0, kSpots - 1)(random); }

  void MakeZones(bool solid) {
    solidZones = solid;
    for (int spot = 0; spot < kSpots; ++spot) {
      GameObject& zone = Make("Z" + std::to_string(spot), SpotPosition(spot));
      zoneSpheres.push_back(&Sphere(zone, 1.0f, !solid));
      zoneLogs.push_back(&zone.AddComponent<Recorder>());
    }
  }

  Mover MakeMover(int spot) {
    Mover mover;
    mover.spot = spot;
    mover.object = &Make("M" + std::to_string(nextName++), Jittered(spot));
    Body(*mover.object, true, false);
    mover.sphere = &Sphere(*mover.object, 0.5f);
    return mover;
  }

  void AddArm(Mover& mover) {
    GameObject& arm = Make("A" + std::to_string(nextName++), glm::vec3(0.0f));
    arm.transform().SetParent(&mover.object->transform(), false);
    arm.transform().SetLocalPosition({0.0f, 0.0f, kArmReach});
    Sphere(arm, 0.5f);
    mover.arm = &arm;
  }

  // The spot an arm reaches, or -1 beyond the grid.
  static int ArmSpot(int spot) { return spot + kSide < kSpots ? spot + kSide : -1; }

  // Who each zone should hear this step: every enabled collider inside it, when it is enabled.
  std::vector<std::vector<std::string>> Expected() const {
    std::vector<std::vector<std::string>> expected(kSpots);
    for (const Mover& mover : movers) {
      if (mover.spot < 0) {
        continue;
      }
      if (mover.sphere->IsEnabled()) {
        expected[static_cast<std::size_t>(mover.spot)].push_back(mover.object->Name());
      }
      const int reached = ArmSpot(mover.spot);
      if (mover.arm && reached >= 0 && mover.arm->GetComponent<SphereCollider>()->IsEnabled()) {
        expected[static_cast<std::size_t>(reached)].push_back(mover.arm->Name());
      }
    }
    for (int spot = 0; spot < kSpots; ++spot) {
      auto& names = expected[static_cast<std::size_t>(spot)];
      if (!zoneSpheres[static_cast<std::size_t>(spot)]->IsEnabled()) {
        names.clear();
      }
      std::sort(names.begin(), names.end());
    }
    return expected;
  }

  // What each zone should hear now: all that overlap a trigger zone, or those that started to
  // touch a solid one since the last step.
  std::vector<std::vector<std::string>> Heard() {
    const auto now = Expected();
    if (!solidZones) {
      inside = now;
      return now;
    }
    std::vector<std::vector<std::string>> begun(kSpots);
    for (std::size_t spot = 0; spot < begun.size(); ++spot) {
      std::set_difference(now[spot].begin(), now[spot].end(), inside[spot].begin(),
                          inside[spot].end(), std::back_inserter(begun[spot]));
    }
    inside = now;
    return begun;
  }

  void StepUnchecked() {
    Step();
    Heard();
  }

  // One step; false, having said which zone heard what, when a zone heard anything else.
  bool StepAndCheck(const std::string& done) {
    for (Recorder* log : zoneLogs) {
      log->Clear();
    }
    Step();
    const auto expected = Heard();
    for (int spot = 0; spot < kSpots; ++spot) {
      const Recorder& log = *zoneLogs[static_cast<std::size_t>(spot)];
      std::vector<std::string> heard = solidZones ? log.enters : log.stays;
      std::sort(heard.begin(), heard.end());
      if (heard != expected[static_cast<std::size_t>(spot)]) {
        std::ostringstream said;
        for (const std::string& name : heard) {
          said << name << ' ';
        }
        ADD_FAILURE() << "zone " << spot << " heard [" << said.str() << "] after: " << done;
        return false;
      }
    }
    return true;
  }

  void ChangeAndStandStill();

  std::mt19937 random{7};
  bool solidZones = false;
  // Who was in each zone after the last step.
  std::vector<std::vector<std::string>> inside = std::vector<std::vector<std::string>>(kSpots);
  int nextName = 0;
  std::vector<SphereCollider*> zoneSpheres;
  std::vector<Recorder*> zoneLogs;
  std::vector<Mover> movers;
};

// Most movers stand still from step to step while a few things change between steps: each
// kind of change that could leave a remembered answer out of date happens many times, next to
// pairs that stay still throughout.
void StillPairReplayTest::ChangeAndStandStill() {
  for (int i = 0; i < 12; ++i) {
    movers.push_back(MakeMover(AnySpot()));
    if (i % 3 == 0) {
      AddArm(movers.back());
    }
  }
  ASSERT_TRUE(StepAndCheck("start"));
  ASSERT_TRUE(StepAndCheck("standing still"));
  std::uniform_int_distribution<int> pick(0, 11);
  for (int step = 0; step < 400; ++step) {
    Mover& mover = movers[static_cast<std::size_t>(pick(random))];
    Mover& other = movers[static_cast<std::size_t>(pick(random))];
    std::string done = "step " + std::to_string(step) + ": ";
    switch (std::uniform_int_distribution<int>(0, 11)(random)) {
      case 0: {
        mover.spot = AnySpot();
        mover.object->transform().SetPosition(Jittered(mover.spot));
        done += "moved " + mover.object->Name();
        break;
      }
      case 1:
        mover.sphere->SetEnabled(!mover.sphere->IsEnabled());
        done += "switched " + mover.object->Name();
        break;
      case 2: {
        done += "replaced " + mover.object->Name();
        const bool armed = mover.arm != nullptr;
        world.DestroyImmediate(*mover.object);
        mover = MakeMover(AnySpot());
        if (armed) {
          AddArm(mover);
        }
        break;
      }
      case 3:
        if (mover.arm) {
          done += "dropped " + mover.arm->Name();
          world.DestroyImmediate(*mover.arm);
          mover.arm = nullptr;
        } else {
          AddArm(mover);
          done += "armed " + mover.object->Name();
        }
        break;
      case 4:
        // The arm's collider now belongs to another body: the same collider, re-referenced.
        if (mover.arm && !other.arm && &mover != &other) {
          done += "handed " + mover.arm->Name() + " to " + other.object->Name();
          mover.arm->transform().SetParent(&other.object->transform(), false);
          other.arm = mover.arm;
          mover.arm = nullptr;
        }
        break;
      case 5:
        if (mover.arm) {
          auto* arm = mover.arm->GetComponent<SphereCollider>();
          arm->SetEnabled(!arm->IsEnabled());
          done += "switched " + mover.arm->Name();
        }
        break;
      case 6: {
        SphereCollider& zone = *zoneSpheres[static_cast<std::size_t>(mover.spot)];
        zone.SetEnabled(!zone.IsEnabled());
        done += "switched zone " + std::to_string(mover.spot);
        break;
      }
      case 7: {
        // Away and back between two steps: the pose changed and changed back.
        const glm::vec3 at = mover.object->transform().Position();
        mover.object->transform().SetPosition(at + glm::vec3(100.0f, 0.0f, 0.0f));
        mover.object->transform().SetPosition(at);
        done += "shook " + mover.object->Name();
        break;
      }
      case 8: {
        // Out of the zone for one step and straight back: the pair goes and comes again.
        const glm::vec3 at = mover.object->transform().Position();
        mover.object->transform().SetPosition(at + glm::vec3(0.0f, 50.0f, 0.0f));
        const int before = mover.spot;
        mover.spot = -1;
        StepUnchecked();
        mover.spot = before;
        mover.object->transform().SetPosition(at);
        done += "lifted " + mover.object->Name();
        break;
      }
      case 9: {
        // Solved by Bullet for a step, then measured here again where it stands. Solid zones
        // would push it about meanwhile.
        if (solidZones) {
          break;
        }
        RigidBody& body = *mover.object->GetComponent<RigidBody>();
        body.isKinematic = false;
        StepUnchecked();
        body.isKinematic = true;
        mover.object->transform().SetPosition(Jittered(mover.spot));
        done += "let go of " + mover.object->Name();
        break;
      }
      default:
        done += "nothing";
        break;
    }
    ASSERT_TRUE(StepAndCheck(done));
    ASSERT_TRUE(StepAndCheck(done + ", then stood still"));
  }
}

TEST_F(StillPairReplayTest, TriggerZonesHearWhatOverlapsThemAfterEveryChange) {
  MakeZones(false);
  ChangeAndStandStill();
}

TEST_F(StillPairReplayTest, SolidZonesHearTouchesBeginAfterEveryChange) {
  MakeZones(true);
  ChangeAndStandStill();
}

}  // namespace
}  // namespace bonk
