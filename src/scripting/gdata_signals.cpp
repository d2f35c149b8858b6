// The signal of each edit tag: its name, its arguments and its emission.
#include "common/class_reference.hpp"
#include "model/rows.hpp"
#include "model/signatures.hpp"
#include "scripting/gdata.hpp"

#include <godot_cpp/variant/string.hpp>

using namespace godot;

namespace wh {
namespace {

/// Up to two argument names; the unused ones are null.
using Names = std::array<const char*, 2>;

/// What a signal has from its row of the field table.
struct SignalRow {
    // The start of the signal's name, to which form_of adds a suffix. Null in a marker's row, so a
    // tag must pass has_signal_of_its_own before its stem or description is read.
    const char* stem;
    // Names the ids that tell whose element or field changed: none, one, or an id and a page id. A
    // null first name means that there is no owner key.
    Names owner_key;
    const char* description;
};

// Indexed by the tag's value, so edit_tags.def has to list the tags in the order of their values
// and without gaps. Markers get an empty row to hold their place; dropping it would shift every
// later row to the wrong tag.
constexpr SignalRow signal_rows[edit_tag_count] = {
#define WH_MARKER_TAG(...) {},
#define WH_TAG(name, value, Kind, stem, Owner, unsaved)                                                      \
    {#stem, {WH_JOIN(WH_KEY_##Owner(WH_AS_NAME))}, rows::stem::description},
#include "model/edit_tags.def"
};

/// What a signal has from its kind of edit.
struct SignalForm {
    const char* suffix;
    Names arguments;
};

// The argument names here must match in number and order what emit_own_signal sends for the same
// kind of edit. Kinds without a case of their own are announced as changes, with no arguments
// besides the owner's key.
SignalForm form_of(EditTag tag) {
    switch (edit_tag_info(tag).kind) {
    case EditKind::Insert:
        return {"_INSERTED", {"add"}};
    case EditKind::Remove:
        return {"_REMOVED", {"remove"}};
    case EditKind::Move:
        return {"_MOVED", {"src_index", "dst_index"}};
    default:
        return {"_CHANGED", {}};
    }
}

/// The markers, and the tables of pages and of contents rows, announce themselves by `any_edit` alone.
bool has_signal_of_its_own(EditTag tag) {
    // Both ends of the range are left out, and so is whatever lies between them: a tag given a
    // value inside it loses its signal.
    return edit_tag_info(tag).kind != EditKind::Marker &&
           (tag < WH_EDIT_TAG_pages_INSERT || tag > WH_EDIT_TAG_control_change_graph_contents_MOVE);
}

/// The signal's description, from what its row holds.
std::string signal_text(EditTag tag) {
    const std::string about = signal_rows[tag].description;
    const std::string keys = signal_rows[tag].owner_key[0] ? " The first arguments are the owner's key." : "";
    switch (edit_tag_info(tag).kind) {
    case EditKind::Insert:
        return "Emitted when an element is added to " + about +
               ", undo and redo included; [param add] is the element." + keys;
    case EditKind::Remove:
        return "Emitted when an element is taken from " + about +
               ", undo and redo included; [param remove] is the element." + keys;
    case EditKind::Move:
        return "Emitted when an element of " + about +
               " moves from [param src_index] to [param dst_index], undo and redo included." + keys;
    default:
        return "Emitted on every change of " + about + ", undo and redo included." + keys;
    }
}

// The constructor and bind_edit_signals both call this, which keeps emitted and registered names
// equal. A stem Note_pitch with the default form gives Note_pitch_CHANGED.
StringName signal_name(EditTag tag) {
    return String(signal_rows[tag].stem) + form_of(tag).suffix;
}

template <class Visitor>
void for_each_tag_with_signal(Visitor visit) {
    for (int32_t value = 0; value < edit_tag_count; ++value) {
        if (const auto tag = static_cast<EditTag>(value); has_signal_of_its_own(tag)) {
            visit(tag);
        }
    }
}

/// Emits with the owner's key followed by `arguments`.
template <class... Args>
void emit_for_owner(Object& emitter, const StringName& signal, const EditRecord& edit, Args... arguments) {
    // Widens each value to the engine's integer type, as the signals declare their arguments as
    // Variant::INT.
    const auto emit = [&](auto... values) { emitter.emit_signal(signal, static_cast<int64_t>(values)...); };
    const auto& [first_key, second_key] = signal_rows[edit.tag].owner_key;
    // The second key is tested first because a pair has both names set. With owner id 3, page id 2
    // and added element 17, the signal carries 3, 2, 17.
    if (second_key) {
        emit(edit.owner.id, edit.owner.page_id, arguments...);
    } else if (first_key) {
        emit(edit.owner.id, arguments...);
    } else {
        emit(arguments...);
    }
}

// Chooses by the payload, while the declared arguments follow the tag's kind, so a record's
// payload has to fit its tag: an element for an insertion or removal, two indices for a move.
void emit_own_signal(Object& emitter, const StringName& signal, const EditRecord& edit) {
    if (const auto* element = std::get_if<ElementChange>(&edit.payload)) {
        emit_for_owner(emitter, signal, edit, element->key.id);
    } else if (const auto* move = std::get_if<ElementMove>(&edit.payload)) {
        emit_for_owner(emitter, signal, edit, move->src_index, move->dst_index);
    } else {
        emit_for_owner(emitter, signal, edit);
    }
}

} // namespace

// Tags without a signal of their own keep an empty name in the array.
GData::GData() : any_edit_("any_edit"), cursor_changed_("on_debug_undo_stack_cursor_changed") {
    for_each_tag_with_signal([this](EditTag tag) { edit_signals_[tag] = signal_name(tag); });
}

void GData::emit_edit_signals(const EditRecord& edit) {
    // The tag test comes first so that an empty name is never looked up.
    if (has_signal_of_its_own(edit.tag) && has_connections(edit_signals_[edit.tag])) {
        emit_own_signal(*this, edit_signals_[edit.tag], edit);
    }
    // Tested after the edit's own handlers have run, so a connection to any_edit made by one of
    // them already counts for this edit.
    if (has_connections(any_edit_)) {
        emit_signal(any_edit_);
    }
}

void GData::bind_edit_signals() {
    for_each_tag_with_signal([](EditTag tag) {
        MethodInfo signal(signal_name(tag));
        // Owner's key first, then the form's arguments, the order in which emit_for_owner sends
        // them. A move in a list owned by a pair thus declares four integers.
        for (const Names& names : {signal_rows[tag].owner_key, form_of(tag).arguments}) {
            for (const char* name : names) {
                // Unused slots are null and add no argument.
                if (name) {
                    signal.arguments.push_back(PropertyInfo(Variant::INT, name));
                }
            }
        }
        ADD_SIGNAL(signal);
        describe_signal(get_class_static(), signal.name, signal_text(tag));
    });
}

} // namespace wh
