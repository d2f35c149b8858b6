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

} // namespace

const EditTagInfo& edit_tag_info(EditTag tag) {
    return tag_infos[tag >= 0 && tag < edit_tag_count ? tag : WH_EDIT_TAG_NOP];
}

EditRecord invert_edit(EditRecord edit) {
    edit.tag = opposite(edit.tag);
    if (auto* change = std::get_if<FieldChange>(&edit.payload)) {
        change->old_value.swap(change->new_value);
    } else if (auto* move = std::get_if<ElementMove>(&edit.payload)) {
        std::swap(move->src_index, move->dst_index);
    }
    return edit;
}

} // namespace wh
