/*
 * Turns a pointer position into the hover state of the stage: the area and row below it, the one
 * thing a press would hit, and lists of what lies there. stage_hit_test clears the old result,
 * notes the basis and cursor position, lays out the groups near the pointer and runs a HitTest on
 * them. HitTest first finds the area and tag row, then picks the hit by a fixed priority; the
 * later steps read what the earlier ones left in note_rows_, lane_, tag_row_ and the stage.
 * Results go straight into the Stage, so a run has to start from a cleared hover.
 */
#include "stage/hit_test.hpp"

#include "editing/arithmetic.hpp"
#include "stage/geometry.hpp"
#include "stage/row_bounds.hpp"
#include "stage/tag_rows.hpp"

#include <cmath>

using namespace godot;

namespace wh {
namespace {

// How far to either side of a line the pointer still grabs it, in pixels.
constexpr float edge_reach = 3;
constexpr float playhead_reach = 4.5f;

/// One hit test. The `hit_` functions say whether they found something.
class HitTest {
public:
    // Keeps references to the stage and the layout, so both must outlive the test.
    HitTest(Stage& stage, const StageLayout& layout, const Theme& theme, Vector2 pointer, Vector2 stage_size)
        : stage_(stage), layout_(layout), slots_(theme), pointer_(pointer), stage_size_(stage_size) {}

    void run() {
        stage_.cursor_row =
            saturating_floor<int32_t>(stage_.cursor_world_pos.y / model_state().grid.cell_world_height);
        // Lanes are searched only when no note rows hold the pointer, so at most one of note_rows_
        // and lane_ is set. The tag row is found independently and may be set along with either.
        if (!hover_note_rows()) {
            hover_lane();
        }
        hover_tag_row();
        // With the velocity tool, tags, points and notes are not looked at: the overlay and the
        // piano keys are all that can be hit, and hovered_velocity_notes is the one list filled.
        if (model_state().mouse_tool == WH_MouseToolType_EditVelocity) {
            hover_velocity_overlay();
            hit_piano_key(); // the keys cover the overlay
        } else {
            collect_hovered();
            find_topmost();
        }
    }

private:
    // Never gives None, so None in a span means that no area or row was found at all.
    StageSpan span_of(Extent x) const { return x.holds(pointer_.x) ? StageSpan::Inside : StageSpan::Outside; }

    void enter(StageArea area, const GroupLayout& group) {
        stage_.hover_area = area;
        stage_.hover_area_span = span_of(layout_.full_x);
        stage_.hover_group = group.group->id;
    }

    bool hover_note_rows() {
        for (const GroupLayout& group : layout_.groups) {
            if (group.rows.holds(pointer_.y)) {
                enter(StageArea::NoteRows, group);
                stage_.hover_pitch = group.pitch_at(pointer_.y);
                note_rows_ = &group;
                return true;
            }
        }
        return false;
    }

    void hover_lane() {
        layout_.for_each_selectable([&](const GroupLayout& group, const MemberLayout& member) {
            for (const LaneLayout& lane : member.lanes) {
                // The walk cannot stop early, so the check of lane_ keeps the first match from
                // being replaced by a later one.
                if (!lane_ && lane.y.holds(pointer_.y)) {
                    enter(StageArea::ControllerLane, group);
                    stage_.hover_pitch = member.instrument->id;
                    stage_.hover_graph = lane.graph->id;
                    stage_.hover_value = lane.value_at(pointer_.y);
                    lane_ = &lane;
                }
            }
        });
    }

    void hover_tag_row() {
        for (const TagRowInfo& info : tag_rows) {
            if (stage_tag_row_shown(stage_, info.row) && slots_.y_of(info.row).holds(pointer_.y)) {
                stage_.hover_tag_row = info.row;
                stage_.hover_tag_row_span = span_of(layout_.page_x);
                tag_row_ = &info;
            }
        }
    }

    void hover_velocity_overlay() {
        const Rect2 overlay = stage_velocity_overlay_rect(layout_);
        // 0 at the overlay's bottom and 1 at its top, but beyond that range when the pointer is
        // outside. With an overlay 100 pixels high and the pointer 10 above it, the share is 1.1,
        // the raw velocity 140 and the clamped one 127.
        const float share = (overlay.get_end().y - pointer_.y) / overlay.size.y;
        stage_.velocity_overlay_on = true;
        stage_.hover_velocity_raw = saturating_round<int32_t>(share * highest_midi_value);
        stage_.hover_velocity = std::clamp(stage_.hover_velocity_raw, 0, highest_midi_value);
        // Handles sit at the start of their notes and reach handle_radius to either side. The
        // extra pixel keeps this preselection wider than the exact tests in hover_velocity_bar.
        const TickRange nearby = layout_.view.ticks_in(Extent::around(pointer_.x, handle_radius + 1));
        layout_.for_each_selectable([&](const GroupLayout& group, const MemberLayout& member) {
            member.for_each_selected_note(
                nearby, [&](const Note& note) { hover_velocity_bar(overlay, group, member, note); });
        });
    }

    /// Of all the bars, the last handle in reach is hit, or else the first column.
    void hover_velocity_bar(const Rect2& overlay, const GroupLayout& group, const MemberLayout& member,
                            const Note& note) {
        const Extent x = x_of(note);
        const bool in_column = x.touches(pointer_.x);
        if (in_column) {
            // Each column that the pointer touches is listed, whichever single note becomes the
            // hit.
            stage_.hovered_velocity_notes.push_back(note.id);
        }
        if (is_near({x.from, velocity_y(overlay, note.velocity)}, handle_radius)) {
            hit_note(StageHitKind::VelocityHandle, group, member, note);
        } else if (in_column && !has_hit()) {
            hit_note(StageHitKind::VelocityColumn, group, member, note);
        }
    }

    void collect_hovered() {
        if (tag_row_) {
            for_each_tag([&](EntityId tag, const Rect2&) { stage_.hovered_tags.push_back(tag); });
        } else if (note_rows_) {
            // Only notes of the editing member are listed, even when all_selectable lets hit_notes
            // hit those of other members. The member may be null, which for_each_note_on_row
            // accepts.
            collect_notes(note_rows_->editing_member());
        } else {
            for_each_point([&](EntityId point) {
                stage_.hovered_points.push_back({point, lane_->graph->id});
            });
        }
    }

    void collect_notes(const MemberLayout* member) {
        // A drag goes on outside the stage, where the eraser must not take what the user cannot see.
        const TickRange visible = layout_.view.ticks_in({0, stage_size_.x});
        for_each_note_on_row(member, [&](const Note& note) {
            if (x_of(note).touches(pointer_.x) && end_of(note) >= visible.first &&
                note.song_pos <= visible.last) {
                stage_.hovered_notes.push_back({note.id, member->instrument->id});
            }
        });
    }

    // The order is the priority: the first test that finds something ends the chain, so a note
    // under the playhead is hit before the playhead. The tests that end in has_hit() rely on
    // nothing having been hit before them.
    bool find_topmost() {
        return hit_piano_key() || hit_tag() || hit_point() || hit_notes() || hit_playhead() ||
               hit_empty_tag_row() || hit_tabs() || hit_group_edges() || hit_page_end() || hit_empty_area();
    }

    // Clears the instrument and the note, so that a piano key replacing a velocity handle does not
    // keep the handle's note. Always returns true, to close a chain of conditions.
    bool hit(StageHitKind kind, EntityId id = 0) {
        stage_.hit_kind = kind;
        stage_.hit_id = id;
        stage_.hit_instrument = stage_.hit_note = 0;
        return true;
    }

    void hit_note(StageHitKind kind, const GroupLayout& group, const MemberLayout& member, const Note& note) {
        // Has to come first, because hit() zeroes the two fields set below.
        hit(kind, group.group->id);
        stage_.hit_instrument = member.instrument->id;
        stage_.hit_note = note.id;
    }

    bool has_hit() const { return stage_.hit_kind != StageHitKind::Nothing; }

    bool hit_piano_key() {
        // Without note rows hover_pitch may hold an instrument's id, so it must not be read as a
        // pitch.
        if (!note_rows_ || !Extent{0, key_column_width}.holds(pointer_.x)) {
            return false;
        }
        stage_.hit_pitch = saturating_cast<int32_t>(stage_.hover_pitch);
        return hit(StageHitKind::PianoKey, stage_.hover_group);
    }

    bool hit_tag() {
        // Where tags overlap, the last one visited wins, since each visit overwrites the hit and
        // its box together.
        for_each_tag([&](EntityId tag, const Rect2& box) {
            hit(tag_row_->tag_hit, tag);
            stage_.hit_tag_rect = box;
        });
        return has_hit();
    }

    bool hit_point() {
        for_each_point([&](EntityId point) { hit(StageHitKind::ControllerPoint, point); });
        return has_hit();
    }

    bool hit_notes() {
        // Without note rows nothing has been hit yet, so has_hit() gives false here; after a hit
        // in the editing member it gives true.
        if (!note_rows_ || hit_notes_of(note_rows_->editing_member())) {
            return has_hit();
        }
        // The other members come second, so a note of the editing member wins even over one that
        // starts later. Among the others, the first member with a hit ends the search.
        return model_state().all_selectable &&
               std::ranges::any_of(note_rows_->members, [&](const MemberLayout& member) {
                   return !member.editing && hit_notes_of(&member);
               });
    }

    /// The note that starts last wins.
    bool hit_notes_of(const MemberLayout* member) {
        for_each_note_on_row(member, [&](const Note& note) {
            const Extent x = x_of(note);
            // The start edge is tested first, so it wins where both grips overlap: on a note from
            // x 100 to 104, a pointer at 102 takes the start and one at 104 the end. As no note
            // right of the pointer is visited, the start is grabbed from 100 to 103, while the end
            // also reaches 3 pixels past the note.
            if (Extent::around(x.from, edge_reach).touches(pointer_.x)) {
                hit_note(StageHitKind::NoteStartEdge, *note_rows_, *member, note);
            } else if (Extent::around(x.to, edge_reach).touches(pointer_.x)) {
                hit_note(StageHitKind::NoteEndEdge, *note_rows_, *member, note);
            } else if (x.touches(pointer_.x)) {
                hit_note(StageHitKind::NoteBody, *note_rows_, *member, note);
            }
        });
        return has_hit();
    }

    bool hit_playhead() {
        return Extent::around(stage_playhead_screen_x(layout_.view), playhead_reach).touches(pointer_.x) &&
               hit(StageHitKind::Playhead);
    }

    bool hit_empty_tag_row() {
        // The span is Inside only after hover_tag_row has set tag_row_, so the pointer is not null
        // here. Beside the page the test fails and the tabs get their turn.
        return stage_.hover_tag_row_span == StageSpan::Inside && hit(tag_row_->empty_hit);
    }

    bool hit_tabs() {
        return (layout_.intro_tab().has_point(pointer_) && hit(StageHitKind::IntroTab)) ||
               (layout_.outro_tab().has_point(pointer_) && hit(StageHitKind::OutroTab));
    }

    bool hit_group_edges() {
        const auto hit_edge = [&](StageHitKind kind, float y, const GroupLayout& group) {
            return Extent::around(y, edge_reach).holds(pointer_.y) && hit(kind, group.group->id);
        };
        // Where edges of two groups are both in reach, the group that comes first in the layout
        // wins, and within a group the top edge.
        return layout_.full_x.holds(pointer_.x) &&
               std::ranges::any_of(layout_.groups, [&](const GroupLayout& group) {
                   return hit_edge(StageHitKind::GroupTopEdge, group.rows.from, group) ||
                          hit_edge(StageHitKind::GroupBottomEdge, group.rows.to, group);
               });
    }

    bool hit_page_end() {
        return Extent::around(layout_.page_x.to, edge_reach).holds(pointer_.x) &&
               Extent{0, stage_size_.y}.holds(pointer_.y) && hit(StageHitKind::PageEnd);
    }

    bool hit_empty_area() {
        // Inside implies that enter() ran, so without note rows it was a lane. If this fails too,
        // the hit stays Nothing.
        return stage_.hover_area_span == StageSpan::Inside &&
               hit(note_rows_ ? StageHitKind::EmptyNoteRows : StageHitKind::EmptyLane);
    }

    Extent x_of(const Note& note) const { return layout_.view.x_of(note.song_pos, note.length); }

    bool is_near(Vector2 point, float reach) const {
        return point.distance_squared_to(pointer_) <= reach * reach;
    }

    /// The events whose screen x lies within `x`.
    template <class Event>
    std::span<const Event> events_at(const ModelList<Event>& events, Extent x) const {
        const auto screen_x = [&](const Event& event) { return layout_.view.x_of(event.song_pos); };
        // Two binary searches, which need the events sorted by song position. Both ends of `x` are
        // included, and the second search starts at the first one's result, so the span is never
        // negative.
        const Event* first = std::partition_point(
            events.begin(), events.end(), [&](const Event& event) { return screen_x(event) < x.from; });
        return {first, std::partition_point(first, events.end(),
                                            [&](const Event& event) { return screen_x(event) <= x.to; })};
    }

    /// The screen x left of which a note starts too early to reach the pointer, even with its end's grip.
    float earliest_reach(const MemberLayout& member) const {
        // A long note may start far to the left and still lie under the pointer, so the member's
        // longest note sets the distance. With a longest note 200 pixels wide and the pointer at
        // 500, the reach is 203 and the search starts just below 296.
        const float reach = edge_reach + layout_.view.width_of(note_row_bounds(*member.contents).longest);
        // Room for the rounding of places far from the stage's origin.
        const float rounding = 1 + std::abs(pointer_.x) * 1e-5f + reach * 1e-5f;
        return pointer_.x - reach - rounding;
    }

    /// The notes of a selectable member that lie at the pointer's height and do not start right of it.
    void for_each_note_on_row(const MemberLayout* member, auto visit) const {
        if (!member || !member->selectable) {
            return;
        }
        // On the line between two rows the pointer touches both.
        const int64_t lowest = std::max(stage_.hover_pitch - 1, note_rows_->low_pitch);
        // Clamped to the group's own pitches: on the lowest row, 60 say, the range is 60 to 61.
        const int64_t highest = std::min(stage_.hover_pitch + 1, note_rows_->high_pitch);
        // Visits in order of start, which is what lets the last note win in hit_notes_of.
        for (const Note& note : events_at(member->contents->notes, {earliest_reach(*member), pointer_.x})) {
            const int64_t pitch = note.pitch;
            if (lowest <= pitch && pitch <= highest && note_rows_->row_of(pitch).touches(pointer_.y)) {
                visit(note);
            }
        }
    }

    /// The ids of the controller points under the pointer.
    void for_each_point(auto visit) const {
        if (!lane_) {
            return;
        }
        const float reach = point_radius * layout_.view.scale;
        // Narrows by x alone; the circle around each point is tested next, as the value decides
        // its height.
        for (const auto& change : events_at(lane_->contents->changes, Extent::around(pointer_.x, reach))) {
            if (is_near(layout_.point_at(*lane_, change.song_pos, change.value), reach)) {
                visit(change.id);
            }
        }
    }

    /// The id and the box of each tag under the pointer.
    void for_each_tag(auto visit) const {
        visit_tag_row(*layout_.page, stage_.hover_tag_row, [&](const TagRowInfo& info, auto track) {
            for (const auto& change : track.events()) {
                const Rect2 box = slots_.box(info.row, layout_.view.x_of(change.song_pos));
                if (box.has_point(pointer_)) {
                    visit(change.id, box);
                }
            }
        });
    }

    Stage& stage_;
    const StageLayout& layout_;
    const TagSlots slots_;
    const Vector2 pointer_;
    const Vector2 stage_size_;

    // What the pointer is over, once that is known.
    const GroupLayout* note_rows_ = nullptr;
    // Points into layout_, as note_rows_ does.
    const LaneLayout* lane_ = nullptr;
    // Set together with stage_.hover_tag_row, which for_each_tag goes by.
    const TagRowInfo* tag_row_ = nullptr;
};

} // namespace

// Holds the playhead's place separately, as hit_playhead depends on it and not just on the view
// and the song.
Stage::HoverBasis stage_hover_basis(const StageView& view, Vector2 pointer, const Rect2& stage_rect) {
    return {.pointer = pointer,
            .stage_size = stage_rect.size,
            .zoom = view.zoom,
            .translation = view.translation,
            .playhead_x = stage_playhead_screen_x(view),
            .change_count = song_change_count()};
}

void stage_clear_hover(Stage& stage) {
    // Assigns the StageHover part alone, leaving the rest of the stage as it is. The lists and the
    // basis lie outside that part and are therefore cleared one by one.
    static_cast<StageHover&>(stage) = {};
    stage.hovered_notes.clear();
    stage.hovered_points.clear();
    stage.hovered_tags.clear();
    stage.hovered_velocity_notes.clear();
    stage.hover_basis.reset();
}

void stage_hit_test(Stage& stage, const StageWindow& window, Vector2 pointer, const Rect2& stage_rect) {
    stage_clear_hover(stage);

    const StageView view = StageView::current();
    // Must follow the clearing, which resets the basis.
    stage.hover_basis = stage_hover_basis(view, pointer, stage_rect);
    stage.cursor_world_pos = view.to_world(pointer);
    stage.cursor_song_pos = world_x_to_song_pos(stage.cursor_world_pos.x);
    // The groups and lanes that hold the pointer, or whose edges lie near it, and what of them can be taken.
    const std::optional<StageLayout> layout =
        StageLayout::current(stage_reach({pointer.y, pointer.y}), LaidOutMembers::Selectable);
    // Without a layout the hover keeps its defaults, apart from the basis and the cursor positions
    // set above.
    if (layout) {
        HitTest(stage, *layout, window.theme(), pointer, stage_rect.size).run();
    }
}

} // namespace wh
