#include "editing/stage_stack.hpp"

#include "model/id_hash.hpp"
#include "model/kept.hpp"
#include "model/lookup.hpp"
#include "model/rows.hpp"

namespace wh {
namespace {

struct Membership {
    KeptState kept;
    FlatIdMap<EntityId> group_of; ///< By instrument; 0 for one that no group lists any more.
    size_t listed_again = 0;      ///< Listings of an instrument that an earlier group lists already.
};

struct StackNotes {
    Membership membership;
    KeptState laid_out;
    uint64_t moves_told = 0;
};

StackNotes& notes() {
    static StackNotes instance;
    return instance;
}

const ElementChange& element_change(const EditRecord& edit) {
    return std::get<ElementChange>(edit.payload);
}

/// A group on its way into the stack or out of it: where it is now.
const StageGroup* group_of_edit(const EditRecord& edit) {
    if (edit.tag == WH_EDIT_TAG_stage_groups_INSERT) {
        return try_find<StageGroup>(element_change(edit).key.id);
    }
    const auto* parcel = static_cast<const Parcel<StageGroup>*>(element_change(edit).parcel.get());
    return parcel && *parcel ? &**parcel : nullptr;
}

void list_members() {
    Membership& membership = notes().membership;
    membership.listed_again = 0;
    size_t listings = 0;
    for (const StageGroup& group : model_state().stage_groups) {
        listings += group.instruments.size();
    }
    membership.group_of.clear(listings);
    for (const StageGroup& group : model_state().stage_groups) {
        for (const EntityId instrument : group.instruments) {
            if (instrument != 0 && !membership.group_of.try_emplace(instrument, group.id).second) {
                ++membership.listed_again;
            }
        }
    }
    membership.kept.take_hold();
}

void follow_membership(Membership& membership, const EditRecord& edit) {
    const auto follow_unless = [&](bool unknown) {
        if (unknown) {
            membership.kept.drop();
        } else {
            membership.kept.follow();
        }
    };
    const bool of_members = edit.tag == WH_EDIT_TAG_StageGroup_instruments_INSERT ||
                            edit.tag == WH_EDIT_TAG_StageGroup_instruments_REMOVE;
    if (of_members && element_change(edit).key.id == 0) {
        membership.kept.follow(); // no instrument, and none that is asked about
        return;
    }
    switch (edit.tag) {
    case WH_EDIT_TAG_StageGroup_instruments_INSERT: {
        // Another group may list it already, before this one or after.
        EntityId* group = membership.group_of.try_emplace(element_change(edit).key.id, 0).first;
        const bool listed = *group != 0;
        *group = edit.owner.id;
        follow_unless(membership.listed_again > 0 || listed);
        break;
    }
    case WH_EDIT_TAG_StageGroup_instruments_REMOVE: {
        EntityId* group = membership.group_of.find(element_change(edit).key.id);
        const bool was_here = group && *group == edit.owner.id;
        if (group) {
            *group = 0;
        }
        follow_unless(membership.listed_again > 0 || !was_here);
        break;
    }
    case WH_EDIT_TAG_stage_groups_INSERT:
    case WH_EDIT_TAG_stage_groups_REMOVE: {
        const StageGroup* group = group_of_edit(edit);
        follow_unless(!group || !group->instruments.empty());
        break;
    }
    case WH_EDIT_TAG_stage_groups_MOVE:
        // Which of two groups comes first matters only to an instrument that both list.
        follow_unless(membership.listed_again > 0);
        break;
    default:
        membership.kept.follow();
        break;
    }
}

size_t lanes_of(EntityId instrument) {
    const Instrument* found = instrument != 0 ? try_find<Instrument>(instrument) : nullptr;
    return found ? found->control_change_graphs.size() : 0;
}

/// Whether the edit may have changed where a group starts, the order of the groups or the height of one: its
/// key range, or the controller lanes that it shows, which depend on `all_selectable`.
bool may_move_a_group(const EditRecord& edit) {
    const auto all_selectable = [] { return model_state().all_selectable; };
    switch (edit.tag) {
    case WH_EDIT_TAG_stage_groups_INSERT:
    case WH_EDIT_TAG_stage_groups_REMOVE:
    case WH_EDIT_TAG_stage_groups_MOVE:
    case WH_EDIT_TAG_StageGroup_y_pos:
    case WH_EDIT_TAG_StageGroup_y_midi_note_begin:
    case WH_EDIT_TAG_StageGroup_y_midi_note_end:
    case WH_EDIT_TAG_all_selectable:
    case WH_EDIT_TAG_Instrument_control_change_graphs_INSERT:
    case WH_EDIT_TAG_Instrument_control_change_graphs_REMOVE:
    case WH_EDIT_TAG_instruments_REMOVE:
        return true;
    case WH_EDIT_TAG_StageGroup_instruments_INSERT:
    case WH_EDIT_TAG_StageGroup_instruments_REMOVE:
        return all_selectable() && lanes_of(element_change(edit).key.id) > 0;
    case WH_EDIT_TAG_StageGroup_editing_instrument:
        return !all_selectable() &&
               lanes_of(edit.old_value<EntityId>()) != lanes_of(edit.new_value<EntityId>());
    case WH_EDIT_TAG_Instrument_solo:
    case WH_EDIT_TAG_Instrument_mute:
        return all_selectable();
    case WH_EDIT_TAG_instruments_INSERT: {
        // A group may list it, or a soloed one may silence the others.
        const Instrument* added = try_find<Instrument>(element_change(edit).key.id);
        return !added || !added->control_change_graphs.empty() || (all_selectable() && added->solo);
    }
    default:
        return false;
    }
}

} // namespace

void stage_stack_notice_edit(const EditRecord& edit) {
    StackNotes& kept = notes();
    follow_membership(kept.membership, edit);
    if (may_move_a_group(edit)) {
        ++kept.moves_told;
        kept.laid_out.drop();
    } else {
        kept.laid_out.follow();
    }
}

StageGroup* stage_group_listing(EntityId instrument) {
    Membership& membership = notes().membership;
    if (!membership.kept.holds()) {
        list_members();
    }
    const EntityId* group = membership.group_of.find(instrument);
    return group && *group != 0 ? try_find<StageGroup>(*group) : nullptr;
}

bool stage_stack_is_laid_out() {
    return notes().laid_out.holds();
}

void stage_stack_mark_laid_out() {
    notes().laid_out.take_hold();
}

uint64_t stage_stack_moves_told() {
    return notes().moves_told;
}

} // namespace wh
