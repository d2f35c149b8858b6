// The whole editor without a display: the project, both extensions, and ways to find what is on the screen.
// Link the target `test_editor`.
#pragma once

#include "editing/editing.hpp"
#include "nodes/register_types.hpp"
#include "register_types.hpp"
#include "scene/widgets.hpp"
#include "support/engine.hpp"
#include "window/my_gui.hpp"

#include <godot_cpp/classes/accept_dialog.hpp>
#include <godot_cpp/classes/popup_menu.hpp>

#include <functional>
#include <stdexcept>

namespace wh::test {

class Editor : public TestEngine {
public:
    /// With `start` off, the test may change its copy of the project before it starts the engine.
    explicit Editor(bool start = true)
        : TestEngine({.extensions = {wren_harmonium_init, wren_nodes_init},
                      .start = false,
                      // The window tells the engine itself how to hand on input.
                      .accumulated_input = true}) {
        namespace fs = std::filesystem;
        for (const char* name : {"project.godot", "main.tscn", "line_edit.tscn", "Audio", "Icons"}) {
            fs::copy(fs::path(WH_PROJECT_DIR) / name, project_dir() / name, fs::copy_options::recursive);
        }
        // The default soundfont takes seconds to unpack, so a small one stands in.
        fs::create_directory(project_dir() / "Soundfonts");
        fs::create_symlink(small_soundfont, project_dir() / "Soundfonts/MS Basic.sf3");
        if (start) {
            launch();
        }
    }

    static constexpr const char* small_soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

    void launch() {
        if (!start()) {
            throw std::runtime_error("the editor did not start");
        }
        frames(2);
    }

    static MyGui& window() { return *window_pointer; }
    static const Theme& theme() { return window().theme(); }

    void command(WH_Command command) {
        window().exe_command(command);
        frames(2);
    }

    /// The nodes of the last build for which `wanted` holds, in drawing order.
    static std::vector<const GuiNode*> nodes(const std::function<bool(const GuiNode&)>& wanted) {
        std::vector<const GuiNode*> found;
        collect(*window().context().root, wanted, found);
        return found;
    }

    static std::vector<const GuiNode*> labels(std::string_view text) {
        return nodes([&](const GuiNode& node) {
            const auto* content = std::get_if<GuiTextContent>(&node.content);
            return content && content->text == text;
        });
    }

    static std::vector<const GuiNode*> pictures(const godot::Ref<godot::Texture2D>& icon) {
        return nodes([&](const GuiNode& node) {
            const auto* content = std::get_if<GuiTextureContent>(&node.content);
            return content && content->texture == icon.ptr();
        });
    }

    static bool shows(std::string_view text) { return !labels(text).empty(); }

    /// The centre of the `nth` label or picture. They throw when there is none.
    static godot::Vector2 at(const char* text, size_t nth = 0) { return center(labels(text), nth, text); }
    static godot::Vector2 at(const godot::Ref<godot::Texture2D>& icon, size_t nth = 0) {
        return center(pictures(icon), nth, "such picture");
    }

    /// Of the custom nodes, the stage comes first and the pitch-guide wheel second.
    static godot::Rect2 custom_rect(size_t nth) {
        const auto is_custom = [](const GuiNode& node) {
            return std::holds_alternative<GuiCustomContent>(node.content);
        };
        return nodes(is_custom).at(nth)->rect;
    }

    /// Where the first group shows that position and pitch.
    static godot::Vector2 on_stage(int64_t song_pos, int64_t pitch) {
        const ModelState& song = model_state();
        const StageGroup& group = song.stage_groups.front();
        const float row = static_cast<float>(group.y_pos + group.y_midi_note_end - pitch) + 0.5f;
        const godot::Vector2 world(song_pos_to_world_x(song_pos), row * song.grid.cell_world_height);
        const Vec2 translation = song.pan_zoom.view_matrix_translation;
        return custom_rect(0).position + world * stage_view_scale() +
               godot::Vector2(translation.x, translation.y);
    }

    /// Opens the context menu of what lies at `point`, and presses an item.
    void choose(godot::Vector2 point, const char* item) {
        click(point, godot::MOUSE_BUTTON_RIGHT);
        click(at(item, labels(item).size() - 1));
        frames();
    }

    /// Presses an item of one of the engine's menus, given the labels that lead to it.
    void choose(const char* menu_name, std::initializer_list<const char*> path) {
        godot::PopupMenu* menu = find<godot::PopupMenu>(menu_name);
        for (const char* label : path) {
            const int32_t index = item_index(*menu, label);
            if (godot::PopupMenu* submenu = menu->get_item_submenu_node(index)) {
                menu = submenu;
            } else {
                host::choose_item(*menu, index);
            }
        }
        frames(2);
    }

    bool enabled(const char* menu_name, const char* label) const {
        const godot::PopupMenu& menu = *find<godot::PopupMenu>(menu_name);
        return !menu.is_item_disabled(item_index(menu, label));
    }

    /// The dialog that shows over the window; null when none does.
    godot::AcceptDialog* dialog() const { return host::shown_dialog(root()); }
    /// Presses OK, or else Cancel, of the dialog that shows over the window. It throws when none does.
    void answer_dialog(bool ok) {
        if (!dialog()) {
            throw std::runtime_error("no dialog shows");
        }
        host::answer_dialog(*dialog(), ok);
        frames(2);
    }

    /// Presses a button of the dialog that shows over the window, other than OK and Cancel. It throws when
    /// there is none of that text.
    void press_dialog_button(const char* text) {
        for (const host::DialogButton& button : host::custom_buttons(*dialog())) {
            if (host::to_utf8(button.text) == text) {
                host::press_custom_button(*dialog(), button.action);
                frames(2);
                return;
            }
        }
        throw std::runtime_error(std::string("the dialog has no button ") + text);
    }

    /// Types over what the open text entry has selected, and presses Enter.
    void enter(std::string_view text) {
        type(text);
        key("Enter");
        frames(2);
    }

private:
    static void collect(const GuiNode& node, const std::function<bool(const GuiNode&)>& wanted,
                        std::vector<const GuiNode*>& found) {
        if (wanted(node)) {
            found.push_back(&node);
        }
        for (const GuiNode* child = node.first_child; child; child = child->next) {
            collect(*child, wanted, found);
        }
    }

    static godot::Vector2 center(const std::vector<const GuiNode*>& found, size_t nth,
                                 const std::string& what) {
        if (nth >= found.size()) {
            throw std::runtime_error("the window shows no " + what);
        }
        return found[nth]->rect.position + found[nth]->rect.size / 2;
    }

    static int32_t item_index(const godot::PopupMenu& menu, const std::string& label) {
        for (int32_t index = 0; index < menu.get_item_count(); ++index) {
            if (host::to_utf8(menu.get_item_text(index)) == label) {
                return index;
            }
        }
        throw std::runtime_error("the menu has no item " + label);
    }
};

} // namespace wh::test
