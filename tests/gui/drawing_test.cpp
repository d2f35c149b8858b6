/*
 * Builds small trees, draws them through a DrawBatch into the test engine's canvas and checks the
 * vertices, texts and images that come out. `draw` first lets the builds settle, so that the nodes
 * have their rects, then begins a pass and walks the tree, parents before children. Tests of the
 * batch or of a single text line skip the tree and call the drawing functions directly. In each
 * case a new pass replaces what the pass before it drew.
 */
#include "gui/draw_node.hpp"
#include "gui/text_line.hpp"
#include "gui_test.hpp"

namespace wh {
namespace {

class Drawing : public GuiTest {
protected:
    // Each child is drawn under its parent's canvas item, which is how a clip or transform set on
    // one node reaches the whole subtree.
    void draw_tree(const GuiNode& node, const RID& parent) {
        const RID item = gui_draw_node(node, batch, parent);
        for (const GuiNode* child = node.first_child; child; child = child->next) {
            draw_tree(*child, item);
        }
    }

    void draw(std::function<void()> build) {
        show(std::move(build));
        gui_batch_begin_pass(batch);
        draw_tree(*ctx.root, engine.canvas().root());
    }

    // The bounds of what is drawn in the colour, rounded to half pixels.
    Rect2 bounds_of(Color color) const {
        Vector2 start(1e6f, 1e6f);
        Vector2 end = -start;
        for (const host::Vertex& vertex : engine.drawn_vertices()) {
            for (const GuiAxis axis : {GUI_X, GUI_Y}) {
                // The match is exact, so the faded outer rim of a shape doesn't count, and an edge
                // reads half a pixel inside its box.
                if (vertex.color == color) {
                    start[axis] = std::min(start[axis], std::round(2 * vertex.position[axis]) / 2);
                    end[axis] = std::max(end[axis], std::round(2 * vertex.position[axis]) / 2);
                }
            }
        }
        return {start, end - start};
    }

    DrawBatch batch;
};

TEST_F(Drawing, ThePoolIsReusedAndFreedWithItsBatch) {
    // Counted before the pool exists, so that the last check shows its destructor giving back each
    // item it made.
    const size_t others = engine.canvas().item_count();
    {
        DrawBatch pool;
        // The second number is the highest need so far: after a pass of 12, a pass of 5 keeps 12
        // items but draws with 5.
        for (const auto& [needed, pooled] : {std::pair(10, 10), {12, 12}, {5, 12}, {3, 12}}) {
            gui_batch_begin_pass(pool);
            for (int i = 0; i < needed; ++i) {
                gui_draw_quad(pool, Rect2(i, 0, 1, 1), gui_white);
                gui_batch_flush(pool, gui_canvas_item_acquire(pool, engine.canvas().root()));
            }
            EXPECT_EQ(engine.canvas().item_count(), others + pooled);
            ASSERT_THAT(engine.drawn_vertices(), SizeIs(6 * needed));
            // A quad's six indices end on its first corner, the top left one, so the last x is
            // that of the last quad, needed - 1.
            EXPECT_EQ(engine.drawn_vertices().back().position.x, needed - 1);
        }
    }
    EXPECT_EQ(engine.canvas().item_count(), others);
}

TEST_F(Drawing, AFillLiesInsideItsBorder) {
    draw([&] {
        block(100, 30).set_box({.fill = gui_white, .radius = 8, .border_width = 1, .border = gui_black});
    });
    // The border's outer edge is at 0.5 and the fill starts one border width further in, at 1.5.
    // That takes 2 off the size on both axes: 99 by 29 becomes 97 by 27.
    EXPECT_EQ(bounds_of(gui_black), Rect2(0.5f, 0.5f, 99, 29));
    EXPECT_EQ(bounds_of(gui_white), Rect2(1.5f, 1.5f, 97, 27));
    const std::vector<host::Vertex> vertices = engine.drawn_vertices();
    // The first white corner drawn is 6 below the fill's own top at y = 1, less than the box's
    // radius of 8, since the fill is rounded more tightly than its border.
    EXPECT_NEAR(std::ranges::find(vertices, gui_white, &host::Vertex::color)->position.y, 1 + 6, 1e-4f);
}

TEST_F(Drawing, ABoxTooSmallForItsCornersMayBeSkipped) {
    // Two corners of radius 20 need 40 pixels, so one pixel less on either axis is enough to skip
    // the box.
    for (const auto& [size, drawn] :
         {std::pair(Vector2(40, 40), true), {{39, 40}, false}, {{40, 39}, false}}) {
        const Vector2 box = size;
        draw([&] { block(box.x, box.y).set_box({.fill = gui_white, .radius = 20, .skip_if_small = true}); });
        EXPECT_EQ(engine.drawn_vertices().empty(), !drawn);
    }
}

TEST_F(Drawing, TextsSitOnTheirBaselineAndMissingResourcesDrawNothing) {
    const Ref<Texture2D> texture = icon();
    draw([&] {
        const auto column = gui_begin_vbox(ctx);
        gui_texture_rect(ctx, texture);
        gui_label(ctx, "C♯");
        gui_texture_rect(ctx, {}, {.size = Vector2(30, 30)});
        // Holds to the end of the build. Outside it ctx.font is the real font again, which the
        // ascent below relies on.
        const GuiOverride no_font(ctx.font, {});
        gui_label(ctx, "unseen");
    });
    ASSERT_THAT(engine.drawn_texts(), ElementsAre("C♯"));
    // The icon's node is 48 high and the column's spacing 4, so the label's top is at 52 and its
    // baseline one ascent lower.
    EXPECT_EQ(engine.drawn<host::DrawText>()[0].position, Vector2(0, 52 + ctx.font->get_ascent(16)));
    ASSERT_THAT(engine.drawn<host::DrawImage>(), SizeIs(1));
    // The padding of 8 is taken from the icon's own 48 pixels, which leaves 32.
    EXPECT_EQ(engine.drawn<host::DrawImage>()[0].rect, Rect2(8, 8, 32, 32));
}

TEST_F(Drawing, ALabelLiesWhereItWasMeasuredWhicheverPairsTheFontKerns) {
    const GuiNode* label = nullptr;
    draw([&] { label = &gui_label(ctx, "Player/Toggle Play"); });
    ASSERT_THAT(engine.drawn_texts(), ElementsAre("Player/Toggle Play"));
    // Letters are drawn one command each, though drawn_texts gives the line as one string. So this
    // is the final y, and its start plus its width is where the line ends.
    const host::DrawText last = engine.drawn<host::DrawText>().back();
    const float end = last.position.x + ctx.font->get_char_size(U'y', ctx.font_size).x;
    EXPECT_NEAR(end, label->rect.get_end().x, 1);
}

TEST_F(Drawing, ALineIsCutToItsBoxAndSetInItAtTheWidthItWasMeasured) {
    const Font& font = *ctx.font.ptr();
    const float letter = font.get_char_size(U'a', ctx.font_size).x;
    struct Case {
        GuiTextBox box;
        const char* shown;
        float first_x; ///< from the box's start
    };
    // With letters of equal width, five in a box of nine leave four over: two before a centred
    // text, four before one set right. A box of 3.5 letters shows three. Centred, the spare half
    // is split and rounded down to a whole pixel; set right, the end of the text is kept instead
    // of its start.
    const Case cases[] = {
        {{}, "Volta", 0},
        {{.width = 9 * letter, .alignment = HORIZONTAL_ALIGNMENT_CENTER}, "Volta", 2 * letter},
        {{.width = 9 * letter, .alignment = HORIZONTAL_ALIGNMENT_RIGHT}, "Volta", 4 * letter},
        {{.width = 3.5f * letter}, "Vol", 0},
        {{.width = 3.5f * letter, .alignment = HORIZONTAL_ALIGNMENT_CENTER}, "Vol", std::floor(letter / 4)},
        {{.width = 3.5f * letter, .alignment = HORIZONTAL_ALIGNMENT_RIGHT}, "lta", letter / 2},
    };
    EXPECT_EQ(gui_text_width(font, ctx.font_size, "Volta"), 5 * letter);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.shown);
        gui_batch_begin_pass(batch);
        const RID item = gui_canvas_item_acquire(batch, engine.canvas().root());
        gui_draw_text_line(item, font, ctx.font_size, Vector2(10, 20), "Volta", gui_white, test.box);
        ASSERT_THAT(engine.drawn_texts(), ElementsAre(test.shown));
        EXPECT_EQ(engine.drawn<host::DrawText>()[0].position, Vector2(10 + test.first_x, 20));
    }
}

TEST_F(Drawing, ClipsAndTransformsReachTheSubtreeAndLastOnePass) {
    // A white square in the top left corner of a node at (100, 100), which `change` alters.
    const auto draw_square = [&](const std::function<void(GuiNode&)>& change) {
        draw([&] {
            const auto margin = gui_begin_margin(ctx, 100);
            const GuiScope node(ctx, block(40, 40));
            change(*node);
            block(11, 11).set_box({.fill = gui_white});
        });
        return bounds_of(gui_white).position;
    };
    // The square goes from the top left to the top right corner, as in a quarter turn clockwise
    // about the node's middle: 140 - 11 = 129, plus the half pixel of the rim. A value of 0 turns
    // it the other way, to the bottom left.
    EXPECT_EQ(draw_square([&](GuiNode& node) { gui_dial(ctx, node, 1); }), Vector2(129.5f, 100.5f));
    EXPECT_EQ(draw_square([&](GuiNode& node) { gui_dial(ctx, node, 0); }), Vector2(100.5f, 129.5f));
    EXPECT_EQ(draw_square([&](GuiNode& node) {
                  gui_node_transform(ctx, node) = {GuiTransform::PlaceAt, {7, 9}};
              }),
              Vector2(7.5f, 9.5f));
    EXPECT_EQ(draw_square([](GuiNode& node) { node.clip = true; }), Vector2(100.5f, 100.5f));
    EXPECT_EQ(engine.canvas().layers().back().clip, Rect2(100, 100, 40, 40));
    // The pooled items are used again here, so a clip that outlived its pass would show.
    draw_square([](GuiNode&) {});
    EXPECT_FALSE(engine.canvas().layers().back().clip);
}

} // namespace
} // namespace wh
