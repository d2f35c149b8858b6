/*
 * Runs text fields on real LineEdit controls in the test engine. A build asks for a field, the
 * toolkit keeps a control for it under `host`, and the control's signals come back through
 * FieldHost into the context, which asks for another build or notes what to report in the next
 * one. Tests type into the engine, build again and read `fields`, which holds the fields of the
 * latest build.
 */
#include "gui_test.hpp"

#include <godot_cpp/classes/line_edit.hpp>

namespace wh {
namespace {

// Receives the controls' signals. The methods are reached through the names bound below, as
// strings, so a changed name or argument order shows up at run time and not when compiling.
class FieldHost : public Control {
    GDCLASS(FieldHost, Control)

public:
    GuiContext* ctx = nullptr;

protected:
    static void _bind_methods() {
        ClassDB::bind_method(D_METHOD("_gui_on_line_edit_submit", "text", "id"), &FieldHost::submit);
        ClassDB::bind_method(D_METHOD("_gui_on_line_edit_text_changed", "text", "id"), &FieldHost::change);
        ClassDB::bind_method(D_METHOD("_gui_on_line_edit_editing_toggled", "on", "id"), &FieldHost::toggle);
    }

private:
    void submit(const String&, int64_t id) { gui_line_edit_submitted(*ctx, id); }
    // The text isn't stored here: the next build gets it from the field.
    void change(const String&, int64_t) { ctx->rebuild = true; }
    void toggle(bool on, int64_t id) { gui_line_edit_editing_toggled(*ctx, id, on); }
};

class TextField : public GuiTest {
protected:
    TextField() {
        // The engine has to know the class before it can make an object of it.
        ClassDB::register_class<FieldHost>();
        host = engine.add<FieldHost>();
        host->ctx = &ctx;
        ctx.line_edit_host = host;
        use_scene_of("LineEdit");
        // Assigned without a `send`, so no control exists until a test starts, and it can still
        // change the scene or the number of fields.
        screen = [this] {
            const auto margin = gui_begin_margin(ctx, 10);
            const auto column = gui_begin_vbox(ctx);
            fields.clear();
            for (int i = 0; i < field_count; ++i) {
                fields.push_back(gui_line_edit(ctx));
                fields.back().node.set_size(200, 40);
            }
        };
    }
    // The controls go while the context that their signals reach is still there.
    ~TextField() override { memdelete(host); }

    void use_scene_of(const std::string& type) {
        engine.write_file("project/" + type + ".tscn",
                          "[gd_scene format=3]\n\n[node name=\"Field\" type=\"" + type + "\"]\n");
        ctx.line_edit_scene =
            ResourceLoader::get_singleton()->load(String("res://") + type.c_str() + ".tscn");
    }

    FieldHost* host = nullptr;
    int field_count = 1;
    std::vector<GuiTextField> fields;
};

TEST_F(TextField, KeepsItsControlForAsLongAsEveryFinishedBuildHasIt) {
    send();
    EXPECT_EQ(Object::cast_to<LineEdit>(host->get_child(0))->get_rect(), Rect2(10, 10, 200, 40));
    engine.type("undo");
    EXPECT_TRUE(ctx.rebuild);
    // An abandoned build lacks the field too, but it isn't a finished one and so must not cost the
    // control its text.
    gui_begin_frame(ctx, window_size);
    gui_abandon_build(ctx);
    gui_end_frame(ctx);
    send();
    EXPECT_EQ(fields[0].text, String("undo"));

    field_count = 0;
    build_once();
    EXPECT_FALSE(ctx.rebuild);
    // The control needn't be gone by the end of the build, so the engine runs on before the
    // children are counted.
    engine.frames();
    EXPECT_EQ(host->get_child_count(), 0);

    field_count = 1;
    send();
    engine.type("x");
    send();
    // Not "undox": the field that comes back has a new control, without the old text.
    EXPECT_EQ(fields[0].text, String("x"));
    EXPECT_THAT(engine.log.errors(), IsEmpty());
}

TEST_F(TextField, ReportsEnterAndEscapeInOneBuild) {
    for (const auto& [key, submits] : {std::pair("Enter", true), {"Escape", false}}) {
        field_count = 1;
        send();
        engine.key(key);
        EXPECT_TRUE(ctx.rebuild);
        // One build at a time, since a second would already have cleared the flags checked here.
        build_once();
        EXPECT_EQ(fields[0].submitted, submits);
        EXPECT_TRUE(fields[0].editing_ended);
        build_once();
        EXPECT_FALSE(fields[0].submitted || fields[0].editing_ended);
        // Drops the control, so that the next key meets a new one that is being edited.
        field_count = 0;
        send();
    }
}

TEST_F(TextField, KeepsItsControlWhateverIdIsPushedAroundIt) {
    // A copy, taken before `screen` is replaced; calling `screen` from within itself would never
    // end.
    const std::function<void()> fields_alone = screen;
    uint32_t pushed = 1;
    screen = [&] {
        const GuiIdScope id(ctx, pushed);
        fields_alone();
    };
    send();
    const GuiId id = fields[0].node.id;
    engine.type("kept");
    pushed = 2;
    send();
    EXPECT_EQ(fields[0].node.id, id);
    EXPECT_EQ(fields[0].text, String("kept"));
    EXPECT_EQ(host->get_child_count(), 1);
}

TEST_F(TextField, SiblingsHaveAControlEach) {
    field_count = 2;
    send();
    engine.type("b");
    send();
    EXPECT_EQ(host->get_child_count(), 2);
    EXPECT_EQ(fields[0].text, String());
    // No field is clicked, so the typing goes to the one made last.
    EXPECT_EQ(fields[1].text, String("b"));
}

TEST_F(TextField, RefusesASceneOfAnotherControl) {
    use_scene_of("Control");
    send();
    // The second `send` shows that the refusal is logged once and not for every build.
    send();
    EXPECT_EQ(host->get_child_count(), 0);
    EXPECT_THAT(engine.log.errors(), SizeIs(1));
}

} // namespace
} // namespace wh
