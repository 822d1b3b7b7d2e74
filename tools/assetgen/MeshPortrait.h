// A picture of a generated model for the shop and the win screen: the mesh drawn flat-lit from
// a chosen side, fitted into a square sprite and antialiased by supersampling.
#pragma once

#include "MeshData.h"
#include "SpriteCanvas.h"

namespace bonk::assetgen {

struct PortraitView {
  // Turn of the model about its up axis, then the tilt towards the viewer, in degrees.
  float yaw = 0.0f;
  float pitch = 0.0f;
  // Turn of the finished picture, clockwise on screen.
  float roll = 0.0f;
  // Empty border on each side, as a share of the size.
  float margin = 0.08f;
  // The share of the model's height, from its top, fitted into the picture; the rest runs off
  // the bottom edge, as in a bust.
  float keepTop = 1.0f;
};

SpriteCanvas MeshPortrait(const MeshData& mesh, const PortraitView& view, int size);

}  // namespace bonk::assetgen
