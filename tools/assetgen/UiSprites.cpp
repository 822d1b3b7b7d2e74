/*
 * Paints the UI's pictures by stacking filled shapes from back to front on a SpriteCanvas.
 * UiSprites pairs names with painters, and nothing is drawn until a painter is called. Tappable
 * pieces share RaisedShape, reached through ButtonSprite or DiscSprite, and some are then tinted
 * with Multiply before a sign or padlock goes on top. Painters with transparent surroundings end
 * in Finished, which bleeds edge colours once the painting is done.
 */
#include "UiSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "SpriteShapes.h"

namespace bonk::assetgen {
namespace {

using namespace shape;

const glm::vec4 kWhite(1.0f);
const glm::vec4 kShadow(0.0f, 0.0f, 0.0f, 0.3f);
// The same dark tone as the line around the item pictures in Sprites.cpp.
const glm::vec4 kInk(0.15f, 0.18f, 0.22f, 1.0f);

glm::vec4 Grey(float value, float alpha = 1.0f) {
  return {value, value, value, alpha};
}

// Reads 0xRRGGBB: 0xF2A100 becomes about (0.95, 0.63, 0). Bits above the red byte are ignored.
glm::vec4 Rgb(std::uint32_t hex, float alpha = 1.0f) {
  const auto channel = [hex](int shift) {
    return static_cast<float>((hex >> shift) & 0xFFu) / 255.0f;
  };
  return {channel(16), channel(8), channel(0), alpha};
}

// From `top` at row y0 to `bottom` at row y1.
Shade Vertical(glm::vec4 top, glm::vec4 bottom, float y0, float y1) {
  // Rows outside y0 to y1 keep the end colours, and the two rows must differ. From 1.0 at row 7 to
  // 0.80 at row 41, row 24 gets 0.90.
  return [=](glm::vec2 p) {
    return glm::mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f));
  };
}

// Everything above the row y.
Distance Above(float y) {
  // A half plane, negative above the row because y runs down; intersecting with it trims a shape
  // to its upper part.
  return [y](glm::vec2 p) { return p.y - y; };
}

// Tints everything painted so far, alpha included, so a colour with alpha 0.85 also makes the
// picture more see-through. Parts that should keep their own colours are painted afterwards.
void Multiply(SpriteCanvas& canvas, const glm::vec4& color) {
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      canvas.Set(x, y, canvas.At(x, y) * color);
    }
  }
}

glm::vec2 Middle(const SpriteCanvas& canvas) {
  return {static_cast<float>(canvas.Width()) * 0.5f, static_cast<float>(canvas.Height()) * 0.5f};
}

// A raised face over a darker lip with a soft shadow: the look of every tappable thing.
void RaisedShape(SpriteCanvas& canvas, const Distance& body, float top, float bottom, float lip) {
  // The shadow comes first so the body hides all but its rim.
  canvas.Shadow(Moved(body, {0.0f, lip * 0.6f}), lip * 1.2f, kShadow);
  canvas.Fill(body, Grey(0.62f));
  // Overlapping the body with a copy raised by `lip` trims only the underside, and the darker fill
  // stays visible there as the lip.
  const Distance face = Intersection(body, Moved(body, {0.0f, -lip}));
  canvas.Fill(face, Vertical(Grey(0.95f), Grey(0.82f), top, bottom - lip));
  // The shine covers the upper 42% of the face, inset from its edge. With top 8.6, bottom 113.7
  // and lip 10.2, as on a button 128 high, it ends near row 48.
  const float shine = top + (bottom - lip - top) * 0.42f;
  canvas.Fill(Intersection(Grown(face, -lip * 0.45f), Above(shine)), Grey(1.0f, 0.45f));
}

// Takes the canvas by value and returns it, so a painter can end with it in one step. Painting
// after it calls for another pass.
SpriteCanvas Finished(SpriteCanvas canvas) {
  canvas.BleedEdges();
  return canvas;
}

SpriteCanvas DiscSprite(int size) {
  SpriteCanvas canvas(size, size);
  const float s = static_cast<float>(size);
  const float lip = s * 0.06f;
  // Leaves room for the shadow: at size 128 the lip is 7.7 and the disc ends at row 111.9, while
  // the shadow reaches 1.8 lips farther, to about 125.7.
  const float radius = s * 0.5f - lip * 1.6f;
  const glm::vec2 centre(s * 0.5f, s * 0.5f - lip * 0.5f);
  RaisedShape(canvas, Circle(centre, radius), centre.y - radius, centre.y + radius, lip);
  return Finished(canvas);
}

SpriteCanvas RingSprite() {
  SpriteCanvas canvas(256, 256);
  const glm::vec2 c = Middle(canvas);
  const Distance ring = Minus(Circle(c, 126.0f), Circle(c, 92.0f));
  canvas.Fill(ring, [c](glm::vec2 p) {
    // Lighter towards the outside, as if the band were rounded.
    const float t = std::clamp((glm::distance(p, c) - 92.0f) / 34.0f, 0.0f, 1.0f);
    // The sine gives 0.84 at both rims, radius 92 and 126, and 1.0 midway at 109.
    return Grey(0.84f + 0.16f * std::sin(t * 3.14159f));
  });
  return Finished(canvas);
}

SpriteCanvas PanelSprite() {
  SpriteCanvas canvas(256, 288);
  const float lip = 10.0f;
  const Distance body = RoundedBox({128.0f, 140.0f}, {118.0f, 130.0f}, 30.0f);
  canvas.Shadow(Moved(body, {0.0f, 4.0f}), 8.0f, kShadow);
  canvas.Fill(body, Grey(0.80f));
  // The body spans rows 10 to 270, so the face ends at 260, where the gradient ends too.
  const Distance face = Intersection(body, Moved(body, {0.0f, -lip}));
  canvas.Fill(face, Vertical(Grey(1.0f), Grey(0.94f), 10.0f, 260.0f));
  return Finished(canvas);
}

SpriteCanvas BarSprite() {
  SpriteCanvas canvas(512, 48);
  const Distance bar = Capsule({24.0f, 24.0f}, {488.0f, 24.0f}, 22.0f);
  canvas.Fill(bar, Grey(0.72f));
  // Lit from above, so the sunken groove is brighter low down.
  canvas.Fill(Intersection(bar, Moved(Grown(bar, -2.0f), {0.0f, 4.0f})), Grey(0.92f));
  return Finished(canvas);
}

SpriteCanvas BarFillSprite() {
  SpriteCanvas canvas(512, 48);
  // Runs along the same centre line as BarSprite with radius 17 instead of 22, so it sits inside
  // that bar with 5 pixels to spare all round.
  const Distance bar = Capsule({24.0f, 24.0f}, {488.0f, 24.0f}, 17.0f);
  canvas.Fill(bar, Vertical(Grey(1.0f), Grey(0.80f), 7.0f, 41.0f));
  canvas.Fill(Capsule({30.0f, 15.0f}, {482.0f, 15.0f}, 4.0f), Grey(1.0f, 0.7f));
  return Finished(canvas);
}

SpriteCanvas BackdropSprite() {
  SpriteCanvas canvas(128, 256);
  // A constant, deeply negative distance covers every pixel fully. The picture is opaque
  // throughout, so it has no edges to bleed.
  canvas.Fill([](glm::vec2) { return -1e6f; },
              [](glm::vec2 p) {
                const glm::vec2 d = (p - glm::vec2(64.0f, 100.0f)) / glm::vec2(90.0f, 200.0f);
                // Brightness falls with the squared distance from (64, 100) in an ellipse 90 by
                // 200: 1.0 at that point, about 0.74 in the top left corner, and never below 0.65.
                return Grey(1.0f - 0.35f * std::min(glm::dot(d, d), 1.0f));
              });
  return canvas;
}

SpriteCanvas CoinSprite() {
  SpriteCanvas canvas(128, 128);
  const glm::vec2 c(64.0f, 62.0f);
  canvas.Shadow(Circle(c + glm::vec2(0.0f, 4.0f), 56.0f), 5.0f, kShadow);
  // A darker disc 3 pixels lower peeks out below the rim and gives the coin its thickness.
  canvas.Fill(Circle(c + glm::vec2(0.0f, 3.0f), 58.0f), Rgb(0xC77800));
  canvas.Fill(Circle(c, 58.0f), Rgb(0xF2A100));
  canvas.Fill(Circle(c, 50.0f), Vertical(Rgb(0xFFE066), Rgb(0xFFB300), 14.0f, 112.0f));
  canvas.Fill(Edge(Circle(c, 41.0f), 2.5f), Rgb(0xE89B00));
  canvas.Fill(Grown(Star(c, 26.0f, 11.0f), 2.0f), Rgb(0xE39400));
  canvas.Fill(Star(c + glm::vec2(0.0f, -2.0f), 24.0f, 10.0f), Rgb(0xFFF3B0));
  canvas.Fill(Intersection(Edge(Circle(c, 45.0f), 3.0f), Turned(Above(c.y - 14.0f), c, -35.0f)),
              Grey(1.0f, 0.8f));
  return Finished(canvas);
}

Distance RoundStar(glm::vec2 centre, float outer) {
  // The star is made smaller by the rounding and then grown back by it, so the tips still reach
  // `outer`: 50 gives a star of 44 grown by 6.
  const float round = outer * 0.12f;
  return Grown(Star(centre, outer - round, (outer - round) * 0.48f), round);
}

// Scales with `outer` and leaves the bleeding to the caller, so several stars can share one
// canvas.
void PaintStar(SpriteCanvas& canvas, glm::vec2 centre, float outer) {
  const Distance star = RoundStar(centre, outer);
  canvas.Shadow(Moved(star, {0.0f, outer * 0.08f}), outer * 0.1f, kShadow);
  canvas.Fill(star, Vertical(Grey(1.0f), Grey(0.86f), centre.y - outer, centre.y + outer));
  canvas.Fill(Intersection(Grown(star, -outer * 0.12f), Above(centre.y - outer * 0.15f)),
              Grey(1.0f, 0.5f));
}

SpriteCanvas StarSprite() {
  SpriteCanvas canvas(128, 128);
  PaintStar(canvas, {64.0f, 66.0f}, 58.0f);
  return Finished(canvas);
}

// Five stars spaced like the rating panel's five star buttons.
SpriteCanvas StarRowSprite() {
  SpriteCanvas canvas(600, 110);
  for (int i = 0; i < 5; ++i) {
    // Centres run from 60 to 540 in steps of 120, leaving 60 at either end and 20 between the
    // stars' outer circles.
    PaintStar(canvas, {60.0f + 120.0f * static_cast<float>(i), 57.0f}, 50.0f);
  }
  return Finished(canvas);
}

SpriteCanvas HandSprite() {
  SpriteCanvas canvas(128, 128);
  const Distance palm = RoundedBox({66.0f, 86.0f}, {27.0f, 24.0f}, 13.0f);
  const Distance thumb = Capsule({44.0f, 92.0f}, {28.0f, 72.0f}, 9.0f);
  const Distance index = Capsule({50.0f, 18.0f}, {50.0f, 76.0f}, 10.0f);
  const std::vector<Distance> knuckles = {Capsule({68.0f, 60.0f}, {68.0f, 72.0f}, 9.0f),
                                          Capsule({84.0f, 64.0f}, {84.0f, 76.0f}, 8.5f)};
  const Distance cuff = RoundedBox({67.0f, 117.0f}, {24.0f, 8.0f}, 4.0f);
  // Order matters here: the palm overlaps the cuff, and the fingers come after the palm so their
  // grey contours stay visible on it.
  canvas.Fill(cuff, Grey(0.75f));
  canvas.Fill(palm, Grey(1.0f));
  canvas.Fill(thumb, Grey(1.0f));
  canvas.Fill(Edge(thumb, 1.2f), Grey(0.6f));
  for (const Distance& knuckle : knuckles) {
    canvas.Fill(knuckle, Grey(1.0f));
    // The contour stops at row 74, so the finger runs into the palm without a line across its
    // base.
    canvas.Fill(Intersection(Edge(knuckle, 1.2f), Above(74.0f)), Grey(0.6f));
  }
  canvas.Fill(index, Grey(1.0f));
  canvas.Fill(Intersection(Edge(index, 1.2f), Above(80.0f)), Grey(0.6f));
  // Comes after all the parts, so the line follows the joined silhouette rather than each finger.
  canvas.Outline(4.0f, kInk);
  return Finished(canvas);
}

// Points down, the way the off-screen arrows expect at no turn.
SpriteCanvas ArrowSprite() {
  SpriteCanvas canvas(128, 128);
  const Distance head = Grown(Polygon({{22.0f, 58.0f}, {106.0f, 58.0f}, {64.0f, 112.0f}}), 6.0f);
  const Distance shaft = RoundedBox({64.0f, 34.0f}, {17.0f, 28.0f}, 7.0f);
  // Joined before filling so one gradient runs over both; the head starts at row 52 and the shaft
  // ends at 62, which leaves no gap.
  const Distance arrow = Union(head, shaft);
  canvas.Fill(arrow, Vertical(Grey(1.0f), Grey(0.85f), 8.0f, 118.0f));
  canvas.Fill(Intersection(Grown(shaft, -6.0f), Above(48.0f)), Grey(1.0f, 0.5f));
  canvas.Outline(5.0f, kInk);
  return Finished(canvas);
}

SpriteCanvas DotSprite() {
  SpriteCanvas canvas(64, 64);
  canvas.Fill(Circle({32.0f, 32.0f}, 28.0f), kWhite);
  return Finished(canvas);
}

void PaintPadlock(SpriteCanvas& canvas, glm::vec2 centre, float size) {
  const float u = size / 128.0f;
  // Coordinates are offsets from the centre on a 128 unit design, scaled by u; at size 52 an
  // offset of 32 becomes 13 pixels.
  const auto at = [&](float x, float y) { return centre + glm::vec2(x, y) * u; };
  // The top of a ring plus two straight legs. The ring is cut at -12, below its centre at -16, so
  // it overlaps the legs, and the body, painted next from -10 down, hides their ends.
  const Distance shackle = Union(
      Intersection(Edge(Circle(at(0, -16), 27 * u), 7 * u), Above(at(0, -12).y)),
      Union(Capsule(at(-27, -16), at(-27, 0), 7 * u), Capsule(at(27, -16), at(27, 0), 7 * u)));
  const Distance body = RoundedBox(at(0, 22), glm::vec2(42, 32) * u, 11 * u);
  const Distance keyhole =
      Union(Circle(at(0, 15), 8 * u), RoundedBox(at(0, 27), glm::vec2(4, 11) * u, 2 * u));
  canvas.Fill(shackle, Grey(0.78f));
  canvas.Fill(body, Vertical(Rgb(0xFFD54F), Rgb(0xF0A500), at(0, -10).y, at(0, 54).y));
  canvas.Fill(keyhole, Rgb(0x5D4037));
}

SpriteCanvas PadlockSprite() {
  SpriteCanvas canvas(128, 128);
  PaintPadlock(canvas, {64.0f, 62.0f}, 116.0f);
  canvas.Outline(3.0f, kInk);
  return Finished(canvas);
}

Distance Gear(glm::vec2 centre, float radius) {
  Distance gear = Circle(centre, radius * 0.78f);
  for (int i = 0; i < 8; ++i) {
    // A tooth reaches from 0.68 to 1.08 of the radius, so its root sinks into the disc of 0.78.
    // The gear is thus wider than `radius`: 58 gives about 62.6.
    const Distance tooth = RoundedBox(centre + glm::vec2(0.0f, -radius * 0.88f),
                                      glm::vec2(radius * 0.19f, radius * 0.2f), radius * 0.06f);
    gear = Union(gear, Turned(tooth, centre, 45.0f * static_cast<float>(i)));
  }
  // The hole is cut last, from the disc and teeth together.
  return Minus(gear, Circle(centre, radius * 0.32f));
}

SpriteCanvas GearSprite() {
  SpriteCanvas canvas(128, 128);
  canvas.Fill(Gear({64.0f, 64.0f}, 58.0f), Vertical(Grey(1.0f), Grey(0.85f), 6.0f, 122.0f));
  return Finished(canvas);
}

// The home screen's settings button: a dark glassy plate with a white gear.
SpriteCanvas SettingsButtonSprite() {
  SpriteCanvas canvas = ButtonSprite(340, 220, 0.45f);
  // Tinting before the gear is painted keeps the gear white and opaque.
  Multiply(canvas, Rgb(0x37474F, 0.85f));
  // A slightly larger, see-through copy 4 pixels lower serves as the gear's shadow.
  canvas.Fill(Grown(Gear({170.0f, 96.0f}, 66.0f), 4.0f), Grey(0.0f, 0.35f));
  canvas.Fill(Gear({170.0f, 92.0f}, 66.0f), Vertical(Grey(1.0f), Grey(0.86f), 26.0f, 158.0f));
  return Finished(canvas);
}

// A round blue-grey button with a white sign; its picture is its label.
SpriteCanvas SignButtonSprite(bool plus) {
  SpriteCanvas canvas = DiscSprite(128);
  Multiply(canvas, Rgb(0x90A4AE));
  const glm::vec2 c(64.0f, 58.0f);
  Distance sign = RoundedBox(c, {30.0f, 9.0f}, 4.5f);
  if (plus) {
    // The upright bar swaps the half sizes; joining both bars first keeps their overlap from being
    // drawn twice in the see-through shadow.
    sign = Union(sign, RoundedBox(c, {9.0f, 30.0f}, 4.5f));
  }
  canvas.Fill(Moved(sign, {0.0f, 3.0f}), Grey(0.0f, 0.25f));
  canvas.Fill(sign, kWhite);
  return Finished(canvas);
}

SpriteCanvas CellSprite() {
  return ButtonSprite(192, 192, 0.32f);
}

SpriteCanvas CellSelectedSprite() {
  SpriteCanvas canvas(192, 192);
  const Distance cell = RoundedBox({96.0f, 94.0f}, {88.0f, 86.0f}, 28.0f);
  // A glow just inside the frame, fading towards the middle.
  canvas.Fill(cell, [&cell](glm::vec2 p) {
    const float depth = -cell(p);
    // Depth is the distance in from the edge: alpha is 0.6 at the edge, 0.375 at 11 pixels and
    // 0.15 from 22 inwards.
    return Grey(1.0f, 0.15f + 0.45f * std::max(0.0f, 1.0f - depth / 22.0f));
  });
  // The band is centred 4 pixels inside the cell's edge, so it runs from 0.5 outside to 8.5
  // inside.
  canvas.Fill(Edge(Grown(cell, -4.0f), 4.5f), kWhite);
  return Finished(canvas);
}

SpriteCanvas CellLockedSprite() {
  SpriteCanvas canvas = CellSprite();
  // Darkens the cell but not the padlock, which is painted next; an alpha factor of 1 keeps the
  // cell's transparency.
  Multiply(canvas, Grey(0.55f));
  PaintPadlock(canvas, {150.0f, 146.0f}, 52.0f);
  return Finished(canvas);
}

SpriteCanvas KnobSprite() {
  return ButtonSprite(112, 144, 0.5f);
}

}  // namespace

// Derives all its measures from the height, so the lip keeps its proportion at any width. The
// margin above is smaller because the shadow falls downwards.
SpriteCanvas ButtonSprite(int width, int height, float cornerShare) {
  SpriteCanvas canvas(width, height);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float lip = h * 0.08f;
  const float pad = lip * 1.4f;
  const float top = pad * 0.6f;
  const float bottom = h - pad;
  const glm::vec2 half((w - 2.0f * pad) * 0.5f, (bottom - top) * 0.5f);
  // A share of the shorter half side: 1 would give fully round ends. A 448 by 128 button with 0.55
  // has a half height of 52.5 and so a radius of about 29.
  const float radius = std::min(half.x, half.y) * cornerShare;
  const Distance body = RoundedBox({w * 0.5f, (top + bottom) * 0.5f}, half, radius);
  RaisedShape(canvas, body, top, bottom, lip);
  return Finished(canvas);
}

std::vector<UiSprite> UiSprites() {
  // The names become file names in WriteSprites, so they have to differ or one picture would
  // replace another. Painters that need arguments are wrapped in lambdas.
  return {
      {"button", [] { return ButtonSprite(448, 128, 0.55f); }},
      {"button_wide", [] { return ButtonSprite(512, 112, 0.55f); }},
      {"button_short", [] { return ButtonSprite(256, 112, 0.55f); }},
      {"button_round", [] { return DiscSprite(128); }},
      {"settings_button", SettingsButtonSprite},
      {"plus", [] { return SignButtonSprite(true); }},
      {"minus", [] { return SignButtonSprite(false); }},
      {"cell", CellSprite},
      {"cell_selected", CellSelectedSprite},
      {"cell_locked", CellLockedSprite},
      {"panel", PanelSprite},
      {"backdrop", BackdropSprite},
      {"bar", BarSprite},
      {"bar_fill", BarFillSprite},
      {"knob", KnobSprite},
      {"ring", RingSprite},
      {"coin", CoinSprite},
      {"star", StarSprite},
      {"stars_row", StarRowSprite},
      {"hand", HandSprite},
      {"arrow", ArrowSprite},
      {"dot", DotSprite},
      {"padlock", PadlockSprite},
      {"gear", GearSprite},
  };
}

}  // namespace bonk::assetgen
