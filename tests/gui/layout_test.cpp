/*
 * Builds small trees and compares the rects they get with sums done by hand. Boxes place their
 * children one after another, margins align one child, and a plain node lays its children over
 * each other at its own corner. The root is such a node, so boxes built side by side in one test
 * all start at (0, 0) and don't affect each other. Sizes in fractions and fills go back to the
 * window's 800 by 600 unless a parent has a size of its own.
 */
#include "gui_test.hpp"

namespace wh {
namespace {

using Layout = GuiTest;

TEST_F(Layout, ABoxFitsItsChildrenAndAlignsThemAcross) {
    show([&] {
        for (const CrossAlign align : {CrossAlign::Start, CrossAlign::Center, CrossAlign::End}) {
            const auto column = gui_begin_vbox(ctx, align);
            block(100, 20);
            block(50, 30);
        }
        const auto row = gui_begin_hbox(ctx, CrossAlign::End);
        block(100, 20);
        block(50, 30);
    });
    // The widest child sets the width, and the height is 20 + 4 + 30. The 50 wide child then has
    // 50 to spare: none, half or all of it goes before the child.
    EXPECT_EQ(at({0}).rect, Rect2(0, 0, 100, 54));
    EXPECT_EQ(at({0, 1}).rect, Rect2(0, 24, 50, 30));
    EXPECT_EQ(at({1, 1}).rect, Rect2(25, 24, 50, 30));
    EXPECT_EQ(at({2, 1}).rect, Rect2(50, 24, 50, 30));
    // Across, the spacing is 6: 100 + 6 + 50 = 156.
    EXPECT_EQ(at({3}).rect, Rect2(0, 0, 156, 30));
    EXPECT_EQ(at({3, 0}).rect, Rect2(0, 10, 100, 20));
}

TEST_F(Layout, ABoxSharesWhatFixedAndPercentChildrenLeave) {
    show([&] {
        const auto column = gui_begin_vbox(ctx);
        column->set_size(200, 300);
        block(10, 20);
        block(gui_fraction(0.25f), gui_fraction(0.5f));
        block(gui_fill, gui_fill);
        block(10, gui_fill);
    });
    // Three gaps of 4 come off first, so half of 300 - 12 is 144. The fixed 20 and this leave 288
    // - 164 = 124, or 62 for each child that fills. Across there are no gaps: a quarter of 200 is
    // 50.
    EXPECT_EQ(at({0, 1}).rect, Rect2(0, 24, 50, 144));
    EXPECT_EQ(at({0, 2}).rect, Rect2(0, 172, 200, 62));
    EXPECT_EQ(at({0, 3}).rect, Rect2(0, 238, 10, 62));
}

TEST_F(Layout, AFittingNodeGrowsAsItsChildrenDo) {
    // A child that fills makes the row fill. Fractions add up: 0.25 and 0.5 give 600 of the 800.
    // Where pixels and a fraction meet, the later child decides, so half and then 30 gives 30,
    // while 30 and then half gives 400.
    const struct {
        GuiSize first, second;
        float width;
    } cases[] = {{gui_fill, 30, 800},
                 {gui_fraction(0.5f), 30, 30},
                 {30, gui_fraction(0.5f), 400},
                 {gui_fraction(0.25f), gui_fraction(0.5f), 600}};
    for (const auto& example : cases) {
        show([&] {
            const auto row = gui_begin_hbox(ctx, CrossAlign::Start, 0);
            block(example.first, 10);
            block(example.second, 10);
        });
        EXPECT_EQ(at({0}).rect.size, Vector2(example.width, 10));
    }
}

TEST_F(Layout, WidestChildrenMatchTheLargestSibling) {
    show([&] {
        const auto row = gui_begin_hbox(ctx, CrossAlign::Start, 0);
        for (const float width : {30, 70}) {
            gui_list_button(ctx, "item", {.size = Vector2(width, 10), .match_widest = true});
        }
        block(20, 10);
    });
    // The wider button comes to 78, 8 more than its own 70, and the first takes that width too.
    // The plain block keeps its 20, so the row is 78 + 78 + 20.
    EXPECT_EQ(at({0, 0}).rect.size.x, 78);
    EXPECT_EQ(at({0, 2}).rect.size.x, 20);
    EXPECT_EQ(at({0}).rect.size.x, 176);
}

TEST_F(Layout, MarginsAlignTheFirstChildOnly) {
    // The margins are left 1, top 2, right 3, bottom 4. Right is 100 - 3 - 20 = 77 and bottom 100
    // - 4 - 10 = 86. The centre is that of the space between the margins: 1 + (96 - 20) / 2 = 39
    // and 2 + (94 - 10) / 2 = 44.
    const std::pair<Align, Vector2> cases[] = {{Align::TopLeft, {1, 2}},  {Align::Top, {39, 2}},
                                               {Align::Right, {77, 44}},  {Align::BottomLeft, {1, 86}},
                                               {Align::Center, {39, 44}}, {Align::BottomRight, {77, 86}}};
    for (const auto& example : cases) {
        show([&] {
            const auto margin = gui_begin_margin(ctx, {1, 2, 3, 4}, example.first);
            margin->set_size(100, 100);
            block(20, 10);
            block(5, 5);
        });
        EXPECT_EQ(at({0, 0}).rect, Rect2(example.second, Vector2(20, 10)));
        EXPECT_EQ(at({0, 1}).rect, Rect2(0, 0, 5, 5));
    }
}

TEST_F(Layout, AnAspectIsKeptInsideTheParent) {
    show([&] {
        // Aspect is width over height: 2 takes the full width and half the height, 0.5 the
        // reverse, and the margin centres what is left over.
        for (const float aspect : {2.0f, 0.5f}) {
            const auto margin = gui_begin_margin(ctx, 0, Align::Center);
            margin->set_size(100, 100);
            gui_make_node(ctx).aspect = aspect;
        }
        const auto overlay = gui_begin_node(ctx);
        overlay->set_size(100, 100);
        gui_make_node(ctx).aspect = 2;
    });
    EXPECT_EQ(at({0, 0}).rect, Rect2(0, 25, 100, 50));
    EXPECT_EQ(at({1, 0}).rect, Rect2(25, 0, 50, 100));
    EXPECT_EQ(at({2, 0}).rect, Rect2(0, 0, 100, 50));
}

TEST_F(Layout, AnOverlayThatFitsHasNoSizeAndHidesItsChildrenFromThePointer) {
    show([&] {
        const auto overlay = gui_begin_node(ctx);
        gui_interact_named(ctx, block(20, 20), "inside");
    });
    EXPECT_EQ(at({0}).rect.size, Vector2(0, 0));
    // A hit has to be inside the parent as well, and this one has no area. An overlay that should
    // take the pointer needs a size, as the popup below gets from fill_parent.
    EXPECT_EQ(gui_hit_clickable(ctx.root, Vector2(5, 5)), nullptr);
}

TEST_F(Layout, APopupIsPulledInsideOnlyWhereItFits) {
    show([&] {
        const auto popup = gui_begin_node(ctx);
        popup->fill_parent().layout = GuiPopup{{700, 50}};
        block(200, 900);
    });
    // Across, 700 + 200 passes the edge, so it moves to 800 - 200 = 600. A height of 900 can't fit
    // into 600, so y stays at 50.
    EXPECT_EQ(at({0, 0}).rect.position, Vector2(600, 50));
}

} // namespace
} // namespace wh
