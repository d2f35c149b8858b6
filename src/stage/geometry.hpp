// Where everything lies on the stage, in stage-local pixels. The hit test and the draw pass both ask here, so
// what can be grabbed is what is shown.
//
// A layout is a snapshot that points into the song: use it before the next edit. It leaves out whatever a
// damaged song lacks, so its users need no checks of their own.
#pragma once

#include "editing/arithmetic.hpp"
#include "editing/world.hpp"
#include "model/model.hpp"
#include "stage/id_set.hpp"

#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace wh {

class SelectableInstruments;

constexpr int64_t highest_midi_key = midi_key_count - 1;

constexpr float key_column_width = 100;

/// Of a controller point, in world units.
constexpr float point_radius = 6;

/// Of a velocity handle, in pixels.
constexpr float handle_radius = 8;

/// The scale is this number raised to the zoom level.
constexpr float zoom_base = 1.2f;

/// How far a note that has just begun to sound reaches beyond its place, in world units.
constexpr float note_full_growth = 7;

/// A stretch of one axis.
struct Extent {
    float from = 0;
    float to = 0;

    static Extent starting(float start, float size) { return {start, start + size}; }
    static Extent around(float centre, float reach) { return {centre - reach, centre + reach}; }

    float size() const { return to - from; }
    float centre() const { return (from + to) / 2; }
    bool holds(float value) const { return from <= value && value < to; }
    /// As `holds`, with the far end included.
    bool touches(float value) const { return from <= value && value <= to; }
    bool overlaps(Extent other) const { return from < other.to && other.from < to; }
    bool is_unbounded() const { return std::isinf(from) && from < 0 && std::isinf(to) && to > 0; }
    Extent ordered() const { return to < from ? Extent{to, from} : *this; }
    Extent inset(float by) const { return {from + by, to - by}; }
    Extent within(Extent outer) const { return {std::max(from, outer.from), std::min(to, outer.to)}; }
};

/// Of a layout that leaves no group out.
constexpr Extent unbounded{-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};

inline bool is_finite(godot::Vector2 point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

inline Extent x_extent(const godot::Rect2& rect) {
    return {rect.position.x, rect.position.x + rect.size.x};
}

inline Extent y_extent(const godot::Rect2& rect) {
    return {rect.position.y, rect.position.y + rect.size.y};
}

inline godot::Rect2 rect_of(Extent x, Extent y) {
    return {x.from, y.from, x.size(), y.size()};
}

/// A stretch of song time, both ends included.
struct TickRange {
    int64_t first = 0;
    int64_t last = 0;

    /// `first` where the range is empty.
    int64_t clamp(int64_t song_pos) const { return std::max(first, std::min(song_pos, last)); }
};

/// The events of a list sorted by `song_pos` that start within `range`.
template <class Events>
auto events_in(Events& events, TickRange range) {
    const auto first = std::partition_point(events.begin(), events.end(),
                                            [&](const auto& event) { return event.song_pos < range.first; });
    const auto last = std::partition_point(first, events.end(),
                                           [&](const auto& event) { return event.song_pos <= range.last; });
    return std::span(first, last);
}

/// From the intro's start to the outro's end.
TickRange full_range_of(const Page& page);

inline int64_t end_of(const Note& note) {
    return saturating_add(note.song_pos, note.length);
}

/// The pitch that a row of the world would have in the group, were the group to reach that far.
int64_t pitch_of_row(const StageGroup& group, int64_t row);

/// The song's zoom and translation, or neutral ones in place of those that nothing can be shown with.
struct StageView {
    float zoom = 0;
    float scale = 1;
    godot::Vector2 translation;
    // The song's, kept here so that placing a note costs no call; as `song_pos_to_world_x` reads them.
    float ticks_per_beat = 1;
    float beat_world_width = 1;

    static StageView current();

    godot::Vector2 to_screen(godot::Vector2 world) const { return world * scale + translation; }
    godot::Vector2 to_world(godot::Vector2 screen) const { return (screen - translation) / scale; }
    godot::Rect2 rect_between(godot::Vector2 world_corner, godot::Vector2 opposite) const {
        return godot::Rect2(to_screen(world_corner), (opposite - world_corner) * scale).abs();
    }
    /// Exactly `song_pos_to_world_x(ticks) * scale`.
    float width_of(int64_t ticks) const {
        return static_cast<float>(ticks) / ticks_per_beat * beat_world_width * scale;
    }
    float x_of(int64_t song_pos) const { return width_of(song_pos) + translation.x; }
    Extent x_of(int64_t song_pos, int64_t length) const {
        return Extent::starting(x_of(song_pos), width_of(length));
    }
    int64_t song_pos_at(float x) const { return world_x_to_song_pos((x - translation.x) / scale); }
    TickRange ticks_in(Extent x) const { return {song_pos_at(x.from), song_pos_at(x.to)}; }
};

struct LaneLayout {
    const ControlChangeGraph* graph;
    const ControlChangeGraphContents* contents; ///< never null; empty where the song has no row
    Extent y;
    float gutter; ///< half a row at the top and at the bottom, which the values leave free

    float y_of(int64_t value) const;
    int64_t value_at(float screen_y) const;
};

/// The notes of a member in view that the draw pass draws once more, in the order in which it draws them.
struct VisibleNotes {
    std::vector<const Note*> selected;
    std::vector<const Note*> hovered; ///< under the pointer or on the key under it, and not selected
};

/// An instrument within its group.
struct MemberLayout {
    const Instrument* instrument;
    const InstrumentContents* contents; ///< never null; empty where the song has no row
    bool editing;
    bool selectable;
    float hue;                     ///< tells it from the other members while all are selectable
    std::vector<LaneLayout> lanes; ///< none unless it is selectable

    /// Those that reach into `ticks`, in song order.
    void for_each_selected_note(TickRange ticks, auto visit) const {
        if (contents->selected_notes.empty()) {
            return;
        }
        const IdSet& selected = selected_notes();
        for (const Note& note : events_in(contents->notes, {lowest_int64, ticks.last})) {
            if (end_of(note) >= ticks.first && selected.contains(note.id)) {
                visit(note);
            }
        }
    }

    /// Built when first asked for, as one step asks several times. A layout lasts for one step, and what
    /// changes the selection reads the rows themselves.
    const IdSet& selected_notes() const {
        if (!selected_notes_) {
            selected_notes_.emplace(contents->selected_notes);
        }
        return *selected_notes_;
    }

    mutable std::optional<IdSet> selected_notes_ = {};
    /// Once the draw pass has gathered them.
    mutable std::optional<VisibleNotes> visible_notes_ = {};
};

struct GroupLayout {
    const StageGroup* group;
    int64_t first_row;
    int64_t low_pitch;
    int64_t high_pitch;
    float row_height;
    Extent rows;
    float lane_height;
    int32_t lane_count; ///< that the song keeps room for
    std::vector<MemberLayout> members;

    bool shows(int64_t pitch) const { return low_pitch <= pitch && pitch <= high_pitch; }
    int64_t row_count() const { return high_pitch - low_pitch + 1; }
    Extent lanes() const { return {rows.to, rows.to + static_cast<float>(lane_count) * lane_height}; }
    Extent rows_and_lanes() const { return {rows.from, lanes().to}; }
    Extent row_of(int64_t pitch) const {
        const float top =
            rows.from + (static_cast<float>(high_pitch) - static_cast<float>(pitch)) * row_height;
        return {top, top + row_height};
    }
    /// A line between two rows belongs to the upper one.
    int64_t pitch_at(float y) const;

    // The pitches shown that are MIDI keys. Only these have keys and grid lines.
    int32_t lowest_key() const;
    int32_t highest_key() const;

    /// Null when no member is the editing instrument.
    const MemberLayout* editing_member() const;
};

/// The rows of the world that a group's note rows and its members' lanes take.
struct GroupRows {
    int64_t first;
    int64_t end; ///< the row after the last lane that the layout gives a member
};

/// As the layout places them.
GroupRows stage_group_rows(const StageGroup& group, const SelectableInstruments& selectable);

/// Which members of its groups a layout holds. What a press takes is of selectable members alone.
enum class LaidOutMembers { All, Selectable };

/// The groups that a layout holds for their selection, which some tools read wherever it lies. Only that of
/// selectable members counts.
enum class HeldSelection {
    None,
    Notes,      ///< of groups with notes selected, as the velocity tool's box spans them
    Everything, ///< of groups with notes or points selected or kept by a box, with all of their lanes
};

/// What a layout must hold: whatever may be drawn or grabbed within `y`, in stage-local pixels, and the
/// groups of `held`.
struct StageReach {
    StageReach(Extent y = unbounded, HeldSelection held = HeldSelection::None) : y(y), held(held) {}

    Extent y;
    HeldSelection held;
};

struct StageLayout {
    StageView view;
    Page* page;
    Extent page_x; ///< from tick 0 to the page's length
    Extent full_x; ///< with the intro and the outro
    /// Those in reach, in the song's order.
    std::vector<GroupLayout> groups;

    /// None without an editing page, or with a grid whose cells have no size. Of the groups, and of their
    /// lanes, it lays out only those in `reach`: a song of thousands of groups is laid out in the time of the
    /// few in view.
    static std::optional<StageLayout> current(StageReach reach = {},
                                              LaidOutMembers members = LaidOutMembers::All);

    /// The editing page, where a layout can be made.
    static Page* page_to_lay_out();

    godot::Rect2 intro_tab() const;
    godot::Rect2 outro_tab() const;

    // Null when it is not shown.
    const GroupLayout* find_group(EntityId id) const;
    const LaneLayout* find_lane(EntityId graph) const;

    godot::Vector2 point_at(const LaneLayout& lane, int64_t song_pos, int64_t value) const {
        return {view.x_of(song_pos), lane.y_of(value)};
    }

    /// Calls `visit(group, member)`.
    void for_each_selectable(auto visit) const {
        for (const GroupLayout& group : groups) {
            for (const MemberLayout& member : group.members) {
                if (member.selectable) {
                    visit(group, member);
                }
            }
        }
    }
};

/// `wanted`, and while the velocity tool is in use the groups with notes selected, wherever they lie.
StageReach stage_reach(Extent wanted);

/// The box of the velocity tool: around the selected notes, and tall enough to aim in. Empty without them.
godot::Rect2 stage_velocity_overlay_rect(const StageLayout& layout);

/// The height at which `velocity` lies in the box.
float velocity_y(const godot::Rect2& box, int64_t velocity);

/// The members of a group share out the colour circle, in their order.
float hue_of_member(size_t index, size_t member_count);

float stage_playhead_world_x();
float stage_playhead_screen_x(const StageView& view);

} // namespace wh
