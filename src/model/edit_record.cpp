#include "model/edit_record.hpp"

#include <utility>

namespace wh {
namespace {

constexpr EditTagInfo tag_infos[] = {
#define WH_MARKER_TAG(name, value) {"WH_EDIT_TAG_" #name, EditKind::Marker, false},
#define WH_TAG(name, value, Kind, stem, Owner, unsaved) {"WH_EDIT_TAG_" #name, EditKind::Kind, unsaved},
#include "model/edit_tags.def"
};

constexpr bool tags_count_up_from_zero() {
    constexpr int32_t values[] = {
#define WH_MARKER_TAG(name, value) value,
#define WH_TAG(name, value, ...) value,
#include "model/edit_tags.def"
    };
    int32_t expected = 0;
    for (const int32_t value : values) {
        if (value != expected++) {
            return false;
        }
    }
    return expected == edit_tag_count;
}

static_assert(tags_count_up_from_zero(), "the tags in fields.def index tables, so they must leave no gap");

/// A BEGIN comes right before its END, and an INSERT right before its REMOVE.
EditTag opposite(EditTag tag) {
    const EditKind kind = edit_tag_info(tag).kind;
    if (kind == EditKind::Insert || tag == WH_EDIT_TAG_SHORT_UNDO_GROUP_BEGIN ||
        tag == WH_EDIT_TAG_LONG_UNDO_GROUP_BEGIN) {
        return static_cast<EditTag>(tag + 1);
    }
    if (kind == EditKind::Remove || tag == WH_EDIT_TAG_SHORT_UNDO_GROUP_END ||
        tag == WH_EDIT_TAG_LONG_UNDO_GROUP_END) {
        return static_cast<EditTag>(tag - 1);
    }
    return tag;
}

/// A marker, an insertion, a removal or a move.
EditRecord invert_other_edit(EditRecord edit) {
    edit.tag = opposite(edit.tag);
    if (auto* move = std::get_if<ElementMove>(&edit.payload)) {
        std::swap(move->src_index, move->dst_index);
    }
    return edit;
}

} // namespace

const EditTagInfo& edit_tag_info(EditTag tag) {
    return tag_infos[tag >= 0 && tag < edit_tag_count ? tag : WH_EDIT_TAG_NOP];
}

EditRecord invert_edit(const EditRecord& edit) {
    if (const auto* change = std::get_if<FieldChange>(&edit.payload)) {
        // Made with its values the other way round, rather than copied and then swapped: an undo makes one
        // for every record that it takes back.
        return {edit.tag, edit.owner, FieldChange{change->new_value, change->old_value}};
    }
    return invert_other_edit(edit);
}

} // namespace wh
