// The UI's refresh passes over parts of a tree with nothing to lay out. A layout that turns up
// deep in such a part, however it got there, must still be laid out the next frame.
#include <functional>
#include <string>

#include "UiFixture.h"
#include "platform/ui/HorizontalLayout.h"

namespace bonk::test {
namespace {

class UiRefreshReach;

struct ReachCase {
  const char* name;
  // Before the first frame: the cells' container is built, without a layout unless this adds
  // one (and hides or parks it).
  std::function<void(UiRefreshReach&)> before;
  // Between the first and the second frame.
  std::function<void(UiRefreshReach&)> change;
};

class UiRefreshReach : public UiFixture, public ::testing::WithParamInterface<ReachCase> {
 public:
  using UiFixture::world;

  UiRefreshReach()
      : canvas(MakeCanvas()),
        outer(MakeBox("Outer", canvas, {0, 0}, {1000, 1000})),
        inner(MakeBox("Inner", *outer.GetComponent<RectTransform>(), {10, 10}, {900, 900})),
        cells(MakeBox("Cells", *inner.GetComponent<RectTransform>(), {100, 100}, {600, 400})) {
    for (int i = 0; i < 2; ++i) {
      GameObject& cell = world.CreateObject("Cell" + std::to_string(i), &cells.transform());
      cell.AddComponent<RectTransform>().sizeDelta = {10, 10};
    }
  }

  HorizontalLayout& AddRow() {
    HorizontalLayout& row = cells.AddComponent<HorizontalLayout>();
    row.spacing = 5.0f;
    return row;
  }

  float CellX(int i) {
    Transform* cell = cells.transform().Children()[static_cast<std::size_t>(i)];
    return cell->gameObject().GetComponent<RectTransform>()->ScreenRect().min.x;
  }

  Canvas& canvas;
  GameObject& outer;
  GameObject& inner;
  GameObject& cells;
};

TEST_P(UiRefreshReach, ALayoutDeepInAPartWithoutOneIsLaidOutTheNextFrame) {
  GetParam().before(*this);
  RunTo(1);
  // Nothing lays the cells out yet: both sit in the same spot.
  ASSERT_EQ(CellX(0), CellX(1));
  GetParam().change(*this);
  RunTo(2);
  EXPECT_EQ(CellX(1) - CellX(0), 15.0f);
}

void Nothing(UiRefreshReach& /*t*/) {}

INSTANTIATE_TEST_SUITE_P(
    Changes, UiRefreshReach,
    ::testing::Values(
        ReachCase{"RowAdded", Nothing, [](UiRefreshReach& t) { t.AddRow(); }},
        ReachCase{"RowShown",
                  [](UiRefreshReach& t) {
                    t.AddRow();
                    t.cells.SetActive(false);
                  },
                  [](UiRefreshReach& t) { t.cells.SetActive(true); }},
        ReachCase{"ParentShown",
                  [](UiRefreshReach& t) {
                    t.AddRow();
                    t.inner.SetActive(false);
                  },
                  [](UiRefreshReach& t) { t.inner.SetActive(true); }},
        ReachCase{
            "RowEnabled", [](UiRefreshReach& t) { t.AddRow().SetEnabled(false); },
            [](UiRefreshReach& t) { t.cells.GetComponent<HorizontalLayout>()->SetEnabled(true); }},
        ReachCase{
            "MovedIn",
            [](UiRefreshReach& t) {
              t.AddRow();
              t.cells.transform().SetParent(&t.world.CreateObject("Parked").transform(), false);
            },
            [](UiRefreshReach& t) { t.cells.transform().SetParent(&t.inner.transform(), false); }},
        ReachCase{"SiblingSwapped",
                  [](UiRefreshReach& t) {
                    t.AddRow();
                    t.cells.transform().SetParent(&t.world.CreateObject("Parked").transform(),
                                                  false);
                    t.world.CreateObject("Stand-in", &t.inner.transform());
                  },
                  [](UiRefreshReach& t) {
                    t.world.DestroyImmediate(t.inner.transform().Children()[0]->gameObject());
                    t.cells.transform().SetParent(&t.inner.transform(), false);
                  }}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bonk::test
