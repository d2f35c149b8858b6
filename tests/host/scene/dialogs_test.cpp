// The engine's message and question dialogs: when they hide, what they emit, and that the window they lie
// over takes no input meanwhile.
#include "scene/widgets.hpp"
#include "spy.hpp"

#include <godot_cpp/classes/accept_dialog.hpp>
#include <godot_cpp/classes/confirmation_dialog.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

using namespace godot;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Needs a Window, since the cast's result is used unchecked. The dialog is bound as the argument
// because the signals carry none that would tell who emitted them.
void note_visibility(Object* dialog) {
    journal.push_back(Object::cast_to<Window>(dialog)->is_visible() ? "shows" : "hidden");
}

class Dialogs : public SceneTest {
protected:
    /// A question under `listener`, which notes "confirmed" or "canceled" and whether it still showed then.
    ConfirmationDialog* question(Spy* listener) {
        ConfirmationDialog* dialog = engine.add<ConfirmationDialog>(listener);
        // The order of the two connections fixes the order in the journal: first the listener's
        // word, then "shows" or "hidden" as the dialog stood while it emitted. The signals have no
        // arguments, so the name is bound for hear to note.
        for (const char* signal : {"confirmed", "canceled"}) {
            dialog->connect(signal, callable_mp(listener, &Spy::hear).bind(String(signal)));
            dialog->connect(signal, callable_mp_static(&note_visibility).bind(dialog));
        }
        return dialog;
    }
};

TEST_F(Dialogs, StartHiddenAndShowInTheMiddleOfTheWindow) {
    Spy* a = spy("A");
    AcceptDialog* message = engine.add<AcceptDialog>(a);
    EXPECT_FALSE(message->is_visible());
    EXPECT_EQ(message->get_title(), "Alert!");
    EXPECT_EQ(message->get_ok_button_text(), "OK");
    EXPECT_EQ(question(a)->get_title(), "Please Confirm...");

    message->set_text("Can't save");
    message->popup_centered({300, 100});
    ASSERT_TRUE(message->is_visible());
    EXPECT_EQ(message->get_size(), Vector2i(300, 100));
    // With a window of 1152 by 648 this is ((1152 - 300) / 2, (648 - 100) / 2) = (426, 274).
    EXPECT_EQ(message->get_position(), (engine.root().get_size() - Vector2i(300, 100)) / 2);
    EXPECT_EQ(host::shown_dialog(engine.root()), message);
}

TEST_F(Dialogs, HideBeforeOkAndAfterCancelAndTakeOneAnswerEach) {
    Spy* a = spy("A");
    ConfirmationDialog* dialog = question(a);
    // Returns whether the dialog was hidden right after the answer, before a frame ran. The second
    // answer comes after the frames, when the dialog is hidden, and must add nothing to the
    // journal.
    const auto answered_once = [&](bool ok) {
        dialog->popup_centered();
        host::answer_dialog(*dialog, ok);
        const bool hidden_at_once = !dialog->is_visible();
        engine.frames();
        host::answer_dialog(*dialog, ok);
        return hidden_at_once;
    };
    // OK hides first and emits after, so the listener finds the dialog "hidden". Cancel emits
    // while it still shows, and only the frames that follow hide it.
    EXPECT_TRUE(answered_once(true));
    EXPECT_THAT(noted(), ElementsAre("A confirmed", "hidden"));
    EXPECT_FALSE(answered_once(false));
    EXPECT_THAT(noted(), ElementsAre("A canceled", "shows"));
    EXPECT_FALSE(dialog->is_visible());
}

TEST_F(Dialogs, KeepTheKeysAndThePointerFromTheWindowAndAnswerEnterAndEscape) {
    Spy* a = spy("A");
    a->noted_stages = "input gui unhandled";
    a->grab_focus();
    ConfirmationDialog* dialog = question(a);
    dialog->popup_centered();
    engine.click({20, 20});
    engine.key("Ctrl+Z");
    // A holds the focus and lies under the click, yet not even its input stage sees the key.
    EXPECT_THAT(noted(), IsEmpty());
    engine.key("Enter");
    EXPECT_THAT(noted(), ElementsAre("A confirmed", "hidden"));
    dialog->popup_centered();
    engine.key("Escape");
    // Without these frames the cancelled dialog would still show and swallow the Ctrl+Z below.
    // That key then reaches A's gui stage, so A has the focus again.
    engine.frames();
    EXPECT_THAT(noted(), ElementsAre("A canceled", "shows"));
    engine.key("Ctrl+Z");
    EXPECT_THAT(noted(), ElementsAre("A input Ctrl+Z", "A gui Ctrl+Z", "A unhandled Ctrl+Z"));
}

TEST_F(Dialogs, AButtonOfOnesOwnEmitsItsActionAndLeavesTheDialogOnShow) {
    Spy* a = spy("A");
    ConfirmationDialog* dialog = question(a);
    // custom_action carries the button's action, so nothing is bound and hear notes "discard"
    // itself.
    dialog->connect("custom_action", callable_mp(a, &Spy::hear));
    // The second argument picks the side: false puts the button on the left, true on the right.
    dialog->add_button("Discard", false, "discard");
    dialog->add_button("Help", true, "help");
    const std::vector<host::DialogButton> buttons = host::custom_buttons(*dialog);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].text, String("Discard"));
    EXPECT_FALSE(buttons[0].right);
    EXPECT_TRUE(buttons[1].right);

    host::press_custom_button(*dialog, "discard");
    EXPECT_THAT(noted(), IsEmpty()) << "a hidden dialog takes no answer";
    dialog->popup_centered();
    host::press_custom_button(*dialog, "discard");
    engine.frames();
    EXPECT_THAT(noted(), ElementsAre("A discard"));
    EXPECT_TRUE(dialog->is_visible());
    engine.key("Enter");
    EXPECT_THAT(noted(), ElementsAre("A confirmed", "hidden")) << "OK keeps the focus";
}

TEST_F(Dialogs, ShowOnlyOneAtATimeOverAWindow) {
    Spy* a = spy("A");
    AcceptDialog* first = engine.add<AcceptDialog>(a);
    AcceptDialog* second = engine.add<AcceptDialog>(a);
    first->popup_centered();
    second->popup_centered();
    EXPECT_THAT(errors(), ElementsAre(testing::HasSubstr("Transient parent has another exclusive child.")));
    EXPECT_TRUE(second->is_visible()) << "the engine shows it all the same";
    // The first dialog stays the window's exclusive child, so it counts as the shown one although
    // the second is visible too.
    EXPECT_EQ(host::shown_dialog(engine.root()), first);

    // Both must go before the window can take a new exclusive child without an error.
    second->hide();
    first->hide();
    second->popup_centered();
    EXPECT_THAT(errors(), IsEmpty());
    EXPECT_EQ(host::shown_dialog(engine.root()), second);
}

} // namespace
