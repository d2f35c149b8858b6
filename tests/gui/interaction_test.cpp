/*
 * Sends pointer events to small layouts and checks the flags, hits and drags that result.
 * `Pointer` records the flags of every build, not just the last, because a press or a release must
 * show in one build alone even when the event causes two. `HitTest` asks the finished tree
 * directly, and `Drag` moves one tab over two lists. While a build runs its nodes have no rects
 * yet, so hovering is judged by the tree before it.
 */
#include "gui_test.hpp"

#include <map>

namespace wh {
namespace {

constexpr uint32_t over = GUI_HOVERED;
constexpr uint32_t held = GUI_HOVERED | GUI_HELD;

// Two blocks of 50 by 20 side by side, and the flags that each has had in the builds since the last look.
class Pointer : public GuiTest {
protected:
    Pointer() {
        show([this] {
            const auto row = gui_begin_hbox(ctx, CrossAlign::Start, 0);
            for (const std::string& name : names) {
                GuiNode& node = block(50, 20);
                seen[name].push_back(gui_interact_named(ctx, node, name).flags);
                double_clicks += gui_double_clicked(ctx, node) ? name : "";
            }
        });
        // Drops the builds made by the setup, so that a test sees its own events alone.
        seen.clear();
    }

    std::vector<uint32_t> take(const std::string& name) { return std::exchange(seen[name], {}); }

    std::vector<std::string> names{"a", "b"};
    std::map<std::string, std::vector<uint32_t>> seen;
    std::string double_clicks;
};

TEST_F(Pointer, AClickIsPressedOnceAndReleasedOnce) {
    click_at(10, 10);
    // Five builds: one for the motion, two for the press and two for the release. GUI_PRESSED and
    // GUI_RELEASED are each in the first build of their event.
    EXPECT_THAT(take("a"), ElementsAre(over, held | GUI_PRESSED, held, over | GUI_RELEASED, over));
    EXPECT_THAT(take("b"), testing::Each(0));
}

TEST_F(Pointer, AHoldFollowsItsNodeAndKeepsOthersFromHovering) {
    press_at(10, 10);
    seen.clear();
    move_to(60, 10);
    // The held node keeps GUI_HOVERED although the pointer is now over the other one.
    EXPECT_THAT(take("a"), ElementsAre(held));
    EXPECT_THAT(take("b"), ElementsAre(0));
    EXPECT_TRUE(gui_node_is_engaged(ctx, &at({0, 0})));
    EXPECT_FALSE(gui_node_is_engaged(ctx, &at({0, 1})));
    release();
    // Released without GUI_HOVERED: this is how a node can tell that the pointer was let go
    // elsewhere. The other node hovers from the same build on.
    EXPECT_THAT(take("a"), ElementsAre(GUI_RELEASED, 0));
    EXPECT_THAT(take("b"), ElementsAre(over, over));
}

TEST_F(Pointer, TheRightButtonOnlyHoversAndTheMiddleOneHoldsNothing) {
    press_at(10, 10, MOUSE_BUTTON_RIGHT);
    EXPECT_THAT(take("a"), ElementsAre(over, over, over));
    move_to(60, 10);
    // While the right button is down, the pointer hovers nothing but the node where it went down.
    EXPECT_THAT(take("b"), testing::Each(0));
    release(MOUSE_BUTTON_RIGHT);
    EXPECT_THAT(take("a"), testing::Each(0));
    press(MOUSE_BUTTON_MIDDLE);
    move_to(10, 10);
    // Two builds for the press, made over the other node, then one for the motion, which hovers at
    // once since nothing is held.
    EXPECT_THAT(take("a"), ElementsAre(0, 0, over));
}

TEST_F(Pointer, AHeldNodeThatDisappearsIsLetGo) {
    press_at(10, 10);
    names = {"b"};
    // Two builds without the node, so that neither of the two trees kept has it.
    send();
    send();
    names = {"a"};
    seen.clear();
    release();
    // No GUI_RELEASED, as the hold was forgotten. The first build has no hover either, because the
    // tree before it had the other node in this place.
    EXPECT_THAT(take("a"), ElementsAre(0, over));
}

TEST_F(Pointer, ADoubleClickReachesItsNodeOnce) {
    click_at(60, 10);
    send({.type = GuiInputType::Press, .button = MOUSE_BUTTON_LEFT, .double_click = true});
    EXPECT_EQ(double_clicks, "b");
}

using HitTest = GuiTest;

TEST_F(HitTest, FindsTheTopmostNodeInsideItsParent) {
    const auto clickable = [&](GuiId id, float width, float height) -> GuiNode& {
        GuiNode& node = gui_make_node(ctx, id).set_size(width, height);
        node.clickable = true;
        return node;
    };
    show([&] {
        const GuiScope parent(ctx, clickable(1, 100, 100));
        clickable(2, 200, 50);
        clickable(3, 20, 20);
        clickable(4, 100, 100).hit_test = [](Vector2 point, Rect2) { return point.y == 77; };
        block(100, 100);
    });
    // The siblings lie on top of one another, later ones above. The far edges are outside: (20,
    // 10) misses the 20 wide node 3. Node 4 covers everything but takes y = 77 alone, so (10, 50),
    // just below node 2, falls through to the parent. Node 2 is 200 wide, yet (100, 10) finds
    // nothing, being outside the parent. The last block isn't clickable and hides none of them.
    const std::pair<Vector2, GuiId> cases[] = {{{0, 0}, 3},   {{20, 10}, 2}, {{10, 20}, 2},
                                               {{10, 50}, 1}, {{10, 77}, 4}, {{100, 10}, 0}};
    for (const auto& [point, id] : cases) {
        const GuiNode* found = gui_hit_clickable(ctx.root, point);
        EXPECT_EQ(found ? found->id : 0, id) << point.x << ", " << point.y;
    }
}

// A row of four tabs of 50 by 20, and under it a column of three rows 20 high.
class Drag : public GuiTest {
protected:
    static constexpr uint64_t tab_kind = 1;
    static constexpr uint64_t list_kind = 2;
    enum : uint64_t { row_data = 10, column_data };

    Drag() {
        show([this] {
            const auto page = gui_begin_vbox(ctx, CrossAlign::Start, 0);
            // The list's scope is a temporary that lives until add_list returns, so the items go
            // into it and the column opens after the row has closed.
            add_list(gui_begin_hbox(ctx, CrossAlign::Start, 0), row_data, 4);
            add_list(gui_begin_vbox(ctx, CrossAlign::Start, 0), column_data, 3);
        });
    }

    void add_list(const GuiScope& list, uint64_t data, uint64_t count) {
        const GuiIdScope list_id(ctx, data);
        gui_accept_drops(ctx, *list, list_kind, data);
        for (uint64_t i = 0; i < count; ++i) {
            // Keeps the items apart: without the two scopes, the sources would have nothing but
            // their order to tell them by.
            const GuiIdScope item_id(ctx, i);
            gui_drag_source(ctx, block(50, 20), tab_kind, i, GuiDragLook::FollowMouse);
        }
    }
};

TEST_F(Drag, StartsBeyondFivePixelsAndFloatsTheNodeUntilTheRelease) {
    press_at(60, 10);
    // 3 across and 4 down is exactly 5 pixels, which isn't enough yet.
    move_to(63, 14);
    EXPECT_EQ(gui_dragged_payload(ctx), nullptr);
    EXPECT_FALSE(at({0, 0, 1}).floating);
    move_to(66, 10);
    // Back within 5 pixels of the press, but a drag that has started goes on.
    move_to(61, 12);
    ASSERT_NE(gui_dragged_payload(ctx), nullptr);
    EXPECT_EQ(gui_dragged_payload(ctx)->data, 1);
    const GuiNode& tab = at({0, 0, 1});
    ASSERT_TRUE(tab.floating);
    // The tab was gripped 10 pixels in on both axes, so with the pointer at (61, 12) its corner is
    // at (51, 2). Its rect keeps the place that the layout gave it.
    EXPECT_EQ(tab.transform->offset, Vector2(51, 2));
    EXPECT_EQ(tab.rect, Rect2(50, 0, 50, 20));
    release();
    EXPECT_FALSE(ctx.dragging || at({0, 0, 1}).floating);
}

TEST_F(Drag, LandsPastTheMiddlesThatThePointerHasCrossed) {
    const struct {
        float x, y;
        uint64_t list;
        // The index counts the middles before the pointer, without the dragged tab itself. The
        // row's are at 25, 75, 125 and 175 and the tab's own is 75, so x = 140 has passed three
        // and gives 2. The column's are at y = 30, 50 and 70 and none is left out: 55 gives 2.
        int32_t index;
    } cases[] = {{124, 5, row_data, 1},    {140, 5, row_data, 2},   {199, 5, row_data, 3},
                 {26, 5, row_data, 1},     {10, 5, row_data, 0},    {10, 25, column_data, 0},
                 {10, 55, column_data, 2}, {10, 79, column_data, 3}};
    press_at(60, 10);
    for (const auto& example : cases) {
        move_to(example.x, example.y);
        const auto drop = gui_drop_index(ctx, list_kind);
        ASSERT_TRUE(drop);
        EXPECT_EQ(drop->accept_data, example.list);
        EXPECT_EQ(drop->index, example.index) << example.x << ", " << example.y;
    }
    EXPECT_FALSE(gui_drop_index(ctx, tab_kind));
}

TEST_F(Drag, HasNoTargetForOneBuildAfterADrop) {
    press_at(60, 10);
    // Stands in for a drop that was just taken; it holds back the target in the next build and is
    // gone in the one after.
    ctx.drop_handled = true;
    send();
    EXPECT_FALSE(gui_drop_index(ctx, list_kind));
    send();
    EXPECT_TRUE(gui_drop_index(ctx, list_kind));
}

} // namespace
} // namespace wh
