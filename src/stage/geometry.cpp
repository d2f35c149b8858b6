/*
 * Turns the song's pan, zoom, grid and groups into positions on the stage. `StageLayout::current`
 * first places the rows of a group, which is cheap, and goes on to its members and lanes if the
 * group is in reach or held for its selection. Numbers from the song are checked or cut on the way
 * in, and a missing contents row is replaced by an empty one, so the later steps can calculate
 * without testing again. The other functions mostly answer questions about a finished layout, or
 * give the same positions to callers that have none.
 */
#include "stage/geometry.hpp"

#include "editing/editing.hpp"
#include "playback/midi_out_player.hpp"

#include <cmath>
#include <limits>

using namespace godot;

namespace wh {
namespace {

constexpr float tab_width = 18;
constexpr Extent tab_y{10, 70};
constexpr float least_overlay_height = 350;

/// Far beyond any level that the editor sets, yet its scale is a usable number.
constexpr float wildest_zoom = 100;

/// Rows and pitches are cut to this, which a float holds exactly and no sum of a few overflows.
constexpr int64_t wildest_row = int64_t{1} << 24;

int64_t tame_row(int64_t row) {
    return std::clamp(row, -wildest_row, wildest_row);
}

// NaN and infinity fail the first test, zero and negative sizes the second. Positions are divided
// by these sizes, so none of them may pass.
bool is_a_size(float size) {
    return std::isfinite(size) && size > 0;
}

template <class Row>
const Row* or_empty(const Row* row) {
    // One shared empty row per type, which lives as long as the program, so a layout may keep
    // pointing to it.
    static const Row empty;
    return row ? row : &empty;
}

/// How far beyond its rows and lanes what belongs to a group may be drawn or grabbed: the grips of its edges,
/// the lines they are drawn with, and a note that has just begun to sound.
float reach_beyond_group(const StageView& view) {
    constexpr float edges = 4;
    // The edges are in pixels and do not zoom, the growth is in world units and does. At a scale
    // of 2 this gives 4 + 7 * 2 = 18 pixels.
    return edges + note_full_growth * view.scale;
}

bool reaches(Extent y, Extent reach, const StageView& view) {
    // At a scale of 1 the margin is 11 pixels, so a lane from 100 to 140 counts as 89 to 151 and
    // is still in a reach that begins at 150.
    return reach.is_unbounded() || y.inset(-reach_beyond_group(view)).overlaps(reach);
}

/// Stacks the instrument's lanes from `top` down, and moves `top` below them. Only those in reach are kept.
std::vector<LaneLayout> lay_out_lanes(const Instrument& instrument, const GroupLayout& group, Extent reach,
                                      const StageView& view, float& top) {
    std::vector<LaneLayout> lanes;
    for (const ControlChangeGraph& graph : instrument.control_change_graphs) {
        const Extent y{top, top + group.lane_height};
        // Moves on even when the lane is then left out, so the lanes below keep their places. With
        // lanes 40 high from 200, the third lies at 280 whether or not the first two are kept.
        top += group.lane_height;
        if (reaches(y, reach, view)) {
            const auto* row = try_find_control_change_graph_contents(graph.id, model_state().editing_page);
            lanes.push_back({&graph, or_empty(row), y, group.row_height / 2});
        }
    }
    return lanes;
}

/// Whether a selectable member's selection makes the layout hold its group.
bool holds(const InstrumentContents& contents, const Instrument& instrument, HeldSelection held) {
    const auto any_in = [](const IdList& selected, const IdList& kept) {
        // Ids that a box selection keeps count as much as selected ones.
        return !selected.empty() || !kept.empty();
    };
    switch (held) {
    case HeldSelection::None:
        return false;
    case HeldSelection::Notes:
        return !contents.selected_notes.empty();
    case HeldSelection::Everything:
        return any_in(contents.selected_notes, contents.selected_notes_keep_when_box_selecting) ||
               std::ranges::any_of(instrument.control_change_graphs, [&](const ControlChangeGraph& graph) {
                   const auto* row =
                       try_find_control_change_graph_contents(graph.id, model_state().editing_page);
                   // A graph without a row on the editing page has nothing selected.
                   return row && any_in(row->selected_changes, row->selected_changes_keep_when_box_selecting);
               });
    }
    return false;
}

const InstrumentContents* contents_of(const Instrument& instrument) {
    return or_empty(try_find_instrument_contents(instrument.id, model_state().editing_page));
}

bool group_holds(const StageGroup& group, const SelectableInstruments& selectable, HeldSelection held) {
    return held != HeldSelection::None && std::ranges::any_of(group.instruments, [&](EntityId id) {
               const Instrument* instrument = try_find<Instrument>(id);
               return instrument && selectable.contains(*instrument, group) &&
                      holds(*contents_of(*instrument), *instrument, held);
           });
}

std::vector<MemberLayout> lay_out_members(const GroupLayout& group, const SelectableInstruments& selectable,
                                          LaidOutMembers wanted, StageReach reach, const StageView& view) {
    const IdList& ids = group.group->instruments;
    std::vector<MemberLayout> members;
    // Shared by all members: each one's lanes start where those of the one before ended. If the
    // rows end at 300 and the first member has two lanes of 40, the next member's begin at 380.
    float lane_top = group.rows.to;
    // The index also counts ids that are skipped below, so a missing instrument does not shift the
    // hues of the others.
    for (size_t index = 0; index < ids.size(); ++index) {
        const Instrument* instrument = try_find<Instrument>(ids[index]);
        if (!instrument) {
            continue;
        }
        const bool is_selectable = selectable.contains(*instrument, *group.group);
        if (!is_selectable && wanted == LaidOutMembers::Selectable) {
            continue;
        }
        const InstrumentContents* contents = contents_of(*instrument);
        // A member with a selection keeps all of its lanes when everything is held, even those out
        // of view. The other members of the group still keep just those in reach.
        const bool all_lanes = reach.held == HeldSelection::Everything && is_selectable &&
                               holds(*contents, *instrument, reach.held);
        members.push_back({
            .instrument = instrument,
            .contents = contents,
            .editing = instrument->id == group.group->editing_instrument,
            .selectable = is_selectable,
            .hue = hue_of_member(index, ids.size()),
            .lanes = is_selectable
                         ? lay_out_lanes(*instrument, group, all_lanes ? unbounded : reach.y, view, lane_top)
                         : std::vector<LaneLayout>(),
        });
    }
    return members;
}

/// A group's rows as the layout takes them: cut to what a float holds, and none where the range is inverted.
struct TamedRows {
    int64_t first_row;
    int64_t low_pitch;
    int64_t high_pitch;
};

TamedRows tamed_rows_of(const StageGroup& group) {
    const int64_t high_pitch = tame_row(group.y_midi_note_end);
    // An inverted range becomes an empty one: a begin of 70 and an end of 60 give a low pitch of
    // 61 and a high pitch of 60, hence a row count of 0.
    return {tame_row(group.y_pos), std::min(tame_row(group.y_midi_note_begin), high_pitch + 1), high_pitch};
}

/// The group's rows and the room that the song keeps for its lanes, without its members.
GroupLayout place_group(const StageGroup& group, const StageView& view, bool any_soloed) {
    const float row_height = model_state().grid.cell_world_height * view.scale;
    const TamedRows tamed = tamed_rows_of(group);
    GroupLayout layout{
        .group = &group,
        .first_row = tamed.first_row,
        .low_pitch = tamed.low_pitch,
        .high_pitch = tamed.high_pitch,
        .row_height = row_height,
        .lane_height = rows_per_lane * row_height,
        .lane_count = stage_group_graph_rows(group, any_soloed),
    };
    // With a translation of 10, a first row of 3 and rows 24 high, the top is 10 + 72 = 82.
    // Pitches 60 to 71 are 12 rows, so the rows end at 82 + 288 = 370.
    const float top = view.translation.y + static_cast<float>(layout.first_row) * row_height;
    layout.rows = {top, top + static_cast<float>(layout.row_count()) * row_height};
    return layout;
}

/// The lanes that the layout gives the group's members: one for each graph of each selectable member.
int64_t member_lane_count(const StageGroup& group, const SelectableInstruments& selectable) {
    int64_t lanes = 0;
    for (const EntityId id : group.instruments) {
        const Instrument* instrument = try_find<Instrument>(id);
        if (instrument && selectable.contains(*instrument, group)) {
            lanes += std::ssize(instrument->control_change_graphs);
        }
    }
    return lanes;
}

/// Whether anything of the group lies in reach: its rows, the lanes that the song keeps room for, and
/// those that the layout gives its members, which differ only in a damaged song.
bool group_reaches(const GroupLayout& group, const SelectableInstruments& selectable, Extent reach,
                   const StageView& view) {
    // The cheaper test comes first, as counting the members' lanes looks up every instrument of
    // the group.
    if (reach.is_unbounded() || reaches(group.rows_and_lanes(), reach, view)) {
        return true;
    }
    const float member_lanes =
        static_cast<float>(member_lane_count(*group.group, selectable)) * group.lane_height;
    const Extent all{group.rows.from, std::max(group.lanes().to, group.rows.to + member_lanes)};
    return reaches(all, reach, view);
}

/// Inside out while it holds no note.
struct NoteBounds {
    int64_t start = highest_int64;
    int64_t end = lowest_int64;
    int64_t low_pitch = highest_int64;
    int64_t high_pitch = lowest_int64;
};

NoteBounds bounds_of_selected_notes(const MemberLayout& member) {
    NoteBounds bounds;
    member.for_each_selected_note({lowest_int64, highest_int64}, [&](const Note& note) {
        bounds.start = std::min(bounds.start, note.song_pos.get());
        // Notes are sorted by their start, not their end, so an early long note may end last and
        // every note has to be compared.
        bounds.end = std::max(bounds.end, end_of(note));
        bounds.low_pitch = std::min(bounds.low_pitch, note.pitch.get());
        bounds.high_pitch = std::max(bounds.high_pitch, note.pitch.get());
    });
    return bounds;
}

} // namespace

TickRange full_range_of(const Page& page) {
    // An intro of 960, a length of 3840 and an outro of 480 give -960 to 4320.
    return {saturating_sub(0, page.intro_length), saturating_add(page.length, page.outro_length)};
}

int64_t pitch_of_row(const StageGroup& group, int64_t row) {
    // Rows count downwards and pitches upwards. With a top pitch of 72 at row 10, row 12 has pitch
    // 70.
    return saturating_sub(saturating_add(group.y_midi_note_end, group.y_pos), row);
}

StageView StageView::current() {
    const PanZoom& stored = model_state().pan_zoom;
    // NaN needs its own test, since `std::clamp` would hand it through. Infinite zooms are cut to
    // the limits.
    const float zoom =
        std::isnan(stored.zoom) ? 0 : std::clamp(stored.zoom.get(), -wildest_zoom, wildest_zoom);
    const Vec2 offset = stored.view_matrix_translation;
    const Vector2 translation(offset.x, offset.y);
    // A zoom of 0 gives a scale of 1, a zoom of 2 gives 1.44. If one coordinate of the translation
    // is not finite, both are dropped.
    return {
        .zoom = zoom,
        .scale = std::pow(zoom_base, zoom),
        .translation = is_finite(translation) ? translation : Vector2(),
        .ticks_per_beat = static_cast<float>(usable_ticks_per_beat()),
        .beat_world_width = model_state().grid.beat_world_width,
    };
}

float LaneLayout::y_of(int64_t value) const {
    // In a lane from 100 to 140 with a gutter of 5, zero lies at 135, the highest value at 105 and
    // half of it at 120.
    return y.to - gutter - static_cast<float>(value) / highest_midi_value * (y.size() - 2 * gutter);
}

int64_t LaneLayout::value_at(float screen_y) const {
    // The inverse of `y_of`. The share is cut to 0 to 1 below, so a pointer in the gutter or
    // outside the lane gives the nearest end value.
    const float share = (y.to - gutter - screen_y) / (y.size() - 2 * gutter);
    return saturating_cast<int64_t>(std::clamp(share, 0.0f, 1.0f) * highest_midi_value);
}

int64_t GroupLayout::pitch_at(float y) const {
    // With rows ending at 370, 24 high, and a low pitch of 60, a y of 350 gives 60 and a y of 346,
    // on the line, gives 61. Flooring to 32 bits keeps the sum from overflowing.
    const int64_t pitch = low_pitch + saturating_floor<int32_t>((rows.to - y) / row_height);
    // Not `std::clamp`, whose bounds must be in order: a group without rows has its low pitch
    // above its high one, and then gets the high one.
    return std::min(std::max(pitch, low_pitch), high_pitch);
}

// A group wholly below the keys, such as -20 to -5, gets 0 here and -5 as its highest key, so a
// loop from one to the other does not run.
int32_t GroupLayout::lowest_key() const {
    return static_cast<int32_t>(std::max<int64_t>(low_pitch, 0));
}

int32_t GroupLayout::highest_key() const {
    return static_cast<int32_t>(std::min(high_pitch, highest_midi_key));
}

const MemberLayout* GroupLayout::editing_member() const {
    const auto found = std::ranges::find_if(members, &MemberLayout::editing);
    return found == members.end() ? nullptr : &*found;
}

GroupRows stage_group_rows(const StageGroup& group, const SelectableInstruments& selectable) {
    const TamedRows tamed = tamed_rows_of(group);
    // The end is exclusive: pitches 60 to 71 from row 3 fill rows 3 to 14 and end at 15, where the
    // lanes begin.
    const int64_t notes_end = tamed.first_row + tamed.high_pitch - tamed.low_pitch + 1;
    return {tamed.first_row, notes_end + rows_per_lane * member_lane_count(group, selectable)};
}

Page* StageLayout::page_to_lay_out() {
    const ModelState& song = model_state();
    Page* page = try_find<Page>(song.editing_page);
    const bool has_a_grid = is_a_size(song.grid.cell_world_height) && is_a_size(song.grid.beat_world_width);
    return has_a_grid ? page : nullptr;
}

std::optional<StageLayout> StageLayout::current(StageReach reach, LaidOutMembers members) {
    Page* page = page_to_lay_out();
    if (!page) {
        return std::nullopt;
    }
    const StageView view = StageView::current();
    const TickRange full = full_range_of(*page);
    StageLayout layout{
        .view = view,
        .page = page,
        .page_x = {view.x_of(0), view.x_of(page->length)},
        .full_x = {view.x_of(full.first), view.x_of(full.last)},
    };
    // Made once and shared by all groups, as is the solo flag below.
    const SelectableInstruments selectable;
    const bool any_soloed = any_instrument_is_soloed();
    for (const StageGroup& group : model_state().stage_groups) {
        GroupLayout placed = place_group(group, view, any_soloed);
        // A group out of reach costs no member layout. Its selection is examined just when the
        // test for reach has failed.
        if (group_reaches(placed, selectable, reach.y, view) || group_holds(group, selectable, reach.held)) {
            placed.members = lay_out_members(placed, selectable, members, reach, view);
            // Moving the group keeps its members' pointers valid, as they lead to the song or to
            // the shared empty rows and not into `placed`.
            layout.groups.push_back(std::move(placed));
        }
    }
    return layout;
}

Rect2 StageLayout::intro_tab() const {
    // The tabs lie outside the full range and keep their width at any zoom. If the intro starts at
    // 50, its tab takes 32 to 50.
    return rect_of({full_x.from - tab_width, full_x.from}, tab_y);
}

Rect2 StageLayout::outro_tab() const {
    return rect_of({full_x.to, full_x.to + tab_width}, tab_y);
}

const GroupLayout* StageLayout::find_group(EntityId id) const {
    const auto found = std::ranges::find(groups, id, [](const GroupLayout& each) { return each.group->id; });
    return found == groups.end() ? nullptr : &*found;
}

const LaneLayout* StageLayout::find_lane(EntityId graph) const {
    const LaneLayout* found = nullptr;
    for_each_selectable([&](const GroupLayout&, const MemberLayout& member) {
        for (const LaneLayout& lane : member.lanes) {
            // The visit cannot be stopped early, so the test of `found` keeps the first match. A
            // lane that was left out of the layout gives null.
            if (!found && lane.graph->id == graph) {
                found = &lane;
            }
        }
    });
    return found;
}

StageReach stage_reach(Extent wanted) {
    const bool velocity = model_state().mouse_tool == WH_MouseToolType_EditVelocity;
    // The velocity box spans all selected notes. Without their groups it would change its size as
    // they scroll out of view.
    return {wanted, velocity ? HeldSelection::Notes : HeldSelection::None};
}

Rect2 stage_velocity_overlay_rect(const StageLayout& layout) {
    // Inverted to the extreme, so that the first union yields exactly the other extent, and a
    // result that is still inverted means that no note was found.
    constexpr Extent nothing{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    const auto united = [](Extent a, Extent b) -> Extent {
        return {std::min(a.from, b.from), std::max(a.to, b.to)};
    };
    Extent x = nothing;
    Extent y = nothing;
    layout.for_each_selectable([&](const GroupLayout& group, const MemberLayout& member) {
        if (const NoteBounds notes = bounds_of_selected_notes(member); notes.low_pitch <= notes.high_pitch) {
            x = united(x, {layout.view.x_of(notes.start), layout.view.x_of(notes.end)});
            y = united(y, {group.row_of(notes.high_pitch).from, group.row_of(notes.low_pitch).to});
        }
    });
    if (y.from > y.to) {
        return {};
    }
    // The box grows upwards from a fixed bottom. Notes from 400 to 460 give 110 to 460, while a
    // box taller than the least height stays as it is.
    return rect_of(x, {std::min(y.from, y.to - least_overlay_height), y.to});
}

float velocity_y(const Rect2& box, int64_t velocity) {
    // The highest value lies at the top edge and zero at the bottom. In a box at 100 with a height
    // of 350, half the highest value lies at 275.
    return box.position.y + (1 - static_cast<float>(velocity) / highest_midi_value) * box.size.y;
}

float hue_of_member(size_t index, size_t member_count) {
    // Four members get 0, 0.25, 0.5 and 0.75. The hue stays below 1, which would look like 0
    // again, and the test also prevents a division by zero members.
    return index < member_count ? static_cast<float>(index) / static_cast<float>(member_count) : 0;
}

float stage_playhead_world_x() {
    const ModelState& song = model_state();
    // At rest the playhead shows where playing would start. While playing, its place comes from
    // the player's time, converted to beats by way of the editing page.
    if (!song.player.playing) {
        return song_pos_to_world_x(song.player.playhead_start_ticks);
    }
    const int64_t usec = midi_out_player->microseconds_into_main_play_page();
    return usec_to_beats(song.editing_page, usec) * song.grid.beat_world_width;
}

float stage_playhead_screen_x(const StageView& view) {
    // The same transform as `StageView::to_screen`, for x alone.
    return stage_playhead_world_x() * view.scale + view.translation.x;
}

} // namespace wh
