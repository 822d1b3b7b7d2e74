// The shop's scene file loads under a canvas, its bindings all resolve, and the shop opens
// on the weapons with cells copied from its template.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ShopScene.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiComponents.h"
#include "shop/ShopComponents.h"

namespace bonk {
namespace {

// The real shop file is loaded through a small wrapper scene that supplies just the Canvas parent,
// so the expected paths all start at /Canvas/Shope.
TEST(ShopSceneFileTest, LoadsUnderTheCanvasWithEveryBindingResolved) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "screens");
  std::filesystem::copy_file(
      std::filesystem::path(BONK_SOURCE_DIR) / "assets/scenes/screens/shop.json",
      dir.Path() / "screens/shop.json");
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the loader reads it.
  std::ofstream(dir.Path() / "game.json")
      << R"({"objects": [{"name": "Canvas", "children": [{"include": "screens/shop.json"}]}]})";
  ComponentRegistry registry;
  RegisterUiComponents(registry);
  RegisterShopComponents(registry);
  World world;
  // The capture has to exist before the load, or errors logged while loading would be missed by
  // the last check.
  test::LogCapture log;
  LoadSceneFile(world, dir.Path() / "game.json", registry);
  GameObject* shopObject = world.Find("/Canvas/Shope");
  ASSERT_NE(shopObject, nullptr);
  EXPECT_FALSE(shopObject->ActiveSelf());
  const Shope* shop = shopObject->GetComponent<Shope>();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->tabRegular && shop->tabEpic && shop->weaponPrefab && shop->characterPrefab);
  EXPECT_TRUE(shop->weaponPrefab->adCount && shop->weaponPrefab->selected);
  EXPECT_EQ(shop->weaponPrefab->adCount->gameObject().Path(),
            "/Canvas/Shope/CellTemplates/WeaponCell/AdCounter/AdCount");
  EXPECT_EQ(shop->tabRegular->normalPurchase->gameObject().Path(),
            "/Canvas/Shope/TabRegular/Buttons/NormalPurchase");
  // The shop starts switched off, so the search must be told to include inactive objects. Errors
  // that a binding check logs are caught by the expectation after the loop.
  for (Button* button : shopObject->GetComponentsInChildren<Button>(true)) {
    button->onClick.CheckBindings();
  }
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace bonk
