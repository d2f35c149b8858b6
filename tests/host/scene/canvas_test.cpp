/*
 * Checks what the canvas draws against the tree of items that the tests build through the
 * rendering server. Items carry text labels, so the order of drawing can be read back as a list of
 * words, while positions, clips and vertices are read from the recorded drawing. Everything hangs
 * under one control at x = 100, and that offset is part of the expected positions.
 */
#include "spy.hpp"

#include <godot_cpp/classes/rendering_server.hpp>
#include <godot_cpp/classes/system_font.hpp>

using namespace godot;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

namespace {

class Canvas : public SceneTest {
protected:
    Canvas() {
        font.instantiate();
        engine.frames();
    }

    RID labelled_item(const RID& parent, int32_t draw_index, const char* label) {
        const RID item = server->canvas_item_create();
        server->canvas_item_set_parent(item, parent);
        server->canvas_item_set_draw_index(item, draw_index);
        font->draw_string(item, {}, label);
        return item;
    }

    // The three points stand in a column at `x`, with y = 0, 1 and 2, so a vertex tells which call
    // and which corner it came from. The indices and the number of colours are the caller's, right
    // or wrong.
    void add_triangle(std::initializer_list<int32_t> corners, int color_count, float x) {
        PackedInt32Array indices;
        std::ranges::for_each(corners, [&](int32_t corner) { indices.push_back(corner); });
        PackedVector2Array points;
        for (const float y : {0.0f, 1.0f, 2.0f}) {
            points.push_back({x, y});
        }
        PackedColorArray colors;
        colors.resize(color_count);
        server->canvas_item_add_triangle_array(base, indices, points, colors);
    }

    RenderingServer* server = RenderingServer::get_singleton();
    Spy* control = spy("A", {100, 0, 50, 50});
    // Needs `control`, so it has to stay below it: members are initialised in the order of
    // declaration.
    RID base = control->get_canvas_item();
    Ref<SystemFont> font;
};

TEST_F(Canvas, DrawsParentsFirstAndSiblingsByIndex) {
    const RID late = labelled_item(base, 5, "late");
    // The lowest possible index must still sort before 5, though the difference of the two doesn't
    // fit in 32 bits.
    const RID early = labelled_item(base, INT32_MIN, "early");
    labelled_item(early, 9, "child");
    labelled_item(RID(), 0, "loose");
    // "child" has index 9 but comes before "late" with 5, because an index counts only among
    // siblings. "loose" has no parent and is never drawn.
    EXPECT_THAT(engine.drawn_texts(), ElementsAre("early", "child", "late"));

    server->canvas_item_clear(late);
    // Freeing an item takes its child out of the picture but doesn't free it. An item made
    // afterwards must not pick the child up, and the old id is refused with an error.
    server->free_rid(early);
    labelled_item(base, 0, "new");
    EXPECT_THAT(engine.drawn_texts(), ElementsAre("new")) << "it does not inherit the freed item's child";
    server->canvas_item_clear(early);
    EXPECT_THAT(errors(), SizeIs(1));

    engine.stop();
    // Five items were made and one was freed: "late", "child", "loose" and "new" are left.
    EXPECT_THAT(engine.log.warnings(), ElementsAre(HasSubstr("4 canvas items")));
}

TEST_F(Canvas, NestsTransformsAndClips) {
    const RID outer = labelled_item(base, 0, "outer");
    const RID inner = labelled_item(outer, 0, "inner");
    for (const RID& item : {outer, inner}) {
        server->canvas_item_set_transform(item, Transform2D().translated({10, 0}));
        server->canvas_item_set_custom_rect(item, true, {0, 0, 30, 30});
        server->canvas_item_set_clip(item, true);
    }
    // The control's 100 and 10 from each of the two items.
    EXPECT_EQ(engine.drawn<host::DrawText>().back().position.x, 120);
    // The outer clip runs from 110 to 140 and the inner one from 120 to 150. They share 120 to
    // 140, hence a width of 20.
    EXPECT_TRUE(engine.canvas().layers().back().clip == Rect2(120, 0, 20, 30));

    // The inner item now starts at 100 + 10 + 30 = 140, just where the outer clip ends. Nothing of
    // it is left, so its text isn't drawn at all.
    server->canvas_item_set_transform(inner, Transform2D().translated({30, 0}));
    EXPECT_THAT(engine.drawn_texts(), ElementsAre("outer"));
}

TEST_F(Canvas, KeepsSoundTrianglesAndRefusesTheRest) {
    add_triangle({0, 1, 2}, 3, 1);
    // The next four are refused, each with one error: an index past the last point, a negative
    // index, indices that make no whole triangle, and two colours for three points.
    add_triangle({0, 1, 3}, 3, 2);
    add_triangle({0, 1, -1}, 3, 3);
    add_triangle({0, 1}, 3, 4);
    add_triangle({0, 1, 2}, 2, 5);
    // One colour is enough for all points.
    add_triangle({2, 1, 0}, 1, 6);
    EXPECT_THAT(errors(), SizeIs(4));
    const std::vector<host::Vertex> vertices = engine.drawn_vertices();
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_TRUE(vertices[0].position == Vector2(101, 0));
    // The second triangle kept is the last one added, at x = 6. It begins with corner 2, so its
    // first vertex is (106, 2).
    EXPECT_TRUE(vertices[3].position == Vector2(106, 2));
}

TEST_F(Canvas, AlignsAndCutsTextToItsWidth) {
    const float letter = font->get_string_size("a").x;
    // In a width of six letters, two leave four free: all four go to the left of right-aligned
    // text, and two of them when it is centred.
    font->draw_string(base, {}, "ab", HORIZONTAL_ALIGNMENT_RIGHT, 6 * letter);
    font->draw_string(base, {}, "ab", HORIZONTAL_ALIGNMENT_CENTER, 6 * letter);
    // Only whole letters are kept, so 3.5 letters of room leave three.
    font->draw_string(base, {}, "abcdef", HORIZONTAL_ALIGNMENT_LEFT, 3.5f * letter);
    const std::vector<host::DrawText> texts = engine.drawn<host::DrawText>();
    EXPECT_EQ(texts[0].position.x, 100 + 4 * letter);
    EXPECT_EQ(texts[1].position.x, 100 + 2 * letter);
    EXPECT_EQ(engine.drawn_texts()[2], "abc");
}

TEST_F(Canvas, KernsNoPairWhenMeasuringAndDrawsWhatFollowsAKernedPairAwayFromItsPlace) {
    // As the engine does: "oggle Play" lands over "Player/T", while the text measures as wide as its letters.
    const float letter = font->get_string_size("a").x;
    const String text = "Player/Toggle Play";
    EXPECT_EQ(font->get_string_size(text).x, static_cast<float>(text.length()) * letter);
    font->draw_string(base, {}, text);
    const std::vector<host::DrawText> runs = engine.drawn<host::DrawText>();
    // The text is split between T and o, the kerned pair.
    ASSERT_THAT(engine.drawn_texts(), ElementsAre("Player/T", "oggle Play"));
    EXPECT_EQ(runs[1].position, runs[0].position);

    // One character at a time, each lands where the last one's advance ends.
    float x = 0;
    for (const char32_t character : {U'T', U'o'}) {
        const float advance = font->draw_char(base, {x, 20}, character, 16);
        EXPECT_EQ(advance, font->get_char_size(character, 16).x);
        x += advance;
    }
    const std::vector<host::DrawText> characters = engine.drawn<host::DrawText>();
    // The two runs from above are still on the canvas, so the single characters are at 2 and 3.
    ASSERT_THAT(characters, SizeIs(4));
    EXPECT_EQ(characters[3].text, String("o"));
    EXPECT_EQ(characters[3].position.x - characters[2].position.x, letter);
    EXPECT_EQ(x, 2 * letter);
}

} // namespace
