// One change of the song as a value: the unit of applying, announcing, undoing and redoing.
#pragma once

#include "model/commands.hpp"
#include "model/types.hpp"

#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace wh {

/// `WH_EDIT_TAG_Note_pitch`, `WH_EDIT_TAG_pages_INSERT` and so on.
enum EditTag : int32_t {
#define WH_MARKER_TAG(name, value) WH_EDIT_TAG_##name = value,
#define WH_TAG(name, value, ...) WH_EDIT_TAG_##name = value,
#include "model/edit_tags.def"
};

constexpr int32_t edit_tag_count = 149;

enum class EditKind { Marker, Field, Insert, Remove, Move };

struct EditTagInfo {
    const char* name; ///< As the enumerator is spelled.
    EditKind kind;
    bool marks_unsaved;
};

/// A value that is no tag is described as `WH_EDIT_TAG_NOP`.
const EditTagInfo& edit_tag_info(EditTag tag);

/// How applying `tag` changes the depth of groups.
constexpr int nesting_of(EditTag tag) {
    switch (tag) {
    case WH_EDIT_TAG_SHORT_UNDO_GROUP_BEGIN:
    case WH_EDIT_TAG_LONG_UNDO_GROUP_BEGIN:
        return 1;
    case WH_EDIT_TAG_SHORT_UNDO_GROUP_END:
    case WH_EDIT_TAG_LONG_UNDO_GROUP_END:
        return -1;
    default:
        return 0;
    }
}

/// A text held out of line, so that the edits of every other field stay small.
class OutOfLineText {
public:
    OutOfLineText(Text text) : text_(std::make_unique<Text>(std::move(text))) {}
    OutOfLineText(const OutOfLineText& other) : OutOfLineText(*other) {}
    OutOfLineText(OutOfLineText&& other) noexcept = default;
    OutOfLineText& operator=(OutOfLineText other) noexcept {
        text_.swap(other.text_);
        return *this;
    }
    ~OutOfLineText() = default;

    const Text& operator*() const { return *text_; }

private:
    std::unique_ptr<Text> text_; ///< Null only once moved from.
};

/// Each of 16 bytes.
using FieldValue = std::variant<bool, int64_t, uint64_t, float, Vec2, WH_MouseToolType, OutOfLineText>;

struct FieldChange {
    FieldValue old_value;
    FieldValue new_value;
};

/// An insertion or a removal.
struct ElementChange {
    RecordKey key;      ///< The element's; in a list of ids, the id itself.
    uint64_t index = 0; ///< In a sorted list only a hint: there the element's position and id decide.
    /// Holds a record while it is out of the song: a removal moves it in and an insertion moves it out again.
    /// Copies of the edit share it, and the last of them frees whatever is left there. The history keeps
    /// none for an insertion that is in force.
    std::shared_ptr<void> parcel;
};

struct ElementMove {
    uint64_t src_index = 0;
    uint64_t dst_index = 0; ///< Where the element is once the move is done.
};

struct EditRecord {
    EditTag tag = WH_EDIT_TAG_NOP;
    RecordKey owner; ///< Of the record whose field or list changes.
    std::variant<std::monostate, FieldChange, ElementChange, ElementMove> payload;

    /// For a field's edit; `T` is the field's type in fields.def.
    template <class T>
    const T& old_value() const {
        return value_of<T>(std::get<FieldChange>(payload).old_value);
    }
    template <class T>
    const T& new_value() const {
        return value_of<T>(std::get<FieldChange>(payload).new_value);
    }

private:
    template <class T>
    static const T& value_of(const FieldValue& value) {
        if constexpr (std::is_same_v<T, Text>) {
            return *std::get<OutOfLineText>(value);
        } else {
            return std::get<T>(value);
        }
    }
};

/// The edit that takes `edit` back.
EditRecord invert_edit(const EditRecord& edit);

/// Writes the change, marks the song unsaved, tells scripts and the window, keeps the viewed page valid and
/// tells MIDI output, in that order. An edit that does not fit the song is reported and does none of this.
/// Nothing is recorded. Main thread.
void apply_edit(const EditRecord& edit);

} // namespace wh
