/*
 * Creates, moves and destroys instruments, controller lanes and stage groups, and stacks the
 * groups on the stage. An instrument or lane gets a contents row on each page when it is added,
 * and those rows go when it is destroyed. Adding ends in `stage_group_add_instrument`, which first
 * takes the instrument out of its old groups; removal destroys a group that becomes empty. Changes
 * that can alter a group's height lead to `layout_stage_groups_from`, which derives each top from
 * the group above it. Edits of several steps share one undo group.
 */
#include "editing/instruments.hpp"

#include "editing/arithmetic.hpp"
#include "editing/stage_stack.hpp"
#include "editing/wrapped_setters.hpp"

#include <span>
#include <vector>

namespace wh {
namespace {

constexpr int64_t default_volume = highest_midi_value;
constexpr int64_t centre_pan = 64;
constexpr int64_t default_lowest_key = 30;
constexpr int64_t default_highest_key = 90;
constexpr int64_t rows_between_groups = 2;

// Several instruments may share a channel; the first in the song's order wins.
const Instrument* first_instrument_on(uint64_t channel) {
    const ModelList<Instrument>& instruments = model_state().instruments;
    const Instrument* found = std::ranges::find(
        instruments, channel, [](const Instrument& each) { return each.midi_channel.get(); });
    return found != instruments.end() ? found : nullptr;
}

/// Leaves out the percussion channel; the last channel once every other is taken.
uint64_t lowest_unused_midi_channel() {
    uint64_t channel = 0;
    // The last channel ends the loop without being tested, which is why it is returned even when
    // taken.
    while (channel < last_midi_channel && (channel == percussion_channel || first_instrument_on(channel))) {
        ++channel;
    }
    return channel;
}

/// `current` when it suits the preset, else the lowest free channel that does, else `current` after all.
uint64_t channel_for_preset(uint64_t current, bool drum_kit) {
    // A drum kit suits the percussion channel only, and any other preset suits every channel but
    // that one. A drum kit therefore has a single candidate, and stays on `current` if another
    // instrument holds it.
    const auto suits = [&](uint64_t channel) { return (channel == percussion_channel) == drum_kit; };
    if (suits(current)) {
        return current;
    }
    for (uint64_t channel = 0; channel <= last_midi_channel; ++channel) {
        if (suits(channel) && !first_instrument_on(channel)) {
            return channel;
        }
    }
    return current;
}

/// For any thread that holds the reader side, where what the main thread keeps cannot be asked.
StageGroup* group_listing(EntityId instrument) {
    for (StageGroup& group : model_state().stage_groups) {
        if (std::ranges::find(group.instruments, instrument) != group.instruments.end()) {
            return &group;
        }
    }
    return nullptr;
}

/// From every group that lists it: a script may have listed it more than once.
void leave_group(EntityId instrument) {
    // Counted up front because each removal changes the lists and may destroy a group. An
    // instrument listed twice in one group and once in another takes three rounds, each of which
    // looks the group up afresh.
    size_t listings = 0;
    for (const StageGroup& group : model_state().stage_groups) {
        listings += static_cast<size_t>(std::ranges::count(group.instruments, instrument));
    }
    for (; listings > 0; --listings) {
        const StageGroup* group = stage_group_listing(instrument);
        if (!group) {
            break;
        }
        stage_group_remove_instrument_at(group->id, instrument,
                                         StageGroup_instruments_index_of(group->id, instrument));
    }
}

/// With `all_selectable`, a group's height depends on all of its members, and on who is soloed anywhere.
void layout_after_members_changed() {
    // Without `all_selectable` only the editing instrument's lanes count, so membership alone
    // changes no height.
    if (model_state().all_selectable) {
        layout_stage_groups_from(0);
    }
}

EntityId first_stage_group() {
    return model_state().stage_groups.empty() ? add_stage_group() : stage_groups_at(0);
}

void append_to_group(EntityId instrument, EntityId group, bool make_editing) {
    const auto end = saturating_cast<int32_t>(StageGroup_instruments_count(group));
    stage_group_add_instrument(instrument, group, end, make_editing);
}

void destroy_lane_rows(EntityId lane) {
    for (const Page& page : model_state().pages) {
        control_change_graph_contents_destroy(lane, page.id);
    }
}

// The 1 counts both end keys: keys 30 to 90 take 61 rows, and with no lanes and the gap of 2 the
// height is 63.
int64_t group_height(const StageGroup& group, bool any_soloed) {
    const int64_t key_span = saturating_sub(group.y_midi_note_end, group.y_midi_note_begin);
    const int64_t lane_rows = int64_t{stage_group_graph_rows(group, any_soloed)} * rows_per_lane;
    return saturating_add(key_span, 1 + lane_rows + rows_between_groups);
}

/// The height of each group from `first` on but the last, which is all that stacking them needs.
std::vector<int64_t> heights_from(const ModelList<StageGroup>& groups, size_t first) {
    const bool any_soloed = any_instrument_is_soloed();
    std::vector<int64_t> heights;
    // Written as `index + 1 < size` so that an empty list cannot make the unsigned bound wrap.
    for (size_t index = first; index + 1 < groups.size(); ++index) {
        heights.push_back(group_height(groups[index], any_soloed));
    }
    return heights;
}

/// The first row of each group once the groups after the `kept` ones are stacked under the last of those,
/// from the `heights` of that one and of each after it. A stack that would run past the rows that a song file
/// holds moves as a whole until it fits, and only one taller than them all is cut.
std::vector<int64_t> stacked_tops(std::vector<int64_t> kept, std::span<const int64_t> heights) {
    // `kept` must hold at least one top, since the first height is added to its last. With 10 kept
    // and heights 63 and 63, the tops are 10, 73 and 136.
    std::vector<int64_t> tops = std::move(kept);
    for (const int64_t height : heights) {
        tops.push_back(saturating_add(tops.back(), height));
    }
    // Rows count downwards.
    const auto [top_row, bottom_row] = std::ranges::minmax(tops);
    // One shift for all tops, the kept ones included, preserves the distances between groups. A
    // lowest group 5 rows past the limit moves the whole stack up by 5; the clamp below then
    // changes only tops that still do not fit.
    int64_t shift = 0;
    if (bottom_row > farthest_group_row) {
        shift = farthest_group_row - bottom_row;
    } else if (top_row < -farthest_group_row) {
        shift = -farthest_group_row - top_row;
    }
    for (int64_t& top : tops) {
        top = std::clamp(saturating_add(top, shift), -farthest_group_row, farthest_group_row);
    }
    return tops;
}

} // namespace

// Leaves the instrument in no group; the callers list it in one within the same undo step.
EntityId create_default_instrument() {
    // Chosen before the instrument exists, so that the channel it starts with cannot count as
    // taken.
    const uint64_t channel = lowest_unused_midi_channel();
    const EntityId instrument = instruments_create();
    Instrument_midi_channel_set(instrument, channel);
    Instrument_volume_set(instrument, default_volume);
    Instrument_pan_set(instrument, centre_pan);
    Instrument_display_meter_set(instrument, silent_meter);
    for (const Page& page : model_state().pages) {
        instrument_contents_create(instrument, page.id);
    }
    return instrument;
}

EntityId add_instrument(bool make_editing) {
    const ShortUndoGroup step;
    const EntityId instrument = create_default_instrument();
    append_to_group(instrument, first_stage_group(), make_editing);
    return instrument;
}

// An unknown group is reported, and the instrument goes to the first group instead, which is
// created if there is none.
EntityId add_instrument_to_group(EntityId group, bool make_editing) {
    if (!find_stage_group(group)) {
        report_error("Trying to add new instrument to group which does not exist");
        return add_instrument(make_editing);
    }
    const ShortUndoGroup step;
    const EntityId instrument = create_default_instrument();
    append_to_group(instrument, group, make_editing);
    return instrument;
}

// The bank decides whether the preset is a drum kit, and so whether the instrument must change
// channel.
void instrument_choose_preset(EntityId instrument, uint64_t bank, uint64_t program) {
    const Instrument* found = find_instrument(instrument);
    if (!found) {
        return;
    }
    const ShortUndoGroup step;
    const uint64_t old_channel = found->midi_channel;
    const uint64_t channel = channel_for_preset(old_channel, bank == percussion_bank);
    Instrument_midi_channel_set(instrument, channel);
    // If the player's input was on the instrument's old channel, it follows to the new one.
    // `cmp_equal` compares by value across signedness, so a negative input channel matches no
    // instrument.
    if (std::cmp_equal(Player_midi_input_channel_get(), old_channel)) {
        Player_midi_input_channel_set(saturating_cast<int64_t>(channel));
    }
    Instrument_soundfont_bank_set(instrument, bank);
    Instrument_soundfont_program_set(instrument, program);
}

void destroy_instrument(EntityId instrument) {
    const ShortUndoGroup step;
    const Instrument* found = try_find<Instrument>(instrument);
    // The lane ids are copied out first, because the lanes vanish with the instrument and their
    // rows are destroyed by id afterwards.
    std::vector<EntityId> lanes;
    for (const ControlChangeGraph& lane :
         found ? found->control_change_graphs : ModelList<ControlChangeGraph>()) {
        lanes.push_back(lane.id);
    }
    // Done while the instrument still exists, so that its groups can pass editing on to another
    // member, or go if it was the last.
    leave_group(instrument);
    instruments_destroy(instrument);
    contents_rows_destroy_of_instrument(instrument, lanes);
    // Comes after the destruction because heights depend on who is still soloed: once the only
    // soloed instrument is gone, the lanes of the other unmuted ones count again.
    layout_after_members_changed();
}

// Returns 0, with no rows created, if the lane could not be created.
EntityId add_controller_lane(EntityId instrument, uint64_t controller) {
    const ShortUndoGroup step;
    const EntityId lane = Instrument_control_change_graphs_create(instrument);
    if (lane == 0) {
        return 0;
    }
    for (const Page& page : model_state().pages) {
        control_change_graph_contents_create(lane, page.id);
    }
    // Heights count lanes whatever their controller, so the layout need not wait for it to be set.
    layout_stage_groups_from(0);
    ControlChangeGraph_controller_set(lane, controller);
    return lane;
}

void destroy_controller_lane(EntityId instrument, EntityId lane) {
    const Instrument* owner = try_find<Instrument>(instrument);
    if (!owner || !find_in(owner->control_change_graphs, lane)) {
        // The accessor says which of the two is missing, and nothing else is tried.
        Instrument_control_change_graphs_destroy(instrument, lane);
        return;
    }
    const ShortUndoGroup step;
    Instrument_control_change_graphs_destroy(instrument, lane);
    // A lane that is still there belongs to another instrument, and keeps its contents.
    if (!try_find<ControlChangeGraph>(lane)) {
        destroy_lane_rows(lane);
        layout_stage_groups_from(0);
    }
}

// Moves the instrument to `group` at `index`. One that is already there keeps its place and can
// only become the editing instrument.
void stage_group_add_instrument(EntityId instrument, EntityId group, int32_t index, bool make_editing) {
    const ShortUndoGroup step;
    if (!find_stage_group(group) || !find_instrument(instrument)) {
        return;
    }
    if (!StageGroup_instruments_contains(group, instrument)) {
        leave_group(instrument);
        // A negative index becomes 0 and one past the end becomes the end: 7 in a group of three
        // inserts at 3.
        const auto place = std::min(saturating_cast<uint64_t>(index), StageGroup_instruments_count(group));
        StageGroup_instruments_insert(group, instrument, place);
        // A group with no editing instrument takes the newcomer, even if the caller did not ask
        // for it.
        make_editing = make_editing || StageGroup_editing_instrument_get(group) == 0;
        layout_after_members_changed();
    }
    if (make_editing) {
        StageGroup_editing_instrument_set_wrapped(group, instrument);
    }
}

// `index` must be a position of `instrument` in the group: the entry is removed by index, while
// the id only tells whether editing has to pass to the first remaining member.
void stage_group_remove_instrument_at(EntityId group, EntityId instrument, size_t index) {
    StageGroup_instruments_remove_at(group, index);
    const StageGroup* found = try_find<StageGroup>(group);
    if (!found) {
        return;
    }
    if (found->instruments.empty()) {
        stage_groups_destroy(group);
        layout_stage_groups_from(0);
    } else if (found->editing_instrument == instrument) {
        StageGroup_editing_instrument_set_wrapped(group, found->instruments.front());
    }
}

EntityId add_stage_group() {
    return add_stage_group_at(model_state().stage_groups.size());
}

EntityId add_stage_group_at(size_t index) {
    const EntityId group = stage_groups_create_at(index);
    if (group == 0) {
        return 0;
    }
    StageGroup_y_midi_note_begin_set_unwrapped(group, default_lowest_key);
    StageGroup_y_midi_note_end_set_unwrapped(group, default_highest_key);
    if (index > 0) {
        // The new group's top follows from the group above, so stacking starts there: a group
        // created at 3 is placed under group 2.
        layout_stage_groups_from(saturating_cast<int32_t>(index - 1));
    }
    return group;
}

// Groups up to and including `index` keep their tops unless the whole stack has to shift; those
// after it are stacked beneath. A negative index counts as 0, and an index past the end does
// nothing.
void layout_stage_groups_from(int32_t index) {
    ModelList<StageGroup>& groups = model_state().stage_groups;
    const auto first = saturating_cast<size_t>(index);
    const bool whole = first == 0;
    if (first >= groups.size() || (whole && stage_stack_is_laid_out())) {
        return;
    }
    std::vector<int64_t> kept;
    for (size_t each = 0; each <= first; ++each) {
        kept.push_back(groups[each].y_pos);
    }
    const std::vector<int64_t> heights = heights_from(groups, first);
    const std::vector<int64_t> tops = stacked_tops(std::move(kept), heights);
    // The count of moves shows whether anything else moved a group during the loop: the stack is
    // marked only if the count rose by exactly the moves made here.
    const uint64_t moves_before = stage_stack_moves_told();
    uint64_t moved = 0;
    // A script that hears of an edit may change the groups.
    for (size_t each = 0; each < std::min(tops.size(), groups.size()); ++each) {
        if (groups[each].y_pos != tops[each]) {
            stage_group_set_y_pos(groups[each], tops[each]);
            ++moved;
        }
    }
    // A stack cut to fit may stand otherwise after a second layout.
    const bool settled = whole && stacked_tops({tops.front()}, heights) == tops;
    if (settled && stage_stack_moves_told() == moves_before + moved) {
        stage_stack_mark_laid_out();
    }
}

bool any_instrument_is_soloed() {
    return std::ranges::any_of(model_state().instruments,
                               [](const Instrument& each) { return each.solo.get(); });
}

bool instrument_is_heard(const Instrument& instrument, bool any_soloed) {
    // Mute wins over solo: an instrument with both is not heard.
    return !instrument.mute && (instrument.solo || !any_soloed);
}

int32_t stage_group_graph_rows(const StageGroup& group) {
    // Solo is looked up only with `all_selectable`, as the other overload ignores it otherwise.
    return stage_group_graph_rows(group, model_state().all_selectable && any_instrument_is_soloed());
}

int32_t stage_group_graph_rows(const StageGroup& group, bool any_soloed) {
    if (!model_state().all_selectable) {
        const EntityId editing = group.editing_instrument;
        return editing != 0 ? saturating_cast<int32_t>(Instrument_control_change_graphs_count(editing)) : 0;
    }
    // Only lanes of members that are heard count: of two members with 2 and 3 lanes, the second
    // muted, the group shows 2 rows. An id without an instrument adds none.
    size_t lanes = 0;
    for (const EntityId id : group.instruments) {
        const Instrument* member = find_instrument(id);
        if (member && instrument_is_heard(*member, any_soloed)) {
            lanes += member->control_change_graphs.size();
        }
    }
    return saturating_cast<int32_t>(lanes);
}

// The first instrument on the channel decides alone: if no group lists it, the result is null even
// when another instrument on that channel is in one. The groups are searched directly, so the
// reader side is enough.
StageGroup* stage_group_of_midi_channel(int64_t channel) {
    const Instrument* instrument = first_instrument_on(static_cast<uint64_t>(channel));
    return instrument ? group_listing(instrument->id) : nullptr;
}

EntityId instrument_by_midi_channel(int32_t channel) {
    // A negative channel turns into a huge unsigned one, far above `last_midi_channel`.
    const Instrument* instrument = first_instrument_on(static_cast<uint64_t>(channel));
    return instrument ? instrument->id : 0;
}

} // namespace wh
