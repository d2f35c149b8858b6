#include "gui_test.hpp"

#include <numbers>

namespace wh {
namespace {

using Buttons = GuiTest;

TEST_F(Buttons, AreAsLargeAsTheirTextInTheFontOfTheMoment) {
    const auto measure = [&](int size) {
        return Vector2(ctx.font->get_string_size(String::utf8("C♯"), HORIZONTAL_ALIGNMENT_LEFT, -1, size).x,
                       ctx.font->get_height(size));
    };
    show([&] {
        gui_text_button(ctx, "C♯");
        gui_checkbox_button(ctx, "C♯", true);
        const GuiOverride large(ctx.font_size, 32);
        gui_label(ctx, "C♯");
    });
    send();
    EXPECT_EQ(at({0}).rect.size, measure(16) + Vector2(16, 16));
    EXPECT_EQ(at({1}).rect.size.x, measure(16).x + 4 + 16 + 8 + 4);
    EXPECT_EQ(at({1, 0, 0, 0}).rect.size, Vector2(12, 12));
    EXPECT_EQ(at({2}).rect.size, measure(32));
}

TEST_F(Buttons, KeepATextureInShapeInsideTheirPadding) {
    const Ref<Texture2D> texture = icon();
    show([&] { gui_texture_button(ctx, texture, {.size = Vector2(100, 0)}); });
    EXPECT_EQ(at({0}).rect, Rect2(0, 0, 100, 48));
    EXPECT_EQ(at({0, 0}).rect, Rect2(34, 8, 32, 32));
}

TEST_F(Buttons, TakeTheStyleOfTheirState) {
    // The radius tells the styles apart.
    enum Look { Bare, Idle, Hover, Pressed, ListHover, ListSelected };
    ctx.style_button.radius = Idle;
    ctx.style_button_hover.radius = Hover;
    ctx.style_button_pressed.radius = Pressed;
    ctx.style_list_hover.radius = ListHover;
    ctx.style_list_selected.radius = ListSelected;
    const Ref<Texture2D> texture = icon();
    bool selected = false;
    const struct {
        std::function<void()> widget;
        std::vector<float> idle_hovered_held_selected;
    } cases[] = {
        {[&] { gui_text_button(ctx, "a", {.selected = selected}); }, {Idle, Hover, Pressed, Pressed}},
        {[&] { gui_texture_button(ctx, texture, {.selected = selected}); }, {Idle, Hover, Pressed, Pressed}},
        {[&] { gui_texture_rect(ctx, texture, {.selected = selected}); }, {Bare, Bare, Bare, Pressed}},
        {[&] { gui_list_button(ctx, "a", {.selected = selected}); },
         {Bare, ListHover, ListSelected, ListSelected}},
        {[&] { gui_checkbox_button(ctx, "a", selected); }, {Bare, ListHover, ListSelected, Bare}},
    };
    for (const auto& example : cases) {
        std::vector<float> looks;
        const auto look = [&] { looks.push_back(std::get<GuiStyle>(at({0}).content).radius.top_left); };
        selected = false;
        screen = example.widget;
        move_to(500, 500);
        look();
        move_to(5, 5);
        look();
        press();
        look();
        release();
        selected = true;
        move_to(500, 500);
        look();
        EXPECT_EQ(looks, example.idle_hovered_held_selected);
    }
}

TEST_F(Buttons, OutliveTheTextTheyWereGiven) {
    std::string name = "Chorus";
    show([&] { gui_label(ctx, name); });
    name = "Bridge";
    EXPECT_STREQ(std::get<GuiTextContent>(at({0}).content).text, "Chorus");
}

TEST_F(Buttons, ReportEachMissingResourceOnce) {
    ctx.font.unref();
    show([&] {
        gui_text_button(ctx, "a");
        gui_texture_button(ctx, {});
        gui_line_edit(ctx);
    });
    click_at(5, 5);
    EXPECT_THAT(engine.log.errors(), SizeIs(3));
}

class Values : public GuiTest {
protected:
    void keep(const GuiValueChange& change) {
        value = change.value.value_or(value);
        changes += change.value.has_value();
    }

    void show_slider(float track_width) {
        show([this, track_width] {
            const GuiScope track(ctx, block(track_width, 12));
            keep(gui_h_slider(ctx, block(20, gui_fill), value));
        });
    }

    void show_scrollbar(float page, float range) {
        show([this, page, range] {
            const GuiScope track(ctx, block(200, 10));
            keep(gui_h_scrollbar(ctx, block(gui_fit, gui_fill), {value, page, 0, range}));
        });
    }

    float value = 0;
    int changes = 0;
};

TEST_F(Values, ADialTurnsWithTheDistanceFromThePress) {
    value = 0.5f;
    show([&] { keep(gui_dial(ctx, block(30, 30), value)); });
    press_at(10, 10);
    EXPECT_EQ(value, 0.5f);
    move_to(20, 25);
    EXPECT_EQ(value, 0.75f);
    move_to(40, 50);
    EXPECT_EQ(value, 1);
    move_to(-50, 10);
    EXPECT_EQ(value, 0);
    EXPECT_FLOAT_EQ(at({0}).transform->rotation, std::numbers::pi_v<float> / 2);
}

TEST_F(Values, ASliderPutsItsHandleUnderThePointer) {
    value = 0.25f;
    show_slider(200);
    EXPECT_EQ(at({0, 0}).rect, Rect2(45, 0, 20, 12));
    press_at(100, 5);
    EXPECT_EQ(value, 0.5f);
    EXPECT_EQ(at({0, 0}).rect.position.x, 90);
    move_to(5, 300);
    EXPECT_EQ(value, 0);
    move_to(190, 5);
    release();
    move_to(100, 5);
    EXPECT_EQ(value, 1);
}

TEST_F(Values, AScrollbarJumpsOnItsTrackAndKeepsTheGrabbedPoint) {
    show_scrollbar(250, 1000);
    click_at(199, 5);
    EXPECT_EQ(value, 750);
    EXPECT_EQ(at({0, 0}).rect, Rect2(150, 0, 50, 10));
    press_at(155, 5);
    EXPECT_EQ(value, 750);
    move_to(80, 5);
    EXPECT_EQ(value, 375);
}

TEST_F(Values, AVerticalScrollbarCountsFromItsStart) {
    show([&] {
        const GuiScope track(ctx, block(10, 200));
        keep(gui_v_scrollbar(ctx, block(gui_fill, gui_fit), {value, 500, -250, 1000}));
    });
    EXPECT_EQ(at({0, 0}).rect, Rect2(0, 50, 10, 100));
    press_at(5, 2);
    EXPECT_EQ(value, -250);
}

TEST_F(Values, AHandleThatCannotTravelReportsNoChange) {
    const std::function<void()> cases[] = {
        [&] { show_slider(20); },          [&] { show_slider(15); },        [&] { show_scrollbar(100, 100); },
        [&] { show_scrollbar(300, 100); }, [&] { show_scrollbar(100, 0); }, [&] { show_scrollbar(0, 0); }};
    for (const auto& show_case : cases) {
        show_case();
        press_at(10, 5);
        ASSERT_NE(ctx.active, nullptr);
        move_to(12, 5);
        release();
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(std::isfinite(at({0, 0}).rect.position.x + at({0, 0}).rect.size.x));
    }
}

class Split : public GuiTest {
protected:
    /// Two panes with a handle between them, the first `initial` wide until the handle moves.
    void show_split(float initial) {
        show([this, initial] {
            const auto split = gui_h_split(ctx, initial);
            (void)gui_split_pane(ctx);
            gui_h_split_handle(ctx);
            (void)gui_split_pane(ctx);
        });
    }
};

TEST_F(Split, FollowsItsHandleWithinLimits) {
    window_size.x = 600;
    show_split(300);
    EXPECT_EQ(at({0, 2}).rect, Rect2(308, 0, 292, 600));
    press_at(304, 10);
    for (const auto& [x, width] : {std::pair(5, 20), {590, 580}, {150, 150}}) {
        move_to(x, 10);
        EXPECT_EQ(at({0, 0}).rect.size.x, width);
    }
    release();
    move_to(400, 10);
    EXPECT_EQ(at({0, 0}).rect.size.x, 150);
}

TEST_F(Split, TooNarrowForBothLimitsTakesTheUpperOne) {
    window_size.x = 30;
    show_split(2);
    press_at(6, 10);
    move_to(25, 10);
    EXPECT_EQ(at({0, 0}).rect.size.x, 10);
}

class Scroll : public GuiTest {
protected:
    Scroll() {
        show([this] {
            const GuiScope view(ctx, block(100, 300));
            gui_v_scroll(ctx, *view, std::exchange(to_end, false));
            block(100, content_height);
        });
    }

    float after_wheel(MouseButton button, int steps) {
        while (steps-- > 0) {
            press(button);
        }
        return at({0, 0}).rect.position.y;
    }

    float content_height = 1000;
    bool to_end = false;
};

TEST_F(Scroll, FollowsTheWheelOverItWithinItsContent) {
    EXPECT_EQ(after_wheel(MOUSE_BUTTON_WHEEL_DOWN, 3), -90);
    move_to(200, 10);
    EXPECT_EQ(after_wheel(MOUSE_BUTTON_WHEEL_DOWN, 1), -90);
    move_to(10, 10);
    EXPECT_EQ(after_wheel(MOUSE_BUTTON_WHEEL_UP, 4), 0);
    EXPECT_EQ(after_wheel(MOUSE_BUTTON_WHEEL_DOWN, 30), -700);
    content_height = 200;
    EXPECT_EQ(after_wheel(MOUSE_BUTTON_WHEEL_DOWN, 1), 0);
}

TEST_F(Scroll, GoesOnFromTheEndThatItStuckTo) {
    content_height = 500;
    to_end = true;
    send();
    EXPECT_EQ(at({0, 0}).rect.position.y, -200);
    EXPECT_EQ(after_wheel(MOUSE_BUTTON_WHEEL_UP, 1), -170);
}

} // namespace
} // namespace wh
