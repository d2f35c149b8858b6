// The editor's window: one engine Control that builds all of its panels with the toolkit, hands input to them
// and to the stage, and draws the lot. It also starts and ends the session: the synthesizer, the song and the
// autosave. Inside the engine's own editor it is inert, but for its properties. Main thread only.
#pragma once

#include "gui/draw_batch.hpp"
#include "gui/gui.hpp"
#include "model/model.hpp"
#include "stage/stage.hpp"
#include "window/discard_question.hpp"
#include "window/messages.hpp"
#include "window/render_progress.hpp"
#include "window/tweens.hpp"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/input_event.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/vector2i.hpp>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace godot {
class FileDialog;
class InputEventKey;
class InputEventMouseButton;
class LineEdit;
class MenuBar;
class PopupMenu;
} // namespace godot

namespace wh {

struct BuildContext;

class MyGui : public godot::Control, public StageWindow {
    GDCLASS(MyGui, godot::Control)

public:
    MyGui();
    ~MyGui() override;

    void _ready() override;
    void _process(double delta) override;
    void _input(const godot::Ref<godot::InputEvent>& event) override;
    void _unhandled_input(const godot::Ref<godot::InputEvent>& event) override;
    void _gui_input(const godot::Ref<godot::InputEvent>& event) override;
    void _draw() override;

    /// Runs a `WH_Command`. Any other value does nothing.
    void exe_command(int32_t command);

    /// Fits the stage's view to the page: now if the stage has been laid out, else in the next frame.
    void set_camera_to_ideal_state();

    /// Builds the window for the toolkit's pending input, then hands that input to the stage if it is its.
    void run_gui_frame();

    // What the model and the file service tell the window, through hooks.hpp.
    void on_edit_applied(const EditRecord& edit);
    void request_title_update();
    void on_song_loaded() {
        song_view_is_loaded = true;
        note_song_change();
    }
    void update_undo_redo_items();
    void refresh_recent_menu();
    /// A failure, or a result worth a word. What start-up reports shows once the window stands.
    void show_message(const godot::String& line);

    // For the panels.
    /// The tooltip of the frame being built.
    void show_tooltip(const godot::String& text) { frame_tooltip = text; }
    /// `text` with the command's key in place of each "_KEY_", or else after it; unchanged without a key.
    godot::String get_tooltip_with_shortcut(const godot::String& text, WH_Command command);
    void open_soundfont_dialog();
    /// Renders the song to a WAV file over the frames that follow, unless a render runs already.
    void start_render(const godot::String& path);

    // For the stage.
    const Theme& theme() const override { return theme_properties; }
    std::optional<int32_t> wheel_hovered_pitch_class() const override;
    EntityId edited_pitch_guide_change() const override { return pitch_guide_change_at_playhead; }
    void request_redraw() override { queue_redraw(); }
    float page_tabs_top() const override;
    void open_text_entry(TempLineEditKind kind, EntityId id, const godot::Rect2& slot,
                         const godot::String& text) override;

    /// The toolkit's state, with the tree of the last build.
    const GuiContext& context() const { return gui_context; }
    /// The stage, for what looks at it from outside, and the rect that the last build gave it.
    const Stage& stage_state() const { return stage; }
    std::optional<godot::Rect2> stage_rect() const {
        return stage_node ? std::optional<godot::Rect2>(stage_node->rect) : std::nullopt;
    }

protected:
    static void _bind_methods();
    void _notification(int what);
    /// The inspector reverts a theme property to what the scene file that holds this window sets it to.
    bool _property_can_revert(const godot::StringName& property) const;
    bool _property_get_revert(const godot::StringName& property, godot::Variant& value) const;

private:
    struct TempLineEditData {
        TempLineEditKind kind;
        EntityId id; ///< The page or the change that is edited.
    };

    enum class FileDialog : int32_t { OpenSong, SaveSong, ImportMidi, ExportMidi, Render, Soundfont };

    /// Which of its keymaps the UserSettings node is asked to use.
    static constexpr int64_t editor_keymap = 1;

    // my_gui.cpp
    void start_audio();
    void set_up_toolkit();
    /// Gives the toolkit's styles the theme's colours.
    void take_theme_into_toolkit();
    /// A theme property has been set: the next frame builds and draws with it.
    void on_theme_changed();
    void connect_user_settings();
    void update_window_title();
    void animate_clipboard_change();

    // theme_properties.cpp
    static void bind_theme_properties();
    template <class T, T Theme::*member>
    T get_theme_value() const;
    template <class T, T Theme::*member>
    void set_theme_value(T value);
    template <auto array>
    godot::Color get_theme_color_at(int64_t index) const;
    template <auto array>
    void set_theme_color_at(int64_t index, godot::Color value);

    // input.cpp
    void on_mouse_button(const godot::InputEventMouseButton& event, GuiInput input);
    void press_button(const GuiInput& input);
    void release_button(const GuiInput& input);
    void release_lost_buttons(uint32_t buttons);
    void end_interrupted_gesture();
    void take_render_key(const godot::InputEventKey& key);
    void take_spare_focus();
    void run_gui_frame_for(const GuiInput& input);
    void keep_view_in_step();
    void send_to_stage(const GuiInput& input);
    bool stage_is_erasing() const { return stage.interaction_mode == StageInteractionMode::Erase; }
    void _on_window_input(const godot::Ref<godot::InputEvent>& event);

    // commands.cpp
    void save_song();

    // menu_bar.cpp
    void build_menu_bar();
    godot::PopupMenu* add_menu(const char* title);
    void apply_keymap_shortcuts();
    void update_menu_items();
    void on_recent_index_pressed(int32_t index);

    // autosave.cpp
    void note_song_change();
    void keep_autosave_current();
    void close_window();
    void quit();

    // dialogs.cpp
    void set_up_dialogs();
    void show_waiting_dialogs();
    void replace_song(const SongReplacement& replacement);
    void run_song_replacement(const SongReplacement& replacement);
    void on_question_answered(int32_t answer);
    void on_question_canceled();
    void save_before(const SongReplacement& replacement);

    // file_dialogs.cpp
    void open_file_dialog(FileDialog dialog);
    void on_path_chosen(bool status, const godot::PackedStringArray& paths, int32_t filter, int32_t dialog);
    void show_engine_file_dialog(int32_t dialog, const godot::PackedStringArray& filters);
    void on_engine_dialog_chose(const godot::String& path, godot::FileDialog* chooser, int32_t dialog);
    void on_engine_dialog_canceled(godot::FileDialog* chooser, int32_t dialog);

    // text_entries.cpp
    godot::LineEdit* open_temp_line_edit(const godot::Rect2& slot, const godot::String& text);
    void close_temp_line_edit(godot::LineEdit* line_edit);
    void _on_line_edit_submit(const godot::String& text, godot::LineEdit* line_edit);
    void _on_line_edit_editing_toggled(bool toggled_on, godot::LineEdit* line_edit);
    void _gui_on_line_edit_submit(const godot::String& text, uint32_t id);
    void _gui_on_line_edit_text_changed(const godot::String& text, uint32_t id);
    void _gui_on_line_edit_editing_toggled(bool toggled_on, uint32_t id);

    // layout.cpp, and a file for each panel
    void build_gui();
    void build_docked_panels(const BuildContext& build);
    void build_stage(const BuildContext& build);
    void build_floating_windows(const BuildContext& build);
    void build_top_bar(const BuildContext& build);
    void drag_window(GuiInteraction bar);
    void build_instruments_panel(const BuildContext& build);
    void build_stage_scrollbars(const BuildContext& build);
    void build_pages_panel(const BuildContext& build);
    void build_main_toolbar(const BuildContext& build);
    void build_drag_paste_button(const BuildContext& build);
    void build_global_rows(const BuildContext& build);
    void build_pitch_guide_editor(const BuildContext& build);
    std::optional<int64_t> build_pitch_guide_wheel(const BuildContext& build, int64_t guide);
    void build_undo_debug_window(const BuildContext& build);
    void build_command_window(const BuildContext& build);

    // draw_pass.cpp and pitch_guide_wheel.cpp
    void draw_text_entry_backings(const godot::RID& parent);
    void draw_gui_node(const GuiNode& node, const godot::RID& parent, const godot::Rect2& view);
    void draw_pitch_guide_wheel(const godot::Rect2& rect, const godot::RID& parent);
    std::optional<int32_t> follow_pitch_class_on_stage();

    Theme theme_properties;
    /// What the scene file that holds the window sets its theme properties to, by name; read when first
    /// asked.
    mutable std::optional<godot::Dictionary> theme_in_scene_file;
    /// Theme resources that were replaced since the last build, whose tree may still point to them.
    std::vector<godot::Ref<godot::Resource>> replaced_resources;
    Stage stage;
    GuiContext gui_context;
    Tweens tweens;
    DrawBatch draw_batch;
    std::vector<const GuiNode*> deferred_draw_nodes;

    // Nodes of the scene, which owns them. Each is null where the project lacks it.
    godot::Node* user_settings = nullptr;
    godot::MenuBar* main_menu_bar = nullptr;
    godot::PopupMenu* file_menu = nullptr;
    godot::PopupMenu* edit_menu = nullptr;
    godot::PopupMenu* help_menu = nullptr;
    godot::PopupMenu* recent_menu = nullptr;
    std::map<godot::LineEdit*, TempLineEditData> temp_line_edits;

    // What the last build found. Its nodes are null where it did not reach them.
    GuiNode* stage_node = nullptr;
    /// The page tabs over the stage, with the archived ones above them, in the same tree.
    const GuiNode* page_tabs_node = nullptr;
    GuiNode* pitch_guide_wheel_node = nullptr;
    godot::Vector2 stage_size;
    CursorShape cursor_shape = CURSOR_ARROW;
    godot::String frame_tooltip;
    std::optional<int32_t> root_ring_hovered_note;
    std::optional<int32_t> scale_ring_hovered_note;
    EntityId pitch_guide_change_at_playhead = 0; ///< 0: the song's global guide is in force.

    // The gesture in progress. A long undo group is open for as long as a button is held.
    uint32_t held_buttons = 0;        ///< As in the engine's button masks.
    bool gesture_interrupted = false; ///< A dialog or another window has the pointer: no release will come.
    bool drag_paste_over_stage = false;
    bool click_outside_pending = false;
    godot::Vector2i window_drag_start_mouse; ///< On the screen.
    godot::Vector2i window_drag_start_position;

    // What the user is asked and told. Only one of the two shows at a time, and the other waits for it.
    DiscardQuestion discard_question;
    Messages messages;
    /// Goes on once the Save As that the question's Save opened has saved.
    std::optional<SongReplacement> replacement_after_save;

    // Work that an edit leaves for the next frame.
    /// From the start, as the song that start-up loads comes before the window hears of edits.
    bool title_dirty = true;
    bool edit_menu_dirty = false;
    bool clipboard_changed = false;
    bool undo_window_scroll_to_end = false;
    bool pending_ideal_camera = false;
    /// The song's view is still the one it was saved with, for a window of its size then. From the start, as
    /// the song that start-up loads comes before the window hears of it.
    bool song_view_is_loaded = true;

    /// File > Render, while which the window takes no edit.
    RenderProgress render;

    // What of the song the autosave holds. Times are the engine's, in milliseconds.
    uint64_t song_changes = 0;      ///< Edits that make the song unsaved, and songs loaded.
    uint64_t autosaved_changes = 0; ///< Of those, how many the autosave holds.
    uint64_t changes_in_writing = 0;
    uint64_t first_change_not_autosaved_msec = 0;
    uint64_t last_change_msec = 0;
    uint64_t next_autosave_try_msec = 0; ///< After a failure.
    /// The close has written the autosave, which the window then need not write again.
    bool autosave_settled = false;

    // What is on show.
    bool last_unsaved = false;
    bool clipboard_had_content = false;
    bool show_archived_pages = false;
    std::optional<int32_t> wheel_stage_highlight_note;
};

/// The window that has the song: null before it is ready, in the engine's editor, and once it is being freed.
inline MyGui* window_pointer = nullptr;
/// The window whose start-up runs, which holds what is reported meanwhile; null at any other time.
inline MyGui* starting_window = nullptr;

} // namespace wh
