/*
 * Right-clicks an owner that fills the window and checks where its context menu opens, which
 * presses close it and when it stays unseen. The fixture's build reads `mode` and `owner_name`
 * anew each time and adds up the presses, so a test changes these members between events and then
 * reads the counts and the tree. The menu shows up in the tree as the root's second child, after
 * the owner.
 */
#include "gui_test.hpp"

namespace wh {
namespace {

// An owner that covers the window, with a menu of one item of 50 by 20.
class Menu : public GuiTest {
protected:
    Menu() {
        show([this] {
            GuiNode& owner = block(gui_fill, gui_fill);
            // This call gives the owner its id, and has to come before gui_context_menu, which
            // ties the menu to that id.
            owner_presses += gui_interact_named(ctx, owner, owner_name).pressed();
            if (const auto menu = gui_context_menu(ctx, owner, mode)) {
                item_presses += gui_interact_named(ctx, block(50, 20), "item").pressed();
            }
        });
    }

    void open_at(float x, float y) { click_at(x, y, MOUSE_BUTTON_RIGHT); }
    bool is_shown() const { return at({0}).next != nullptr; }

    GuiMenuMode mode = GuiMenuMode::CloseOnPress;
    std::string owner_name = "owner";
    int owner_presses = 0;
    int item_presses = 0;
};

TEST_F(Menu, OpensAtThePointerAndStaysInsideTheWindow) {
    EXPECT_FALSE(is_shown());
    open_at(100, 50);
    ASSERT_TRUE(is_shown());
    EXPECT_EQ(at({1, 0}).rect, Rect2(100, 50, 66, 36));
    open_at(790, 590);
    ASSERT_TRUE(is_shown());
    // Padding of 8 on each side makes the panel 66 by 36, so the corner goes back to 800 - 66 =
    // 734 and 600 - 36 = 564.
    EXPECT_EQ(at({1, 0}).rect, Rect2(734, 564, 66, 36));
}

TEST_F(Menu, ClosesOnAnyPressButOneOnAnItemThatKeepsItOpen) {
    // The presses are at y = 65. The panel covers x from 100 to 166 and its item from 108 to 158,
    // so 102 hits just the padding and 400 the owner.
    const struct {
        const char* where;
        GuiMenuMode mode;
        float x;
        MouseButton button;
        int item_presses, owner_presses;
        bool stays;
    } cases[] = {
        {"item", GuiMenuMode::CloseOnPress, 120, MOUSE_BUTTON_LEFT, 1, 0, false},
        {"item that keeps it open", GuiMenuMode::KeepOpen, 120, MOUSE_BUTTON_LEFT, 1, 0, true},
        {"panel", GuiMenuMode::KeepOpen, 102, MOUSE_BUTTON_LEFT, 0, 0, false},
        {"window", GuiMenuMode::KeepOpen, 400, MOUSE_BUTTON_LEFT, 0, 1, false},
        {"wheel", GuiMenuMode::KeepOpen, 400, MOUSE_BUTTON_WHEEL_UP, 0, 0, false},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.where);
        mode = example.mode;
        item_presses = owner_presses = 0;
        open_at(100, 50);
        click_at(example.x, 65, example.button);
        EXPECT_EQ(item_presses, example.item_presses);
        EXPECT_EQ(owner_presses, example.owner_presses);
        EXPECT_EQ(is_shown(), example.stays);
        // An item that keeps the menu open leaves it up, and the next case has to start without
        // one.
        gui_close_context_menu(ctx);
        send();
        EXPECT_FALSE(is_shown());
    }
}

TEST_F(Menu, WaitsForAnOwnerThatIsNotBuilt) {
    open_at(100, 50);
    // Another name means another id. The context still remembers the menu, which returns with the
    // old id.
    owner_name = "another";
    send();
    EXPECT_FALSE(is_shown());
    owner_name = "owner";
    send();
    EXPECT_TRUE(is_shown());
}

TEST_F(Menu, IsNotShownForANodeWithoutAnId) {
    show([&] { EXPECT_FALSE(gui_context_menu(ctx, gui_label(ctx, "plain"))); });
}

} // namespace
} // namespace wh
