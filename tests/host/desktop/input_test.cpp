// The pointer, the keys and the window itself, as the scene hears of them.

#include "desktop.hpp"

#include <QPointingDevice>
#include <QWheelEvent>

using namespace godot;

namespace {

using Input = DesktopTest;

// X numbers the right button 3 and the middle one 2, while the scene hears 2 for the right one.
// Wheel steps are buttons as well, each a press and a release. The End key marks the end of the
// input, so an event too many would show up in the list before it.
TEST_F(Input, BringsButtonsAndTheWheelWithTheirModifiers) {
    xdotool("mousemove 50 60 mousedown 3 mousemove 500 70 mouseup 3 mousemove 20 30 click 4 click 7 "
            "keydown alt click 5 keyup alt key End");
    EXPECT_EQ(heard_until("End"), (Lines{"press 2 (50, 60)", "release 2 (500, 70)", "press 4 (20, 30)",
                                         "release 4 (20, 30)", "press 7 (20, 30)", "release 7 (20, 30)",
                                         "Alt press 5 (20, 30)", "Alt release 5 (20, 30)", "End"}));

    // With a minute allowed between clicks, even a very slow machine makes a double click of these
    // two. Qt reports the second press as a double click in place of a press, not in addition to
    // one.
    QApplication::setDoubleClickInterval(60'000);
    xdotool("mousemove 90 90 click 1 click 1 key End");
    EXPECT_EQ(heard_until("End"), (Lines{"press 1 (90, 90)", "release 1 (90, 90)", "double 1 (90, 90)",
                                         "release 1 (90, 90)", "End"}));
}

TEST_F(Input, BringsKeysOnceAndMarksTheirRepeats) {
    xdotool("key ctrl+shift+z Tab shift+Tab Delete Return KP_Enter KP_Add Next F12 Escape space End");
    Lines expected;
    // The expected words come from key_to_text() itself, so this checks which key arrives and not
    // how it is spelt. Next is X's name for Page Down.
    for (const int64_t key : std::initializer_list<int64_t>{
             int64_t{KEY_Z} | KEY_MASK_CTRL | KEY_MASK_SHIFT, KEY_TAB, int64_t{KEY_TAB} | KEY_MASK_SHIFT,
             KEY_DELETE, KEY_ENTER, KEY_KP_ENTER, KEY_KP_ADD, KEY_PAGEDOWN, KEY_F12, KEY_ESCAPE, KEY_SPACE,
             KEY_END}) {
        expected.push_back(host::to_utf8(host::key_to_text(static_cast<Key>(key))));
    }
    EXPECT_EQ(heard_until("End"), expected);

    // No keyup follows, so the X server itself repeats the key. Contains("Up") compares whole
    // entries: "Up again" doesn't count, and only the first press may come unmarked.
    xdotool("keydown Up");
    const Lines held = heard_until("Up again");
    EXPECT_THAT(held, testing::Contains("Up").Times(1));
    EXPECT_THAT(held, testing::Contains("Up again"));
}

// The X server has no touchpad, so these events are made up.
TEST_F(Input, BringsFineWheelStepsPansAndPinches) {
    const QPointF at(5, 5);
    // A wheel notch is 120 units of angle, so 30 make a quarter step, x0.25. The second event has
    // a scroll phase, as fingers do, and becomes a pan with its signs turned. The pinch adds its
    // value to one: 1 - 0.25 = 0.75.
    QWheelEvent fine(at, at, {0, 9}, {0, 30}, {}, {}, Qt::NoScrollPhase, false);
    QWheelEvent fingers(at, at, {40, -20}, {80, -40}, {}, {}, Qt::ScrollUpdate, false);
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at, at,
                              -0.25, {});
    for (QEvent* event : std::initializer_list<QEvent*>{&fine, &fingers, &pinch}) {
        // sendEvent() returns after the event was handled, so `heard` can be read without waiting.
        QApplication::sendEvent(window, event);
    }
    EXPECT_EQ(listener->heard,
              (Lines{"press 4 (5, 5) x0.25", "release 4 (5, 5) x0.25", "pan (-2, 1)", "magnify 0.75"}));
}

// The window that takes the focus opens away from the pointer, and the button is still held. The
// scene must get its release anyway, or the drag would never end.
TEST_F(Input, EndsADragOnceWhenTheWindowLosesTheFocus) {
    xdotool("mousemove 50 60 mousedown 1");
    heard_until("press 1 (50, 60)");
    QWidget other;
    other.setGeometry(600, 0, 50, 50);
    other.show();
    other.activateWindow();
    EXPECT_EQ(heard_until("release 1 (50, 60)"), Lines{"release 1 (50, 60)"});

    // The real release comes late and must not be heard again. The middle click, 2 to X and 3 to
    // the scene, shows that all before it has been handled.
    xdotool("mouseup 1 click 2");
    EXPECT_EQ(heard_until("release 3 (50, 60)"), (Lines{"press 3 (50, 60)", "release 3 (50, 60)"}));
}

TEST_F(Input, FollowsTheWindowAsItMovesResizesAndCloses) {
    Window& root = runtime->root();
    xdotool("getwindowfocus windowmove 30 40 windowsize 500 350");
    EXPECT_TRUE(eventually([&] { return listener->get_size() == Vector2(500, 350); }));
    EXPECT_TRUE(eventually([&] { return root.get_position() == Vector2i(30, 40); }));

    root.set_position({100, 200});
    // The server has to have moved the window before xdotool points at the screen: (110, 220) less
    // the window's (100, 200) is (10, 20).
    QApplication::sync();
    xdotool("mousemove 110 220 click 1");
    EXPECT_THAT(heard_until("release 1 (10, 20)"), testing::Contains("press 1 (10, 20)"));

    EXPECT_FALSE(runtime->exit_code());
    window->close();
    EXPECT_EQ(runtime->exit_code(), 0);
}

} // namespace
