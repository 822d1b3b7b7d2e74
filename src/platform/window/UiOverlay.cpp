/*
 * Turns the UI system's draw list into painter calls, one element at a time in list order, so a
 * later item covers an earlier one. An image becomes a textured fan built from its fill shape, and
 * a label is laid out into pieces of text that are painted one by one. The shape, point and layout
 * members are working storage reused between elements.
 */
#include "platform/window/UiOverlay.h"

#include "platform/core/World.h"
#include "platform/render/gl/ScreenPainter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"

namespace bonk {

void UiOverlay::Draw(ScreenPainter& painter) {
  UiSystem* ui = world_.FindSystem<UiSystem>();
  if (!ui) {
    return;
  }
  for (const UiDrawItem& item : ui->DrawList()) {
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
      DrawImage(painter, *image, item);
    } else if (const auto* label = dynamic_cast<const Label*>(item.graphic)) {
      DrawLabel(painter, *label, item);
    }
  }
}

void UiOverlay::DrawImage(ScreenPainter& painter, const Image& image, const UiDrawItem& item) {
  Color color = item.color;
  const AssetPath* texture = &image.sprite;
  if (!image.material.name.empty()) {
    color *= image.material.color;
    // The image's own sprite wins; the material's texture stands in only when there is no sprite.
    if (texture->IsEmpty()) {
      texture = &image.material.texture;
    }
  }
  if (color.a <= 0.0f) {
    return;
  }
  image.FillShape(shape_);
  if (shape_.size() < 3) {
    return;
  }
  // The fill's unit square onto the element's corners, and onto the picture (rows from the top).
  const glm::vec2 origin = item.corners[0];
  const glm::vec2 across = item.corners[1] - item.corners[0];
  const glm::vec2 up = item.corners[3] - item.corners[0];
  points_.clear();
  uvs_.clear();
  for (const glm::vec2& q : shape_) {
    points_.push_back(origin + across * q.x + up * q.y);
    // The fill's y grows upwards while picture rows run from the top, hence the flip: q = (1, 0)
    // lands on corners[1] and samples (1, 1), the picture's bottom right.
    uvs_.emplace_back(q.x, 1.0f - q.y);
  }
  painter.Fan(points_, uvs_, painter.Textures().Get(*texture).id, color);
}

void UiOverlay::DrawLabel(ScreenPainter& painter, const Label& label, const UiDrawItem& item) {
  const std::vector<TextRun>& runs = label.Runs();
  // The label's own font, so that a font nobody uses is never baked.
  if (runs.empty() || !painter.Font(label.font, false)) {
    return;
  }
  const auto fontFor = [&](bool bold) { return painter.Font(label.font, bold); };
  layout_.Lay(runs, item.bounds, AlignmentFactors(label.alignment), item.scale, fontFor);
  for (const TextPiece& piece : layout_.Pieces()) {
    painter.Text(*piece.font, piece.text, piece.x, piece.baseline, piece.size,
                 piece.color * item.tint);
  }
}

}  // namespace bonk
