/*
 * Checks what the context carries from one build to the next: the two trees it keeps, the lookup
 * of nodes by id, the state left by an abandoned build and how ids are made. Nodes are compared by
 * address across builds, which works because the trees take turns in the same storage. A node or
 * text pointer therefore lasts through the following build and no longer.
 */
#include "gui_test.hpp"

namespace wh {
namespace {

using Frame = GuiTest;
using Ids = GuiTest;

TEST_F(Frame, KeepsTheTreeBeforeAndReusesTheOneBeforeThat) {
    int number = 0;
    show([&] { gui_label(ctx, gui_format(ctx, "build %d", ++number)); });
    const GuiNode* first = ctx.root;
    send();
    ASSERT_EQ(ctx.prev_root, first);
    EXPECT_STREQ(std::get<GuiTextContent>(first->first_child->content).text, "build 1");
    EXPECT_STREQ(std::get<GuiTextContent>(at({0}).content).text, "build 2");
    send();
    // The third build is written over the first, so `first` now points to the new root.
    EXPECT_EQ(ctx.root, first);
}

TEST_F(Frame, FindsEachNodeOfTheTreeBeforeAndTheFirstOfTwins) {
    constexpr GuiId count = 1000;
    show([&] {
        // The shift leaves the low 16 bits of each id zero, so a lookup that went by those bits
        // alone would put all 1000 in one place.
        for (GuiId id = 1; id <= count; ++id) {
            const auto outer = gui_begin_node(ctx, id << 16);
            gui_make_node(ctx, id << 16);
        }
    });
    // Just one build has run, so the tree before it has no such node yet.
    EXPECT_EQ(gui_find_prev_node(ctx, 1 << 16), nullptr);
    send();
    for (GuiId id = 1; id <= count; ++id) {
        const GuiNode* found = gui_find_prev_node(ctx, id << 16);
        ASSERT_EQ(found->id, id << 16);
        // The inner twin has the outer one as its parent, so a parent that is the root proves the
        // outer was found.
        ASSERT_EQ(found->parent, ctx.prev_root);
    }
    EXPECT_EQ(gui_find_prev_node(ctx, 7), nullptr);
}

TEST_F(Frame, AnAbandonedBuildUnwindsItsScopesAndIsBuiltAgain) {
    bool deleted = false;
    std::vector<GuiId> ids_at_start;
    show([&] {
        ids_at_start.push_back(gui_make_id(ctx, "probe"));
        const GuiIdScope id(ctx, 7);
        const GuiOverride padding(ctx.padding, 2);
        const auto column = gui_begin_vbox(ctx);
        const GuiWidget owner = gui_text_button(ctx, "Page");
        if (const auto menu = gui_context_menu(ctx, owner.node, GuiMenuMode::KeepOpen)) {
            if (gui_list_button(ctx, "Delete").pressed()) {
                deleted = true;
                gui_abandon_build(ctx);
            }
        }
    });
    click_at(5, 5, MOUSE_BUTTON_RIGHT);
    move_to(20, 20);
    ctx.input = {.type = GuiInputType::Press, .button = MOUSE_BUTTON_LEFT};
    // A single build, as `send` would go on to the rebuild and hide the state that the abandoned
    // one leaves.
    build_once();

    EXPECT_TRUE(deleted && ctx.abandoned && ctx.rebuild);
    EXPECT_EQ(ctx.parent, ctx.root);
    EXPECT_EQ(ctx.padding, 8);
    EXPECT_FALSE(ctx.menu_keep_open);
    EXPECT_TRUE(at({0}).rect.has_area());
    send();
    EXPECT_FALSE(ctx.abandoned);
    // A scope left open would mix its 7 into the next build's first id.
    EXPECT_THAT(ids_at_start, testing::Each(gui_hash("probe")));
}

TEST_F(Ids, ComeFromTheTextTheStackAndTheDepth) {
    show([&] {
        EXPECT_EQ(gui_make_id(ctx, "OK"), 5862241);
        EXPECT_EQ(gui_text_button(ctx, "OK", {.id = 42}).node.id, 42);
        {
            const GuiIdScope id(ctx, 7);
            EXPECT_EQ(gui_text_button(ctx, "OK").node.id, 217963271);
        }
        EXPECT_EQ(gui_text_button(ctx, "OK").node.id, 2089012640);
        {
            const auto other_column = gui_begin_vbox(ctx);
            // The next column yields the same id for the same text: only depth counts, not which
            // column it is. Equal texts in sibling boxes need a GuiIdScope or a named parent to
            // differ.
            EXPECT_EQ(gui_text_button(ctx, "OK").node.id, 217940898);
        }
        const auto column = gui_begin_vbox(ctx);
        EXPECT_EQ(gui_text_button(ctx, "OK").node.id, 217940898);
        column->id = 9;
        const GuiNode& under_named = gui_text_button(ctx, "OK").node;
        EXPECT_NE(under_named.id, 217940898);
        EXPECT_TRUE(gui_id_in_chain(under_named.first_child, 9));
        EXPECT_FALSE(gui_id_in_chain(under_named.first_child, 42));
    });
}

TEST_F(Ids, OfASplitIgnoreTheStack) {
    show([&] {
        // The split's scope ends with this statement, so the second split is a sibling and not a
        // child.
        const GuiId plain = gui_h_split(ctx, 100)->id;
        const GuiIdScope id(ctx, "other");
        EXPECT_EQ(gui_h_split(ctx, 100)->id, plain);
    });
}

} // namespace
} // namespace wh
