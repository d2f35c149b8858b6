// A host for the toolkit: it builds `screen` for each event, and again for as long as a build asks for it.
#pragma once

#include "gui/gui.hpp"
#include "support/engine.hpp"

#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/system_font.hpp>

#include <gmock/gmock.h>

#include <functional>

namespace wh {

using namespace godot;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class GuiTest : public testing::Test {
protected:
    // Expected rects throughout the tests are worked out from these values. Two rows of 20 and 30
    // in a column, for instance, are 20 + 4 + 30 = 54 high.
    GuiTest() {
        ctx.font = Ref<Font>(memnew(SystemFont));
        ctx.font_size = 16;
        ctx.padding = 8;
        ctx.spacing_v = 4;
        ctx.spacing_h = 6;
    }

    void build_once() {
        // Cleared first, so that afterwards the flag tells whether this very build asked for
        // another.
        ctx.rebuild = false;
        gui_begin_frame(ctx, window_size);
        screen();
        gui_end_frame(ctx);
    }

    void send(const GuiInput& input = {}) {
        constexpr int patience = 10;
        ctx.input = input;
        int builds = 0;
        do {
            // At most ten builds run. The assertion below returns from `send` alone, so a test
            // whose builds don't settle is marked as failed but still goes on.
            build_once();
        } while (ctx.rebuild && ++builds < patience);
        ASSERT_FALSE(ctx.rebuild) << "the builds don't settle";
    }

    void show(std::function<void()> build) {
        // The function stays in `screen` for later events, so what it captures by reference has to
        // live until the last `send`.
        screen = std::move(build);
        send();
    }

    void move_to(float x, float y) {
        ctx.mouse = Vector2(x, y);
        send({.type = GuiInputType::Motion});
    }
    void press(MouseButton button = MOUSE_BUTTON_LEFT) {
        send({.type = GuiInputType::Press, .button = button, .factor = 1});
    }
    void release(MouseButton button = MOUSE_BUTTON_LEFT) {
        send({.type = GuiInputType::Release, .button = button});
    }
    void press_at(float x, float y, MouseButton button = MOUSE_BUTTON_LEFT) {
        move_to(x, y);
        press(button);
    }
    // Three events, each with one build or more; counts kept by a build cover them all.
    void click_at(float x, float y, MouseButton button = MOUSE_BUTTON_LEFT) {
        press_at(x, y, button);
        release(button);
    }

    GuiNode& block(GuiSize width, GuiSize height) { return gui_make_node(ctx).set_size(width, height); }

    /// The node that a path of child indices leads to from the root.
    GuiNode& at(std::initializer_list<int> path) const {
        // {1, 0} is the first child of the root's second child, and an empty path is the root
        // itself. There is no check for a missing node, so the path has to exist in the latest
        // build.
        GuiNode* node = ctx.root;
        for (int index : path) {
            for (node = node->first_child; index > 0; --index) {
                node = node->next;
            }
        }
        return *node;
    }

    /// 48 pixels square.
    Ref<Texture2D> icon() const {
        engine.write_file("project/icon.svg",
                          R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48"/>)");
        return ResourceLoader::get_singleton()->load("res://icon.svg");
    }

    // Declared before the context, and so destroyed after it: the context holds a font that
    // belongs to the engine.
    test::TestEngine engine;
    GuiContext ctx;
    Vector2 window_size{800, 600};
    std::function<void()> screen;
};

} // namespace wh
