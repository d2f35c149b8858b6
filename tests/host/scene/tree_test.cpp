/*
 * Runs small trees of Spy nodes in the test engine and compares the journal with the order of
 * callbacks expected from Godot. Tests advance time by whole frames and then take the journal,
 * which empties it, so each check sees what happened since the last one. Other tests cover node
 * lookup, timers, deferred deletion, redrawing and the placing of controls by anchors.
 */
#include "spy.hpp"

#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/scene_tree_timer.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

using namespace godot;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class Tree : public SceneTest {
protected:
    /// P with the children A and B, outside the tree.
    static Spy* family() {
        // The first pass makes P the parent and later ones add to it. The names are set before the
        // family enters a tree, so the entry lines carry them.
        Spy* parent = nullptr;
        for (const char* name : {"P", "A", "B"}) {
            Spy* node = memnew(Spy);
            node->set_name(name);
            node->notes_life = true;
            parent ? parent->add_child(node) : void(parent = node);
        }
        return parent;
    }
};

TEST_F(Tree, CallsBackInTheEnginesOrderFromEntryToShutDown) {
    engine.root().add_child(family());
    // Entering runs from the parent down, while a parent is ready only after its children.
    EXPECT_THAT(noted(), ElementsAre("P enter", "A enter", "B enter", "A ready", "B ready", "P ready"));
    engine.frames();
    EXPECT_THAT(noted(), ElementsAre("P draw", "A draw", "B draw", "P process", "A process", "B process"));
    // The fixture stops the engine again at the end, so a second stop must do no harm.
    engine.stop();
    EXPECT_THAT(noted(), ElementsAre("B exit", "A exit", "P exit", "B freed", "A freed", "P freed"));
}

TEST_F(Tree, FreesAQueuedNodeOnceAtTheEndOfTheFrame) {
    Spy* parent = spy("P");
    Spy* child = spy("A", {}, parent);
    // The parent is queued twice and the child both by itself and through its parent, yet each may
    // be freed just once.
    parent->queue_free();
    child->queue_free();
    parent->queue_free();
    EXPECT_TRUE(parent->is_queued_for_deletion());
    EXPECT_THAT(noted(), IsEmpty());
    engine.frames();
    EXPECT_THAT(noted(), ElementsAre("A freed", "P freed"));
    EXPECT_EQ(engine.root().get_child_count(), 0);
}

TEST_F(Tree, RedrawsOnceAndOnlyWhenAsked) {
    Spy* node = spy("A");
    // Lets the first drawing of the new node pass before the baseline is taken and noting begins.
    engine.frames();
    const int64_t redraws = engine.shown().redraws;
    // Without this, the journal would fill with "process" lines.
    node->set_process(false);
    node->notes_life = true;
    engine.frames(3);
    EXPECT_EQ(engine.shown().redraws, redraws);
    // Two requests before a frame merge into one draw.
    node->queue_redraw();
    node->queue_redraw();
    engine.frames(3);
    EXPECT_THAT(noted(), ElementsAre("A draw"));
    EXPECT_EQ(engine.shown().redraws, redraws + 1);
}

TEST_F(Tree, FindsNodesByPathAndName) {
    engine.root().add_child(family());
    Node* a = engine.find("A");
    EXPECT_EQ(a->get_node<Spy>("../B"), engine.find("B"));
    EXPECT_EQ(a->get_node_or_null("/root/P"), a->get_parent());
    // By default find_child looks only at nodes that have an owner, and memnew gives them none.
    EXPECT_EQ(engine.root().find_child("A"), nullptr) << "it has no owner";
    // Now the owner does not matter, but the search stops at direct children and A is a grandchild
    // of the root.
    EXPECT_EQ(engine.root().find_child("A", false, false), nullptr);
    EXPECT_EQ(a->get_node<Node>("../C"), nullptr);
    // The single message comes from get_node. The two failed find_child calls logged nothing.
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("../C")));
}

TEST_F(Tree, FiresATimerOnceWhenItsTimeIsUp) {
    Spy* listener = spy("A");
    // The signal carries no argument, so bind supplies the text for note.
    listener->get_tree()->create_timer(1.0)->connect("timeout",
                                                     callable_mp(listener, &Spy::note).bind("timeout"));
    // One second takes 60 frames here, so after 59 the timer is still waiting.
    engine.frames(59);
    EXPECT_THAT(noted(), IsEmpty());
    engine.frames(1);
    EXPECT_THAT(noted(), ElementsAre("A timeout"));
    // Long enough for a repeating timer to fire again.
    engine.frames(70);
    EXPECT_THAT(noted(), IsEmpty());
}

TEST_F(Tree, PlacesControlsByTheirAnchorsWhenTheWindowIsResized) {
    Spy* fill = spy("Fill", {});
    fill->set_anchors_preset(Control::PRESET_FULL_RECT, true);
    Spy* corner = spy("Corner", {}, fill);
    corner->set_anchors_preset(Control::PRESET_TOP_RIGHT, true);
    corner->set_h_grow_direction(Control::GROW_DIRECTION_BEGIN);
    corner->set_custom_minimum_size({40, 20});
    // Connected after the minimum size is set, so that change is not noted.
    fill->connect("resized", callable_mp(fill, &Spy::note).bind("resized"));
    corner->connect("resized", callable_mp(corner, &Spy::note).bind("resized"));

    engine.runtime().window_resized({800, 600});
    EXPECT_TRUE(fill->get_rect() == Rect2(0, 0, 800, 600));
    // The right edge sits at 800 and the control grows to the left by its minimum width, so x is
    // 800 - 40 = 760. It moves but keeps its size, which is why Corner notes nothing.
    EXPECT_TRUE(corner->get_rect() == Rect2(760, 0, 40, 20));
    EXPECT_THAT(noted(), ElementsAre("Fill resized"));
}

} // namespace
