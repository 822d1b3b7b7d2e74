// Screens laid out in scene files: buttons and sliders bound by name to game operations that
// were registered with UiActions, with fixed or carried arguments, in copies of templates too.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiComponents.h"

namespace bonk::test {
namespace {

// Loads screens from JSON text and checks that button clicks and slider changes reach C++ methods.
// The registry turns type names in the scene into components, and UiActions turns a target and
// method name into a call. TestManager and TestCell stand at the receiving end and write down what
// was called, so the tests compare lists of calls. Both kinds of names must be registered before a
// scene is loaded, which the fixture constructor does. Load errors are caught through a log
// listener.
class TestManager : public Component {
 public:
  std::vector<std::string> calls;
  void StartGamePlay() { calls.push_back("StartGamePlay"); }
  void FillImage(int index) { calls.push_back("FillImage " + std::to_string(index)); }
  void SetVolume(float level) { calls.push_back(fmt::format("SetVolume {}", level)); }
  void Vibration(bool on) { calls.push_back(on ? "Vibration on" : "Vibration off"); }
  void Say(const std::string& words) { calls.push_back("Say " + words); }
  // Adds nothing to calls. Its effect shows in the slider's value and in the change event that the
  // slider sends on.
  void IncrementSlider(Slider& slider) { slider.SetValue(slider.Value() + 0.1f); }
  // Two decimals hide the rounding error that builds up when 0.1f is added repeatedly.
  void OnSoundLevelChanged(float level) { calls.push_back(fmt::format("Sound {:.2f}", level)); }
};

// A shop cell that knows which copy it is.
class TestCell : public Component {
 public:
  int id = 0;
  // Shared by all cells, so one list shows which copies were selected and in what order.
  static inline std::vector<int> selected;
  void Select() { selected.push_back(id); }
  // Names id to whatever walks the component's fields.
  void Fields(FieldVisitor& visitor) override { visitor.Field("id", id); }
};

class SceneBindingTest : public UiFixture {
 protected:
  // Runs anew for each test, so the same operations are registered again under the same names.
  // That does no harm, because a repeated name replaces the earlier entry.
  SceneBindingTest() {
    RegisterUiComponents(registry);
    registry.Register<TestManager>("TestManager");
    registry.Register<TestCell>("TestCell");
    UiActions& actions = UiActions::Default();
    actions.Register("TestManager", "StartGamePlay", &TestManager::StartGamePlay);
    actions.Register("TestManager", "FillImage", &TestManager::FillImage);
    actions.Register("TestManager", "SetVolume", &TestManager::SetVolume);
    actions.Register("TestManager", "Vibration", &TestManager::Vibration);
    actions.Register("TestManager", "Say", &TestManager::Say);
    actions.Register("TestManager", "IncrementSlider", &TestManager::IncrementSlider);
    actions.Register("TestManager", "OnSoundLevelChanged", &TestManager::OnSoundLevelChanged);
    actions.Register("TestCell", "Select", &TestCell::Select);
    // The list is static and would otherwise carry selections over from an earlier test.
    TestCell::selected.clear();
    // The listener keeps the text of error lines and lets other levels pass. The line arrives as a
    // view, so it is copied into a string.
    logId = Log::AddListener([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) {
        errors.emplace_back(line);
      }
    });
  }
  // The listener holds this and writes to errors, so it must be gone before the members are
  // destroyed.
  ~SceneBindingTest() override { Log::RemoveListener(logId); }

  void Load(const std::string& text) { LoadSceneText(world, text, "scenes/ui.json", registry); }
  // Finds an object by its full path from the root. The path must exist and the object must carry
  // a T, because both are dereferenced to give a reference.
  template <class T>
  T& Get(const std::string& path) {
    GameObject* object = world.Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<T>();
  }

  ComponentRegistry registry;
  std::vector<std::string> errors;
  int logId = 0;
};

// Play's bindings cover one argument type each and end by hiding Home. A target may name a
// component after # or just the object. Sound starts at 0.5 and reports to the manager, while Plus
// passes the Sound object as its argument. Several tests rely on these values and on the order of
// the bindings.
constexpr const char* kHomeScene = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "TestManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Home", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 200], "sizeDelta": [400, 150]},
        {"type": "Image", "sprite": "asset:ui/play.png", "color": "#FFD700"},
        {"type": "Button", "onClick": [
          {"target": "/GameManager#TestManager", "method": "StartGamePlay"},
          {"target": "/GameManager", "method": "FillImage", "int": 3},
          {"target": "/GameManager", "method": "SetVolume", "float": 0.25},
          {"target": "/GameManager", "method": "Vibration", "bool": true},
          {"target": "/GameManager", "method": "Say", "string": "hello"},
          {"target": "/Canvas/Home", "method": "SetActive", "bool": false}]}],
       "children": [
        {"name": "Caption", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Label", "text": "PLAY", "fontSize": 64, "alignment": "MiddleCenter"}]}]},
      {"name": "Sound", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "sizeDelta": [500, 40]},
        {"type": "Image"},
        {"type": "Slider", "value": 0.5, "onValueChanged": [
          {"target": "/GameManager#TestManager", "method": "OnSoundLevelChanged"}]}]},
      {"name": "Plus", "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
         "sizeDelta": [100, 100]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "/GameManager#TestManager",
          "method": "IncrementSlider", "object": "/Canvas/Home/Sound"}]}]}
    ]}
  ]}
]})";

TEST_F(SceneBindingTest, ATapOnASceneButtonRunsItsBoundOperationsInOrder) {
  Load(kHomeScene);
  // The message is evaluated just when the check fails, so errors.front() is not read from an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  // Play is anchored to the middle of the bottom edge with its pivot there: 540 - 400 / 2 = 340,
  // and 200 up.
  EXPECT_EQ(Get<RectTransform>("/Canvas/Home/Play").ScreenRect(), (Rect{{340, 200}, {400, 150}}));
  EXPECT_EQ(Get<Label>("/Canvas/Home/Play/Caption").fontSize, 64.0f);

  // The centre of Play, 200 + 150 / 2 = 275 up. Caption fills the button and so lies under the tap
  // too; the click must reach the button all the same.
  script.TapAt(2, {540, 275});
  RunTo(4);
  // Five of the six bindings leave an entry here. The sixth is SetActive, which shows in Home
  // being switched off.
  EXPECT_EQ(Get<TestManager>("/GameManager").calls,
            (std::vector<std::string>{"StartGamePlay", "FillImage 3", "SetVolume 0.25",
                                      "Vibration on", "Say hello"}));
  EXPECT_FALSE(world.Find("/Canvas/Home")->ActiveSelf());
}

TEST_F(SceneBindingTest, AButtonPassesAnObjectAndTheSliderHandsOnItsNewValue) {
  Load(kHomeScene);
  Button& plus = Get<Button>("/Canvas/Home/Plus");
  // One call goes the whole way round: the button calls IncrementSlider, the slider changes, and
  // its onValueChanged calls OnSoundLevelChanged. That binding has no fixed argument, so the
  // manager hears the new value, first 0.60 and then 0.70.
  plus.Invoke();
  plus.Invoke();
  EXPECT_FLOAT_EQ(Get<Slider>("/Canvas/Home/Sound").Value(), 0.7f);
  EXPECT_EQ(Get<TestManager>("/GameManager").calls,
            (std::vector<std::string>{"Sound 0.60", "Sound 0.70"}));
}

TEST_F(SceneBindingTest, BrokenBindingsAreReportedWithTheirPlaceAndDoNotStopTheOthers) {
  // Errors are to be logged and counted here. If they were thrown on, the first broken binding
  // would end the test.
  world.SetRethrowHookErrors(false);
  // Three bindings are broken in different ways: a misspelt method, a missing target and a missing
  // object argument. The good one comes last, so it runs only if the others do not stop it.
  Load(R"({"objects": [
    {"name": "GameManager", "components": [{"type": "TestManager"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Broken", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image"},
        {"type": "Button", "onClick": [
          {"target": "/GameManager#TestManager", "method": "StartGamePlai"},
          {"method": "StartGamePlay"},
          {"target": "/GameManager", "method": "IncrementSlider"},
          {"target": "/GameManager", "method": "StartGamePlay"}]}]}]}
  ]})");
  ASSERT_EQ(errors.size(), 3u);
  // The place reads as object path, component, event and index counted from 0, which lets the
  // author of a scene find the entry.
  EXPECT_EQ(errors[0],
            "/Canvas/Broken#Button.onClick[0]: TestManager on /GameManager has no UI operation "
            "\"StartGamePlai\" (the game registers them with UiActions)");
  EXPECT_EQ(errors[1], "/Canvas/Broken#Button.onClick[1]: no target");
  // Just a fragment is compared, so the rest of this message may be reworded.
  EXPECT_NE(errors[2].find("onClick[2]: \"IncrementSlider\" of TestManager needs an object"),
            std::string::npos)
      << errors[2];

  Get<Button>("/Canvas/Broken").Invoke();
  EXPECT_EQ(Get<TestManager>("/GameManager").calls, (std::vector<std::string>{"StartGamePlay"}));
  // The count matches the three broken bindings, so the working one added nothing.
  EXPECT_EQ(world.HookErrorCount(), 3);
}

TEST_F(SceneBindingTest, ABindingToADestroyedObjectIsSkippedQuietly) {
  Load(kHomeScene);
  // Takes the target away after the bindings were loaded. The five bindings to the manager are
  // then passed over without a log line, and the last, whose target is Home, still runs.
  world.DestroyImmediate(*world.Find("/GameManager"));
  Get<Button>("/Canvas/Home/Play").Invoke();
  EXPECT_FALSE(world.Find("/Canvas/Home")->ActiveSelf());
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneBindingTest, CopiesOfATemplateCallTheirOwnParts) {
  // The target of the template's button begins with a dot, meaning the object that holds the
  // button. A full path would send every copy to the same cell.
  Load(R"({
    "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Grid", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "GridLayout", "cellSize": [200, 200], "spacing": [10, 10],
         "constraint": "FixedColumnCount", "constraintCount": 3,
         "padding": {"left": 40, "top": 100}}]}]}],
    "templates": {"cell": {"components": [
      {"type": "RectTransform"}, {"type": "Image", "fillMethod": "Radial360", "fillOrigin": 2},
      {"type": "TestCell"},
      {"type": "Button", "onClick": [{"target": ".#TestCell", "method": "Select"}]}]}}
  })");
  Transform& grid = world.Find("/Canvas/Grid")->transform();
  // The template is kept as an object under /__templates, where it can be found and cloned like
  // any other.
  GameObject& cell = *world.Find("/__templates/cell/cell");
  std::vector<GameObject*> copies;
  for (int i = 1; i <= 4; ++i) {
    Placement placement;
    placement.parent = &grid;
    GameObject& copy = CloneObject(cell, placement, registry);
    // Set after cloning, so that a click recorded in the wrong copy would show up as the wrong
    // number.
    copy.GetComponent<TestCell>()->id = i;
    copies.push_back(&copy);
  }
  RunTo(1);
  // The fourth cell starts the second row: 40 in, 100 down, then one cell and a gap lower.
  EXPECT_EQ(copies[3]->GetComponent<RectTransform>()->ScreenRect(),
            (Rect{{40, 1920 - 100 - 210 - 200}, {200, 200}}));
  // Image settings written in the template must survive the cloning.
  EXPECT_EQ(copies[3]->GetComponent<Image>()->fill.method, FillMethod::Radial360);

  // The centre of the fourth cell: x is 40 + 100 = 140, and y is 1920 - 100 - 210 - 100 = 1510.
  script.TapAt(2, {140, 1920 - 100 - 210 - 100});
  RunTo(4);
  // The second copy is invoked directly, after the tap, so the list must read 4 and then 2.
  copies[1]->GetComponent<Button>()->Invoke();
  EXPECT_EQ(TestCell::selected, (std::vector<int>{4, 2}));
}

TEST_F(SceneBindingTest, AWrittenScreenLoadsBackWithItsLayoutAndBindings) {
  Load(kHomeScene);
  const Json written = WriteScene(world, registry);
  // Canvas is the second root object, Home its first child and Play the first child of Home. Among
  // Play's components, 1 is the Image and 2 the Button.
  const Json& play = written["objects"][1]["children"][0]["children"][0];
  EXPECT_EQ(play["components"][2]["onClick"][1]["int"], 3);
  // Defaults stay out of the file.
  EXPECT_FALSE(play["components"][2]["onClick"][0].contains("int"));
  EXPECT_FALSE(play["components"][1].contains("fillAmount"));

  // Clears the world first, so that the lookups below find the reloaded objects and not the old
  // ones.
  world.DestroyAllObjects();
  Load(written.dump());
  EXPECT_EQ(Get<RectTransform>("/Canvas/Home/Play").ScreenRect(), (Rect{{340, 200}, {400, 150}}));
  // The scene text says asset:ui/play.png; the prefix marks the kind of reference and is not part
  // of the path.
  EXPECT_EQ(Get<Image>("/Canvas/Home/Play").sprite.path, "ui/play.png");
  // Plus goes first because Play's last binding switches Home off. The first entry, Sound 0.60,
  // also shows that the slider came back at 0.5.
  Get<Button>("/Canvas/Home/Plus").Invoke();
  Get<Button>("/Canvas/Home/Play").Invoke();
  EXPECT_EQ(Get<TestManager>("/GameManager").calls,
            (std::vector<std::string>{"Sound 0.60", "StartGamePlay", "FillImage 3",
                                      "SetVolume 0.25", "Vibration on", "Say hello"}));
  EXPECT_FALSE(world.Find("/Canvas/Home")->ActiveSelf());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneBindingTest, ActionsAreFoundByTypeAndReplacedByName) {
  Load(kHomeScene);
  // A fresh UiActions knows the built-in SetActive but none of the names that the fixture put in
  // the default one.
  UiActions actions;
  EXPECT_TRUE(actions.Contains("GameObject", "SetActive"));
  EXPECT_FALSE(actions.Contains("TestManager", "StartGamePlay"));
  actions.Register("TestManager", "FillImage", &TestManager::FillImage);
  // The second registration takes over the name even though its method has a different signature,
  // so invoking FillImage calls StartGamePlay.
  actions.Register("TestManager", "FillImage", &TestManager::StartGamePlay);
  TestManager& manager = Get<TestManager>("/GameManager");
  UiBinding binding;
  // The target is the object, not the component; the operation is found through the type of a
  // component on it.
  binding.target = &manager.gameObject();
  binding.method = "FillImage";
  actions.Invoke(binding, {});
  EXPECT_EQ(manager.calls, (std::vector<std::string>{"StartGamePlay"}));
  // A value carried by the event wins over the fixed one for an operation of that type.
  binding.method = "FillImage";
  // The default UiActions still has the original FillImage, because the replacement above was made
  // in a separate one. The 7 comes from the event, as the binding was given no number.
  UiActions::Default().Invoke(binding, UiEventValue(7));
  EXPECT_EQ(manager.calls.back(), "FillImage 7");
}

}  // namespace
}  // namespace bonk::test
