// An engine service that takes part in the frame: input, physics, animation, drawing.
#pragma once

namespace bonk {

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;

  // Before anything else in the frame.
  virtual void BeginFrame(float /*dt*/) {}
  // Once per physics step, after the components' physics hooks.
  virtual void PhysicsStep(float /*step*/) {}
  // After the frame hooks, delayed calls and routines.
  virtual void Animate(float /*dt*/) {}
  virtual void Draw() {}
  // The scene is about to be torn down; drop anything that points into it.
  virtual void SceneUnloading() {}
};

}  // namespace bonk
