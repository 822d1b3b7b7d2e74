// Layout groups: rows, columns and grids place the active children inside the padding.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/VerticalLayout.h"

namespace bonk::test {
namespace {

// Places children in a container with row, column and grid layouts and compares their top-left
// corners on screen. The container spans x 100 to 700 and y 100 to 500, with y growing upwards, so
// the first child without padding starts at (100, 500) and later rows have smaller y. Most tests
// call ApplyLayout themselves after changing a setting; the last leaves that to the UI system.
class LayoutGroupTest : public UiFixture {
 protected:
  // A 600 x 400 container at (100, 100).
  LayoutGroupTest()
      : canvas(MakeCanvas()), container(MakeBox("Cells", canvas, {100, 100}, {600, 400})) {}

  std::vector<RectTransform*> AddChildren(int count, glm::vec2 size) {
    std::vector<RectTransform*> children;
    for (int i = 0; i < count; ++i) {
      GameObject& child = world.CreateObject("Cell" + std::to_string(i), &container.transform());
      RectTransform& rect = child.AddComponent<RectTransform>();
      rect.sizeDelta = size;
      children.push_back(&rect);
    }
    return children;
  }

  static glm::vec2 TopLeft(const RectTransform& rect) {
    const Rect r = rect.ScreenRect();
    return {r.min.x, r.Max().y};
  }

  Canvas& canvas;
  GameObject& container;
};

TEST_F(LayoutGroupTest, ARowPlacesChildrenLeftToRightInsideThePadding) {
  HorizontalLayout& row = container.AddComponent<HorizontalLayout>();
  row.padding = {10, 10, 20, 20};
  row.spacing = 5;
  const std::vector<RectTransform*> cells = AddChildren(3, {100, 50});
  cells[1]->sizeDelta = {150, 80};
  // A pivot other than the corner must not shift the result.
  cells[2]->pivot = {1, 0};
  row.ApplyLayout();
  // The left padding gives 100 + 10 = 110 and the top one 500 - 20 = 480. The next cells follow at
  // 110 + 100 + 5 = 215 and 215 + 150 + 5 = 370.
  EXPECT_EQ(TopLeft(*cells[0]), glm::vec2(110, 480));
  EXPECT_EQ(TopLeft(*cells[1]), glm::vec2(215, 480));
  EXPECT_EQ(TopLeft(*cells[2]), glm::vec2(370, 480));
  EXPECT_EQ(cells[1]->ScreenRect().size, glm::vec2(150, 80));

  row.childAlignment = Alignment::MiddleCenter;
  row.ApplyLayout();
  // The block is 360 wide and 80 high in a 580 x 360 content area.
  EXPECT_EQ(TopLeft(*cells[0]), glm::vec2(220, 325));
  // The row starts at 110 + (580 - 360) / 2 = 220. Children are centred one by one on y 300, so
  // the 80 high cell has its top at 340 and the 50 high one at 325.
  EXPECT_EQ(TopLeft(*cells[1]), glm::vec2(325, 340));
}

TEST_F(LayoutGroupTest, AColumnPlacesChildrenTopToBottomAndSkipsHiddenOnes) {
  VerticalLayout& column = container.AddComponent<VerticalLayout>();
  column.spacing = 10;
  const std::vector<RectTransform*> cells = AddChildren(3, {200, 100});
  cells[1]->gameObject().SetActive(false);
  column.ApplyLayout();
  EXPECT_EQ(TopLeft(*cells[0]), glm::vec2(100, 500));
  // The hidden cell takes up neither height nor spacing: 500 - 100 - 10 = 390.
  EXPECT_EQ(TopLeft(*cells[2]), glm::vec2(100, 390));

  column.childAlignment = Alignment::LowerRight;
  column.ApplyLayout();
  // The last cell rests on the container's lower right corner: 700 - 200 = 500 and 100 + 100 =
  // 200.
  EXPECT_EQ(TopLeft(*cells[2]), glm::vec2(500, 200));
}

TEST_F(LayoutGroupTest, AGridFillsRowsByTheColumnsThatFitOrAreAskedFor) {
  GridLayout& grid = container.AddComponent<GridLayout>();
  grid.cellSize = {180, 100};
  grid.spacing = {30, 20};
  grid.padding = {0, 0, 0, 0};
  const std::vector<RectTransform*> cells = AddChildren(5, {10, 10});

  // 180 + 30 + 180 + 30 + 180 = 600: three columns fit exactly.
  grid.ApplyLayout();
  EXPECT_EQ(grid.ColumnCount(5), 3);
  EXPECT_EQ(TopLeft(*cells[0]), glm::vec2(100, 500));
  EXPECT_EQ(TopLeft(*cells[2]), glm::vec2(520, 500));
  EXPECT_EQ(TopLeft(*cells[3]), glm::vec2(100, 380));
  // Unlike the row, the grid replaces the children's own size, here 10 x 10, with the cell size.
  EXPECT_EQ(cells[4]->ScreenRect().size, glm::vec2(180, 100));

  grid.constraint = GridConstraint::FixedColumnCount;
  grid.constraintCount = 2;
  grid.ApplyLayout();
  // With two columns, index 3 is the second cell of the second row: 100 + 180 + 30 = 310 and 500 -
  // 100 - 20 = 380.
  EXPECT_EQ(TopLeft(*cells[3]), glm::vec2(310, 380));
  EXPECT_EQ(TopLeft(*cells[4]), glm::vec2(100, 260));

  grid.constraint = GridConstraint::FixedRowCount;
  grid.constraintCount = 1;
  EXPECT_EQ(grid.ColumnCount(5), 5);
  grid.constraintCount = 0;  // nonsense counts as one
  EXPECT_EQ(grid.ColumnCount(5), 5);
}

TEST_F(LayoutGroupTest, TheUiSystemLaysOutChildrenAddedDuringPlay) {
  GridLayout& grid = container.AddComponent<GridLayout>();
  grid.constraint = GridConstraint::FixedColumnCount;
  grid.constraintCount = 1;
  RunTo(1);
  const std::vector<RectTransform*> cells = AddChildren(2, {10, 10});
  // The cells were added after the first frame and nothing here calls ApplyLayout, so the frame
  // itself has to place them.
  RunTo(2);
  EXPECT_EQ(TopLeft(*cells[1]), glm::vec2(100, 400));
}

}  // namespace
}  // namespace bonk::test
