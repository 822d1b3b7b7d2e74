// What the GL renderer puts on the screen, read back from an offscreen picture: models where
// the camera sees them, in their colours, skinned by their bones, with shadows, particles and
// overlays.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <vector>

#include "OffscreenGl.h"
#include "TestMeshes.h"
#include "common/TempDir.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Joystick.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/window/JoystickOverlay.h"
#include "platform/window/ToastBoard.h"
#include "platform/window/ToastOverlay.h"

namespace bonk::test {
namespace {

// Draws small worlds with the real renderer into an offscreen target and judges them by pixels and
// by the renderer's counters for the last frame. SetUp makes a new world with a camera; a test
// adds objects, Frame() ticks the world and reads the picture, and ColorAt() projects a world
// point to the pixel to check. The camera looks from negative z, so sampled points lie on a box's
// lower-z face: z = -0.5 for a one-unit box at the origin. camera_ and renderer_ point into world_
// and are valid only while it lives.
class GlDrawingTest : public OffscreenGlTest {
 protected:
  void SetUp() override {
    OffscreenGlTest::SetUp();
    // A skip inside the base SetUp returns from that function alone. Without this check the world
    // and its renderer would be built with no GL to draw with.
    if (IsSkipped()) {
      return;
    }
    world_.emplace();
    camera_ = &AddTestCamera(*world_);
    renderer_ = &world_->GetSystem<GlRenderer>();
    background_ = ClearColorOf(*renderer_);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the world and its renderer go before the base takes down what they
    // draw with. After a skipped SetUp world_ is empty and the reset does nothing.
    world_.reset();
    OffscreenGlTest::TearDown();
  }

  // Material and vertex colours are multiplied, so the white default leaves the colour to the
  // material. The renderer is returned so that a test can change its materials, disable it or
  // reach its object.
  MeshRenderer& AddBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                       const Color& materialColor, const glm::vec4& vertexColor = {1, 1, 1, 1}) {
    GameObject& object = world_->CreateObject(name);
    object.transform().SetPosition(position);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh.Set(MakeBox(size, vertexColor));
    renderer.materials = {Material{"test", materialColor, {}}};
    return renderer;
  }

  // Drawing happens inside Tick, so the pixels are read after it. Each call also moves the world
  // on by one frame, which the particle and joystick tests count on.
  Picture Frame() {
    world_->Tick(1.0f / 60.0f);
    return Capture();
  }

  // Uses the camera as it stands now, so it must not have moved since the picture was taken. It
  // reads whatever was drawn at that pixel: a point hidden behind something else gives the colour
  // of what hides it.
  glm::u8vec4 ColorAt(const Picture& picture, const glm::vec3& world) const {
    const glm::ivec2 at = PixelOf(*camera_, world, picture);
    return picture.At(at.x, at.y);
  }

  std::optional<World> world_;
  Camera* camera_ = nullptr;
  GlRenderer* renderer_ = nullptr;
  glm::u8vec4 background_{0};
};

TEST_F(GlDrawingTest, EmptyWorldShowsOnlyTheClearColour) {
  const Picture picture = Frame();
  EXPECT_EQ(CountDifferent(picture, background_), 0);
}

TEST_F(GlDrawingTest, NoCameraStillClearsWithoutDrawingTheWorld) {
  // The box stands where the camera would see it, so an empty picture shows that drawing was left
  // out, not that there was nothing to draw.
  AddBox("Box", {0, 1, 0}, {1, 1, 1}, kRed);
  camera_->SetEnabled(false);
  const Picture picture = Frame();
  EXPECT_FALSE(renderer_->LastFrame().camera);
  EXPECT_EQ(CountDifferent(picture, background_), 0);
}

TEST_F(GlDrawingTest, CharacterModelStandsWhereTheCameraLooks) {
  GameObject& hero = world_->CreateObject("Hero");
  hero.transform().SetEulerAngles({0, 180, 0});
  hero.AddComponent<ModelInstance>().SetModel(AssetPath{"models/char_reg_1.glb"});
  const Picture picture = Frame();
  Keep(picture, "character");

  ASSERT_GT(renderer_->LastFrame().meshes, 0u);
  // A figure about two units tall covers a good share of the middle of the picture.
  const int covered = CountDifferent(picture, background_, 10);
  // One fortieth is 2.5 percent of the picture, enough that a few stray pixels cannot pass for a
  // figure.
  EXPECT_GT(covered, picture.width * picture.height / 40);
  // Its body is at the centre column, at chest and at knee height; beside it is sky.
  EXPECT_FALSE(Near(ColorAt(picture, {0, 1.2f, 0}), background_, 10)) << "chest";
  EXPECT_FALSE(Near(ColorAt(picture, {0.12f, 0.5f, 0}), background_, 10)) << "knee";
  EXPECT_TRUE(Near(ColorAt(picture, {1.6f, 1.2f, 0}), background_, 10));
  EXPECT_TRUE(Near(ColorAt(picture, {-1.6f, 1.2f, 0}), background_, 10));
  // Above the head there is nothing but sky.
  EXPECT_TRUE(Near(ColorAt(picture, {0, 2.4f, 0}), background_, 10));
}

TEST_F(GlDrawingTest, MaterialColourTintsVertexColours) {
  AddBox("Green", {-1.0f, 1, 0}, {1, 1, 1}, kGreen);
  AddBox("RedVertices", {1.0f, 1, 0}, {1, 1, 1}, kWhite, {1, 0, 0, 1});
  // Grey 0.4 times red vertices gives (0.4, 0, 0), against (1, 0, 0) for the box before it. Under
  // like light its red should come out well below the other's, and the limit of 0.6 leaves room
  // for differences in shading. It spans y 1.9 to 2.5, clear of the other two, which end at 1.5.
  AddBox("DimRed", {0, 2.2f, 0}, {1, 0.6f, 1}, Color{0.4f, 0.4f, 0.4f, 1}, {1, 0, 0, 1});
  const Picture picture = Frame();
  Keep(picture, "colours");

  const glm::u8vec4 green = ColorAt(picture, {-1.0f, 1, -0.5f});
  EXPECT_GT(green.g, 100);
  EXPECT_LT(green.r, 20);
  EXPECT_LT(green.b, 20);
  const glm::u8vec4 red = ColorAt(picture, {1.0f, 1, -0.5f});
  EXPECT_GT(red.r, 100);
  EXPECT_LT(red.g, 20);
  const glm::u8vec4 dim = ColorAt(picture, {0, 2.2f, -0.5f});
  EXPECT_LT(dim.g, 20);
  EXPECT_GT(dim.r, 20);
  EXPECT_LT(dim.r, red.r * 0.6f);
}

TEST_F(GlDrawingTest, LitFromAboveTopFacesAreBrighterThanFrontFaces) {
  // From this height both the top face at y = 1 and the front face at z = -1 are in view, so the
  // two are compared within one picture under the same light.
  camera_->transform().SetPosition({0, 4, -5});
  camera_->transform().LookAt({0, 0, 0});
  AddBox("Box", {0, 0, 0}, {2, 2, 2}, kWhite);
  const Picture picture = Frame();
  const glm::u8vec4 top = ColorAt(picture, {0, 1, 0.3f});
  const glm::u8vec4 front = ColorAt(picture, {0, 0, -1});
  EXPECT_GT(top.r, front.r + 10);
  EXPECT_FALSE(Near(front, {0, 0, 0, 255}, 20)) << "ambient light keeps faces off black";
}

TEST_F(GlDrawingTest, SeeThroughMaterialShowsWhatIsBehind) {
  AddBox("Behind", {0, 1, 1.5f}, {2, 2, 0.2f}, kRed);
  AddBox("Glass", {0, 1, 0}, {1, 1, 0.2f}, Color{0, 0, 1, 0.5f});
  const Picture picture = Frame();
  // The red can come only from the box behind and the blue only from the glass. Glass drawn as
  // opaque would lose the red, and glass left out would lose the blue; blending also needs the red
  // box on the target first.
  const glm::u8vec4 mixed = ColorAt(picture, {0, 1, -0.1f});
  EXPECT_GT(mixed.r, 30);
  EXPECT_GT(mixed.b, 30);
}

TEST_F(GlDrawingTest, MaterialTextureIsSampledAndAMissingOneDrawsWhite) {
  const TempDir folder;
  std::filesystem::create_directories(folder.Path() / "sprites");
  // Left half red, right half blue.
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool left = x < 4;
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(left ? 255 : 0), 0,
                                   static_cast<std::uint8_t>(left ? 0 : 255), 255});
    }
  }
  const std::string file = (folder.Path() / "sprites" / "halves.png").string();
  // 32 is the length of a row in bytes, 8 pixels of 4 bytes. The writer returns 0 when it fails.
  ASSERT_NE(stbi_write_png(file.c_str(), 8, 8, 4, pixels.data(), 32), 0);
  // Lets the relative path sprites/halves.png be found in the temporary folder.
  AssetPaths::AddRoot(folder.Path());

  MeshRenderer& textured = AddBox("Textured", {-0.8f, 1, 0}, {1.2f, 1.2f, 1.2f}, kWhite);
  textured.materials[0].texture = AssetPath{"sprites/halves.png"};
  MeshRenderer& missing = AddBox("Missing", {0.9f, 1, 0}, {0.8f, 0.8f, 0.8f}, kWhite);
  missing.materials[0].texture = AssetPath{"sprites/none.png"};
  const Picture picture = Frame();
  Keep(picture, "texture");

  // The front face runs its texture from the left edge of the screen to the right.
  const glm::u8vec4 left = ColorAt(picture, {-1.2f, 1, -0.6f});
  // The box spans x -1.4 to -0.2 with the colour seam at -0.8. Both samples lie 0.4 from the seam
  // and 0.2 from the nearer edge, so filtering at the seam does not reach them.
  const glm::u8vec4 right = ColorAt(picture, {-0.4f, 1, -0.6f});
  EXPECT_GT(left.r, left.b + 50);
  EXPECT_GT(right.b, right.r + 50);
  const glm::u8vec4 white = ColorAt(picture, {0.9f, 1, -0.4f});
  EXPECT_GT(white.r, 100);
  // Red and blue nearly equal rules out either half of the other box's texture; the margin of 12
  // allows for tinted light.
  EXPECT_NEAR(white.r, white.b, 12);
  // The roots are shared by the whole process and the temporary folder goes away with this test.
  // Clearing drops them all, so the usual assets have to be added again for the tests that follow.
  AssetPaths::ClearRoots();
  UseTestAssets();
}

TEST_F(GlDrawingTest, SkinnedVerticesFollowTheirBoneOnTheGpu) {
  GameObject& body = world_->CreateObject("Body");
  GameObject& bone = world_->CreateObject("Bone", &body.transform());
  auto& skin = body.AddComponent<SkinnedMeshRenderer>();
  // One bone with an identity matrix: the quad's vertices go straight through the bone's own
  // transform. The body itself never moves, so any shift in the picture comes from the bone.
  skin.SetMesh(MakeSkinnedQuad(0.8f, {1, 1, 0, 1}), {glm::mat4(1.0f)});
  skin.bones = {Ref<Transform>(&bone.transform())};
  skin.rootBone = Ref<Transform>(&bone.transform());
  skin.castShadows = false;

  bone.transform().SetLocalPosition({-1.0f, 1.0f, 0});
  const Picture before = Frame();
  bone.transform().SetLocalPosition({1.0f, 1.0f, 0});
  const Picture after = Frame();
  Keep(after, "skinned");

  EXPECT_FALSE(Near(ColorAt(before, {-1.0f, 1, 0}), background_, 10));
  EXPECT_TRUE(Near(ColorAt(before, {1.0f, 1, 0}), background_, 10));
  EXPECT_TRUE(Near(ColorAt(after, {-1.0f, 1, 0}), background_, 10));
  const glm::u8vec4 moved = ColorAt(after, {1.0f, 1, 0});
  // High red and green with little blue is the quad's yellow, so the vertex colour also survives
  // the skinned path.
  EXPECT_GT(moved.r, 100);
  EXPECT_GT(moved.g, 100);
  EXPECT_LT(moved.b, 40);
}

TEST_F(GlDrawingTest, ShadowDarkensTheFloorUnderACharacterThatCastsOne) {
  camera_->transform().SetPosition({0, 3, -5});
  camera_->transform().LookAt({0, 0.5f, 0});
  // Centred at -0.05 and 0.1 thick, the floor has its top at y = 0, the height of both sampled
  // points.
  AddBox("Floor", {0, -0.05f, 0}, {12, 0.1f, 12}, kWhite);
  GameObject& hero = world_->CreateObject("Hero");
  hero.AddComponent<ModelInstance>().SetModel(AssetPath{"models/char_reg_1.glb"});
  const glm::vec3 floorBesideFeet{0.0f, 0.0f, -0.25f};
  const glm::vec3 floorAway{2.5f, 0.0f, -0.25f};

  const Picture shaded = Frame();
  Keep(shaded, "shadow");
  EXPECT_EQ(renderer_->LastFrame().shadows, 1u);
  // Only the casting changes between the two pictures, so a darker floor in the first is the
  // shadow and not the lighting. The comparison with floorAway then shows that the darkening is
  // local.
  for (SkinnedMeshRenderer* skin : hero.GetComponentsInChildren<SkinnedMeshRenderer>()) {
    skin->castShadows = false;
  }
  const Picture plain = Frame();
  EXPECT_EQ(renderer_->LastFrame().shadows, 0u);

  const int shadedFloor = ColorAt(shaded, floorBesideFeet).r;
  EXPECT_LT(shadedFloor, ColorAt(plain, floorBesideFeet).r - 20);
  EXPECT_LT(shadedFloor, ColorAt(shaded, floorAway).r - 20);
}

TEST_F(GlDrawingTest, ParticlesShowWhilePlayingOnly) {
  GameObject& puff = world_->CreateObject("Puff");
  puff.transform().SetPosition({0, 1, 0});
  auto& effect = puff.AddComponent<ParticleSystem>();
  effect.duration = 2.0f;
  effect.loop = true;
  effect.Play();
  // This picture is dropped: the effect gets two ticks, about 0.03 seconds, to emit before it is
  // measured. Its duration of two seconds is far from over by then.
  Frame();
  const Picture playing = Frame();
  Keep(playing, "particles");
  EXPECT_GT(renderer_->LastFrame().particles, 0u);
  EXPECT_GT(CountDifferent(playing, background_, 10), 200);

  // Stopping clears the particles already in the air as well: the very next frame must have none,
  // with no fading out.
  effect.Stop();
  const Picture stopped = Frame();
  EXPECT_EQ(renderer_->LastFrame().particles, 0u);
  EXPECT_EQ(CountDifferent(stopped, background_), 0);
}

TEST_F(GlDrawingTest, HiddenDisabledAndOutOfViewRenderersAreSkipped) {
  AddBox("Hidden", {-1, 1, 0}, {1, 1, 1}, kRed).gameObject().SetActive(false);
  AddBox("Disabled", {1, 1, 0}, {1, 1, 1}, kRed).SetEnabled(false);
  // Out of view on the camera's side of the origin. The mesh count of 0 below shows that all three
  // boxes are passed over and not merely drawn where nobody sees them.
  AddBox("Behind", {0, 1, -12}, {1, 1, 1}, kRed);
  const Picture picture = Frame();
  EXPECT_EQ(renderer_->LastFrame().meshes, 0u);
  EXPECT_EQ(CountDifferent(picture, background_), 0);
}

TEST_F(GlDrawingTest, EveryRendererOnOneObjectIsDrawn) {
  // A tall red post and a wide green bar on one object, crossing: each shows where the
  // other does not reach.
  MeshRenderer& post = AddBox("Cross", {0, 1, 0}, {0.5f, 2.0f, 0.5f}, kRed);
  // Both renderers share one transform, centred at (0, 1, 0). The bar spans y 0.8 to 1.2 and the
  // post x -0.25 to 0.25, so y = 1.8 can show only the post and x = 0.9 or -0.9 only the bar.
  auto& bar = post.gameObject().AddComponent<MeshRenderer>();
  bar.mesh.Set(MakeBox({2.4f, 0.4f, 0.4f}));
  bar.materials = {Material{"bar", kGreen, {}}};
  const Picture picture = Frame();
  Keep(picture, "two-renderers");

  EXPECT_EQ(renderer_->LastFrame().meshes, 2u);
  const glm::u8vec4 top = ColorAt(picture, {0, 1.8f, -0.25f});
  EXPECT_GT(top.r, 100);
  EXPECT_LT(top.g, 20);
  for (const float x : {-0.9f, 0.9f}) {
    const glm::u8vec4 side = ColorAt(picture, {x, 1, -0.2f});
    EXPECT_GT(side.g, 100) << x;
    EXPECT_LT(side.r, 20) << x;
  }
}

TEST_F(GlDrawingTest, EveryPlayingEffectOnOneObjectIsDrawn) {
  GameObject& puffs = world_->CreateObject("Puffs");
  puffs.transform().SetPosition({0, 1, 0});
  // The idle effect is added first on purpose: a renderer that took one effect per object would
  // find this one and draw nothing.
  auto& idle = puffs.AddComponent<ParticleSystem>();
  idle.duration = 2.0f;
  idle.loop = true;
  auto& playing = puffs.AddComponent<ParticleSystem>();
  playing.duration = 2.0f;
  playing.loop = true;
  playing.Play();
  Frame();
  const Picture picture = Frame();
  EXPECT_GT(renderer_->LastFrame().particles, 0u) << "the second effect plays, the first idles";
  EXPECT_GT(CountDifferent(picture, background_, 10), 200);
}

TEST_F(GlDrawingTest, OneMeshDrawnManyTimesIsUploadedOnce) {
  // All fifteen objects hold the same mesh pointer, which is what lets the renderer recognise it
  // as one mesh.
  const std::shared_ptr<const Mesh> shared = MakeBox({0.3f, 0.3f, 0.3f}, {0.8f, 0.5f, 0.2f, 1});
  for (int i = 0; i < 15; ++i) {
    GameObject& object = world_->CreateObject("Crate");
    object.transform().SetPosition({-1.4f + 0.2f * static_cast<float>(i), 1, 0});
    object.AddComponent<MeshRenderer>().mesh.Set(shared);
  }
  // Two frames, so that the count covers reuse from frame to frame as well as between objects.
  // Size() alone would miss a mesh dropped and uploaded again; UploadCount() would then be 2.
  Frame();
  Frame();
  EXPECT_EQ(renderer_->LastFrame().meshes, 15u);
  EXPECT_EQ(renderer_->Meshes().Size(), 1u);
  EXPECT_EQ(renderer_->Meshes().UploadCount(), 1u);
}

TEST_F(GlDrawingTest, JoystickIsDrawnWhereTheFingerWentDownWithTheKnobFollowing) {
  auto& input = world_->GetSystem<InputSystem>().UseSource<ScriptedInput>();
  GameObject& controls = world_->CreateObject("Controls");
  auto& stick = controls.AddComponent<Joystick>();
  stick.radius = 40.0f;
  renderer_->AddOverlay(std::make_unique<JoystickOverlay>(*world_));
  const glm::vec2 down{80.0f, 120.0f};
  // Events are set by frame number, and FrameCount() + 1 is the next tick. The finger goes down in
  // the first Frame() and moves in the second, so the picture shows the stick after the move.
  input.PointerDownAt(world_->FrameCount() + 1, down);
  input.PointerMoveAt(world_->FrameCount() + 2, down + glm::vec2(40.0f, 0.0f));
  Frame();
  const Picture picture = Frame();
  Keep(picture, "joystick");
  ASSERT_TRUE(stick.InUse());

  // Input counts y upwards from the bottom and the picture counts rows down from the top, so y =
  // 120 is read at row height - 1 - 120.
  const auto pixel = [&](glm::vec2 at) {
    return picture.At(static_cast<int>(at.x), picture.height - 1 - static_cast<int>(at.y));
  };
  const glm::u8vec4 knob = pixel(down + glm::vec2(40.0f, 0.0f));
  // 20 to the left is within the radius of 40 but away from the knob, which has moved 40 to the
  // right. The outside point is about 99 from the centre, well clear of the stick.
  const glm::u8vec4 base = pixel(down + glm::vec2(-20.0f, 0.0f));
  const glm::u8vec4 outside = pixel(down + glm::vec2(-70.0f, 70.0f));
  EXPECT_TRUE(Near(outside, background_));
  EXPECT_GT(base.r, background_.r + 10);
  EXPECT_GT(knob.r, base.r + 40);

  // The release is due in the frame drawn on the next line, and the stick must be gone in that
  // same frame.
  input.PointerUpAt(world_->FrameCount() + 1, down);
  EXPECT_EQ(CountDifferent(Frame(), background_), 0);
}

TEST_F(GlDrawingTest, JoystickCoversTheSameShareOfTheScreenAtEverySize) {
  auto& input = world_->GetSystem<InputSystem>().UseSource<ScriptedInput>();
  GameObject& canvas = world_->CreateObject("Canvas");
  auto& layout = canvas.AddComponent<Canvas>();
  layout.matchWidthOrHeight = 0.5f;
  GameObject& hud = world_->CreateObject("Hud", &canvas.transform());
  hud.AddComponent<Joystick>().radius = 150.0f;
  renderer_->AddOverlay(std::make_unique<JoystickOverlay>(*world_));

  // The stick's width across the row of the finger, as a share of the picture's width.
  const auto stickShare = [&](int width, int height) {
    // Lives only for this call, so each size gets its own target, and once it is gone the
    // fixture's target has to be bound again. Screen is given the same size so that layout and
    // picture agree.
    GlFramebuffer picture(width, height);
    picture.Bind();
    Screen::SetSize(width, height);
    const glm::vec2 down{width * 0.5f, height * 0.4f};
    input.PointerDownAt(world_->FrameCount() + 1, down);
    world_->Tick(1.0f / 60.0f);
    const Picture shot = ReadPixels(width, height);
    // Lifts the finger and runs a frame with it up, so the next call begins with the stick at
    // rest.
    input.PointerUpAt(world_->FrameCount() + 1, down);
    world_->Tick(1.0f / 60.0f);
    Keep(shot, "joystick-" + std::to_string(width));
    // The row through the finger crosses the stick at its widest, so the covered pixels measure
    // its diameter.
    const int row = height - 1 - static_cast<int>(down.y);
    int covered = 0;
    for (int x = 0; x < width; ++x) {
      covered += Near(shot.At(x, row), background_) ? 0 : 1;
    }
    return static_cast<float>(covered) / static_cast<float>(width);
  };
  const float small = stickShare(270, 480);
  const float large = stickShare(540, 960);
  target_->Bind();
  // 150 units of the 1080-wide reference screen: a diameter of 300 / 1080 of the width.
  EXPECT_NEAR(small, 300.0f / 1080.0f, 0.02f);
  // At 540 wide the radius of 150 units becomes 75 pixels, a diameter of 150 / 540 = 0.278; at 270
  // it is 75 / 270, the same share. The tolerance is about 5 pixels in the small picture and 11 in
  // the large.
  EXPECT_NEAR(large, 300.0f / 1080.0f, 0.02f);
}

TEST_F(GlDrawingTest, ToastShowsItsTextInABoxNearTheBottom) {
  const auto toasts = std::make_shared<ToastBoard>();
  renderer_->AddOverlay(std::make_unique<ToastOverlay>(toasts));
  toasts->Show("Copied to the clipboard");
  const Picture picture = Frame();
  Keep(picture, "toast");

  int dark = 0;
  int light = 0;
  // Row 0 is the top, so this walks the bottom quarter. Box and letters are counted apart, as a
  // box without text or text without a box would each satisfy one count.
  for (int y = picture.height * 3 / 4; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const glm::u8vec4 c = picture.At(x, y);
      dark += c.r < 60 ? 1 : 0;
      light += (c.r > 180 && c.g > 180 && c.b > 180) ? 1 : 0;
    }
  }
  EXPECT_GT(dark, 1000) << "the message's box";
  EXPECT_GT(light, 50) << "the message's letters";
  for (int y = 0; y < picture.height / 2; ++y) {
    EXPECT_TRUE(Near(picture.At(picture.width / 2, y), background_)) << "row " << y;
  }
}

}  // namespace
}  // namespace bonk::test
