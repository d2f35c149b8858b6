// Typing: the temporary entries that edit a name, a tempo or a time signature in place, and the signals of
// the toolkit's own text fields.
#include "common/engine_text.hpp"
#include "window/my_gui.hpp"

#include <godot_cpp/classes/line_edit.hpp>

#include <limits>
#include <utility>

using namespace godot;

namespace wh {
namespace {

constexpr size_t longest_page_name = 127; ///< In bytes.

struct TimeSignature {
    int64_t num;
    int64_t denom;
};

std::string parse_page_name(const String& text) {
    std::string name = string_to_c_string(text);
    // In UTF-8, the bytes after the first of a character have the form 10xxxxxx.
    const auto continues_a_character = [](char byte) { return (byte & 0xc0) == 0x80; };
    size_t length = std::min(name.size(), longest_page_name);
    // Backs up while the cut would fall inside a character. With 126 ASCII bytes and then a
    // two-byte letter, the cut at 127 moves to 126 and the letter goes as a whole. A name that
    // fits is left alone.
    while (length < name.size() && continues_a_character(name[length])) {
        --length;
    }
    name.resize(length);
    return name;
}

std::optional<float> parse_tempo(const String& text) {
    // Text that is not a number becomes 0, which the range below turns away along with negatives.
    // The upper bound keeps the conversion to float from overflowing: "1e39" is refused.
    const double bpm = text.is_valid_float() ? text.to_float() : 0;
    if (bpm >= std::numeric_limits<float>::min() && bpm <= std::numeric_limits<float>::max()) {
        return static_cast<float>(bpm);
    }
    return std::nullopt;
}

// Takes exactly two whole numbers of at least 1, so "3/4" passes, while "3", "3/4/4" and "0/4" do
// not. A part that is not a number counts as 0 and fails the same test.
std::optional<TimeSignature> parse_time_signature(const String& text) {
    const auto number = [&](int slice) {
        const String digits = text.get_slice("/", slice);
        return digits.is_valid_int() ? digits.to_int() : 0;
    };
    if (text.get_slice_count("/") == 2 && number(0) >= 1 && number(1) >= 1) {
        return TimeSignature{number(0), number(1)};
    }
    return std::nullopt;
}

/// A text that is not what the entry asks for changes nothing.
void apply_text(TempLineEditKind kind, EntityId id, const String& text) {
    // Both are parsed whatever the kind, and the branch for the kind then uses the one it needs. A
    // page name has no such check, so an empty one is set too.
    const std::optional<float> bpm = parse_tempo(text);
    const std::optional<TimeSignature> signature = parse_time_signature(text);
    if (kind == TempLineEdit_PageName) {
        Page_name_set(id, parse_page_name(text));
    } else if (kind == TempLineEdit_GlobalTempo && bpm) {
        global_bpm_set(*bpm);
    } else if (kind == TempLineEdit_TempoChange && bpm) {
        TempoChange_bpm_set(id, *bpm);
    } else if (kind == TempLineEdit_GlobalTimeSignature && signature) {
        // Named, so that it lives until both numbers are set and groups the two writes.
        const ShortUndoGroup group;
        global_time_signature_num_set(signature->num);
        global_time_signature_denom_set(signature->denom);
    } else if (kind == TempLineEdit_TimeSignatureChange && signature) {
        const ShortUndoGroup group;
        TimeSignatureChange_num_set(id, signature->num);
        TimeSignatureChange_denom_set(id, signature->denom);
    }
}

} // namespace

void MyGui::open_text_entry(TempLineEditKind kind, EntityId id, const Rect2& slot, const String& text) {
    // The map ties the entry to what it edits, and tells the handlers below that it is still open.
    // If no entry could be made, nothing is recorded.
    if (LineEdit* line_edit = open_temp_line_edit(slot, text)) {
        temp_line_edits[line_edit] = {kind, id};
    }
}

// The entry's scene has to fit the slot, by its font and its box's margins: the engine keeps an entry no
// smaller than those.
LineEdit* MyGui::open_temp_line_edit(const Rect2& slot, const String& text) {
    LineEdit* line_edit = gui_add_line_edit(gui_context);
    if (!line_edit) {
        return nullptr;
    }
    line_edit->set_position(slot.position);
    line_edit->set_size(slot.size);
    line_edit->set_text(text);
    line_edit->grab_focus();
    // With all the text selected, the first key typed replaces it.
    line_edit->select_all();
    // Bound arguments follow the signal's own, which is why the handlers take the entry last.
    line_edit->connect("text_submitted", Callable(this, "_on_line_edit_submit").bind(line_edit));
    line_edit->connect("editing_toggled", Callable(this, "_on_line_edit_editing_toggled").bind(line_edit));
    queue_redraw(); // for its backing
    return line_edit;
}

void MyGui::close_temp_line_edit(LineEdit* line_edit) {
    // Submitting and the end of editing can both close the same entry. Only the call that finds it
    // in the map frees it, so the second does nothing.
    if (temp_line_edits.erase(line_edit) > 0) {
        // Deferred, because this runs inside a signal of the entry itself.
        line_edit->queue_free();
        queue_redraw();
    }
}

void MyGui::_on_line_edit_submit(const String& text, LineEdit* line_edit) {
    if (const auto entry = temp_line_edits.find(line_edit); entry != temp_line_edits.end()) {
        // Applied before closing, as closing erases the map's element that `entry` points to.
        apply_text(entry->second.kind, entry->second.id, text);
        close_temp_line_edit(line_edit);
    }
}

void MyGui::_on_line_edit_editing_toggled(bool toggled_on, LineEdit* line_edit) {
    // The end of editing closes the entry without applying its text, so what was typed but not
    // submitted is dropped.
    if (!toggled_on) {
        close_temp_line_edit(line_edit);
    }
}

void MyGui::_gui_on_line_edit_submit(const String& /*text*/, uint32_t id) {
    gui_line_edit_submitted(gui_context, id);
}

// Neither the text nor the id is needed, as the whole window is built again.
void MyGui::_gui_on_line_edit_text_changed(const String& /*text*/, uint32_t /*id*/) {
    gui_context.rebuild = true;
}

void MyGui::_gui_on_line_edit_editing_toggled(bool toggled_on, uint32_t id) {
    gui_line_edit_editing_toggled(gui_context, id, toggled_on);
}

} // namespace wh
