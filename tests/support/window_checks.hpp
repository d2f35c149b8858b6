// A check of the picture that the whole window leaves on the canvas between frames, against the one that a
// build and a draw from scratch give. Link the target `test_editor`.
#pragma once

#include "support/editor.hpp"
#include "support/stage_checks.hpp"

#include <gtest/gtest.h>

namespace wh::test {

/// The window redraws whenever what it shows has changed: the canvas as the last frames left it holds what a
/// build and a draw of the song, the view and the theme as they are now hold.
inline void expect_fresh_window_picture(Editor& editor) {
    const std::vector<host::Vertex> kept = editor.drawn_vertices();
    const std::vector<std::string> kept_texts = editor.drawn_texts();
    // With no input pending, a build only builds.
    Editor::window().run_gui_frame();
    Editor::window().queue_redraw();
    editor.frames();
    const std::vector<host::Vertex> fresh = editor.drawn_vertices();
    EXPECT_EQ(kept_texts, editor.drawn_texts()) << "the window shows stale texts";
    ASSERT_EQ(kept.size(), fresh.size()) << "the window's picture has another number of triangles";
    for (size_t index = 0; index < kept.size(); ++index) {
        ASSERT_TRUE(kept[index].position == fresh[index].position && kept[index].color == fresh[index].color)
            << "the window's picture is stale at corner " << index << " of " << kept.size() << ", at ("
            << kept[index].position.x << ", " << kept[index].position.y << ")";
    }
}

/// `expect_fresh_hover` of the window's stage.
inline void expect_fresh_hover(const Editor&) {
    if (const std::optional<godot::Rect2> rect = Editor::window().stage_rect()) {
        expect_fresh_hover(Editor::window().stage_state(), Editor::window(), *rect);
    }
}

} // namespace wh::test
