#include "editing/editing.hpp"
#include "stage/layers.hpp"
#include "stage/row_bounds.hpp"

#include <array>
#include <limits>

using namespace godot;

namespace wh {
namespace {

using Mode = StageInteractionMode;

/// How far a note that has just begun to sound reaches beyond its place, in world units.
constexpr float full_growth = 7;

const Color overlap_color{1, 0, 1, 0.75f};

/// The colours of one instrument's notes or points, by velocity or value.
class Palette {
public:
    Palette(const MemberLayout& member, Emphasis emphasis) {
        const bool by_instrument = model_state().all_selectable;
        for (int32_t value = 0; value <= highest_midi_value; ++value) {
            colors_[value] = event_color(by_instrument ? member.hue : hue_of_value(value), emphasis);
        }
    }

    const Color& operator[](int64_t value) const {
        return colors_[std::clamp<int64_t>(value, 0, highest_midi_value)];
    }

private:
    std::array<Color, highest_midi_value + 1> colors_;
};

/// The furthest that the notes of each key have reached so far.
class OverlapFinder {
public:
    OverlapFinder() { ends_.fill(lowest_int64); }

    /// Takes the notes in song order, and gives the ticks for which earlier ones sound on into this one.
    int64_t add(const Note& note) {
        const int64_t key = note.pitch;
        if (key < 0 || key > highest_midi_key) {
            return 0;
        }
        const int64_t end = end_of(note);
        const int64_t covered_until = std::min(ends_[key], end);
        ends_[key] = std::max(ends_[key], end);
        return covered_until > note.song_pos ? saturating_sub(covered_until, note.song_pos) : 0;
    }

private:
    std::array<int64_t, midi_key_count> ends_;
};

struct NoteBox {
    Extent x;
    Extent y;
};

NoteBox box_of(const StageView& view, const GroupLayout& group, const Note& note, int64_t offset = 0) {
    const float fade = note.grow_fade;
    const float growth = fade > 0 ? std::min(fade, 1.0f) * full_growth * view.scale : 0;
    return {view.x_of(saturating_add(note.song_pos, offset), note.length).inset(-growth),
            group.row_of(note.pitch).inset(-growth)};
}

/// The member's notes and those being recorded, in song order, as far as they are in view. Gathered once a
/// draw pass, for the normal drawing and both emphases.
const std::vector<const Note*>& visible_notes(const StageFrame& frame, const GroupLayout& group,
                                              const MemberLayout& member) {
    std::optional<std::vector<const Note*>>& found = member.visible_notes_;
    if (found) {
        return *found;
    }
    found.emplace();
    const TickRange view = frame.layout.view.ticks_in(frame.paint.all_x());
    const auto take_if_visible = [&](const Note& note) {
        if (end_of(note) >= view.first && note.song_pos <= view.last && group.shows(note.pitch)) {
            found->push_back(&note);
        }
    };
    std::vector<const Note*> take;
    for (const Note& note : member.contents->recording_notes) {
        take.push_back(&note);
    }
    std::ranges::stable_sort(take, {}, [](const Note* note) { return note->song_pos.get(); });
    auto recorded = take.cbegin();
    // No note that starts before this reaches into the view.
    const int64_t earliest = saturating_sub(view.first, note_row_bounds(*member.contents).longest);
    for (const Note& note : events_in(member.contents->notes, {earliest, view.last})) {
        for (; recorded != take.cend() && (*recorded)->song_pos <= note.song_pos; ++recorded) {
            take_if_visible(**recorded);
        }
        take_if_visible(note);
    }
    std::for_each(recorded, take.cend(), [&](const Note* note) { take_if_visible(*note); });
    return *found;
}

void for_each_visible_note(const StageFrame& frame, const GroupLayout& group, const MemberLayout& member,
                           auto visit) {
    for (const Note* note : visible_notes(frame, group, member)) {
        visit(*note);
        frame.paint.flush_layer_if_large();
    }
}

/// The pitch of the group's piano key under the pointer.
std::optional<int64_t> hovered_key(const Stage& stage, const GroupLayout& group) {
    const bool over_key = stage.hit_kind == StageHitKind::PianoKey && stage.hover_group == group.group->id;
    return over_key ? std::optional<int64_t>(stage.hit_pitch) : std::nullopt;
}

/// The note that a press would take, or 0.
EntityId hovered_note(const StageFrame& frame) {
    const bool takes_notes = frame.in_mode(Mode::Select) || frame.in_mode(Mode::Erase);
    return takes_notes && !frame.stage.pressing && is_note(frame.stage.hit_kind) ? frame.stage.hit_note : 0;
}

const Color& color_of(const StageFrame& frame, const Note& note, const Palette& palette, Color& lit_color) {
    const Color& own = palette[note.velocity];
    const float lit = note.play_fade;
    if (lit <= 0) {
        return own;
    }
    lit_color = own.lerp(frame.theme.play_fade_color, std::min(lit, 1.0f));
    return lit_color;
}

void draw_note(const StageFrame& frame, const NoteBox& box, const Note& note, const Palette& palette) {
    Color lit;
    frame.paint.quad({box.x.from, box.x.to + 1}, {box.y.from, box.y.to + 1}, gui_black);
    frame.paint.quad({box.x.from + 1, box.x.to}, {box.y.from + 1, box.y.to},
                     color_of(frame, note, palette, lit));
}

/// A stretch of a row of notes that looks the same throughout: a note's black rim or its colour inside the
/// rim, under an overlap mark or not. Its ends are pixel edges.
struct RowPiece {
    Extent x;
    Color color;
    bool marked = false;
};

/// An overlap mark of a row, kept to be drawn once the rims of every row are: a mark covers the line that its
/// row shares with the row above, as a note drawn alone covers its neighbour's rim there.
struct RowMark {
    Extent x;
    Extent y;
};

/// The notes of one row, as the pixels that they leave to be seen. A later note covers the earlier ones
/// wherever it lies, and starts no further left than they do, so what lies left of its start is final. What
/// is final is drawn as long stretches of rim, of one colour and of overlap mark: where many notes share a
/// pixel, the quads are bounded by the pixels and not by the notes. Its marks go to the list of all rows.
class NoteRow {
public:
    NoteRow(Extent y, std::vector<RowMark>& marks_of_all_rows) : y_(y), all_marks_(&marks_of_all_rows) {}

    void add(const StagePainter& paint, const NoteBox& box, const Color& color, Extent mark) {
        const auto edges = [&](Extent x) {
            x = x.within(paint.all_x());
            return Extent{paint.pixel_edge(x.from), paint.pixel_edge(x.to)};
        };
        const Extent rim = edges({box.x.from, box.x.to + 1});
        if (rim.from >= rim.to) {
            return;
        }
        settle_before(paint, rim.from);
        // What the note covers of the earlier notes is gone.
        while (!pending_.empty() && pending_.back().x.from < rim.to) {
            if (pending_.back().x.to > rim.to) {
                pending_.back().x.from = rim.to;
                break;
            }
            pending_.pop_back();
        }
        // The inside of a note narrower than a pixel runs backwards, from its end to a pixel past its start.
        const Extent inside = edges(Extent{box.x.from + 1, box.x.to}.ordered()).within(rim);
        const Extent marked = edges(mark).within(rim);
        // From right to left, as the pending pieces are kept.
        const std::array<Extent, 3> bands{
            {{inside.to, rim.to}, {inside.from, inside.to}, {rim.from, inside.from}}};
        for (size_t band = 0; band < bands.size(); ++band) {
            const Extent x = bands[band];
            const Color& band_color = band == 1 ? color : gui_black;
            const float mark_from = std::clamp(marked.from, x.from, x.to);
            const float mark_to = std::clamp(marked.to, mark_from, x.to);
            keep({mark_to, x.to}, band_color, false);
            keep({mark_from, mark_to}, band_color, true);
            keep({x.from, mark_from}, band_color, false);
        }
    }

    /// Draws all that is left.
    void finish(const StagePainter& paint) {
        settle_before(paint, std::numeric_limits<float>::infinity());
        draw_settled(paint);
    }

private:
    // The pieces are written in place: one built aside and copied stalls the store on every note.
    void keep(Extent x, const Color& color, bool marked) {
        if (x.from < x.to) {
            RowPiece& piece = pending_.emplace_back();
            piece.x = x;
            piece.color = color;
            piece.marked = marked;
        }
    }

    /// Whatever lies left of `x` can no longer be drawn over.
    void settle_before(const StagePainter& paint, float x) {
        while (!pending_.empty() && pending_.back().x.from < x) {
            RowPiece& piece = pending_.back();
            if (piece.x.to > x) {
                settle(paint, {piece.x.from, x}, piece);
                piece.x.from = x;
                return;
            }
            settle(paint, piece.x, piece);
            pending_.pop_back();
        }
    }

    /// Takes the stretch `x` of the piece as final. The rim lies under the colour and the colour under the
    /// mark, in every piece alike, so each of the three is gathered into stretches of its own until the rim
    /// comes to a gap.
    void settle(const StagePainter& paint, Extent x, const RowPiece& piece) {
        if (rim_.to != x.from) {
            draw_settled(paint);
            rim_.from = x.from;
        }
        rim_.to = x.to;
        if (piece.color != gui_black) {
            if (colors_.empty() || colors_.back().x.to != x.from || colors_.back().color != piece.color) {
                RowPiece& inside = colors_.emplace_back();
                inside.x = x;
                inside.color = piece.color;
            } else {
                colors_.back().x.to = x.to;
            }
        }
        if (piece.marked) {
            if (marks_.empty() || marks_.back().to != x.from) {
                marks_.push_back(x);
            } else {
                marks_.back().to = x.to;
            }
        }
    }

    void draw_settled(const StagePainter& paint) {
        if (rim_.from < rim_.to) {
            paint.quad(rim_, {y_.from, y_.to + 1}, gui_black);
        }
        for (const RowPiece& inside : colors_) {
            paint.quad(inside.x, {y_.from + 1, y_.to}, inside.color);
        }
        for (const Extent& mark : marks_) {
            all_marks_->push_back({mark, y_});
        }
        rim_ = {};
        colors_.clear();
        marks_.clear();
        paint.flush_layer_if_large();
    }

    Extent y_;
    std::vector<RowMark>* all_marks_;
    std::vector<RowPiece> pending_; ///< apart, from right to left

    // Settled, and still growing to the right.
    Extent rim_;
    std::vector<RowPiece> colors_;
    std::vector<Extent> marks_;
};

/// More rows than any group of MIDI keys; a group of more is drawn a note at a time.
constexpr int64_t most_merged_rows = 1024;

void draw_selectable_notes(const StageFrame& frame, const GroupLayout& group, const MemberLayout& member) {
    const StageView& view = frame.layout.view;
    const Palette palette(member, Emphasis::Normal);
    OverlapFinder overlaps;
    std::vector<std::optional<NoteRow>> rows;
    std::vector<RowMark> marks;
    const bool merges = group.row_count() <= most_merged_rows;
    if (merges) {
        rows.resize(static_cast<size_t>(group.row_count()));
    }
    const auto finish_rows = [&] {
        for (std::optional<NoteRow>& row : rows) {
            if (row) {
                row->finish(frame.paint);
            }
        }
        for (const RowMark& mark : marks) {
            frame.paint.quad(mark.x, mark.y, overlap_color);
        }
        marks.clear();
    };
    for (const Note* each : visible_notes(frame, group, member)) {
        const Note& note = *each;
        const NoteBox box = box_of(view, group, note);
        const int64_t ticks = overlaps.add(note);
        const Extent mark = Extent::starting(box.x.from, view.width_of(ticks));
        std::optional<NoteRow>* row =
            merges ? &rows[static_cast<size_t>(note.pitch - group.low_pitch)] : nullptr;
        // A growing note reaches over its neighbours, and a backward one has no rim to speak of.
        const bool plain = note.grow_fade <= 0 && box.x.from <= box.x.to && std::isfinite(box.x.size());
        if (row && plain) {
            if (!*row) {
                row->emplace(box.y, marks);
            }
            Color lit;
            (*row)->add(frame.paint, box, color_of(frame, note, palette, lit), ticks > 0 ? mark : Extent{});
            continue;
        }
        finish_rows();
        draw_note(frame, box, note, palette);
        if (ticks > 0) {
            frame.paint.quad(mark, box.y, overlap_color);
        }
        frame.paint.flush_layer_if_large();
    }
    finish_rows();
}

void draw_other_notes(const StageFrame& frame, const GroupLayout& group, const MemberLayout& member) {
    const Theme& theme = frame.theme;
    const std::optional<int64_t> key = hovered_key(frame.stage, group);
    for_each_visible_note(frame, group, member, [&](const Note& note) {
        const NoteBox box = box_of(frame.layout.view, group, note);
        const bool on_key = key == note.pitch.get();
        frame.paint.gradient_across(
            box.x, box.y, on_key ? theme.other_track_begin_key_hovered_color : theme.other_track_begin_color,
            on_key ? theme.other_track_end_key_hovered_color : theme.other_track_end_color);
    });
}

void stage_draw_instrument_notes(const StageFrame& frame, const GroupLayout& group,
                                 const MemberLayout& member) {
    member.selectable ? draw_selectable_notes(frame, group, member) : draw_other_notes(frame, group, member);
    frame.paint.flush_layer();
}

/// Draws the notes that are `chosen` once more, over their normal selves.
void emphasise_notes(const StageFrame& frame, const GroupLayout& group, const MemberLayout& member,
                     Emphasis emphasis, auto chosen) {
    const Palette palette(member, emphasis);
    for_each_visible_note(frame, group, member, [&](const Note& note) {
        if (chosen(note)) {
            draw_note(frame, box_of(frame.layout.view, group, note), note, palette);
        }
    });
}

void emphasise_selected_notes(const StageFrame& frame, const GroupLayout& group, const MemberLayout& member) {
    if (member.selectable && !member.contents->selected_notes.empty()) {
        const IdSet& selected = member.selected_notes();
        emphasise_notes(frame, group, member, Emphasis::Selected,
                        [&](const Note& note) { return selected.contains(note.id); });
    }
}

void emphasise_hovered_notes(const StageFrame& frame, const GroupLayout& group, const MemberLayout& member) {
    const EntityId hovered = frame.stage.hit_instrument == member.instrument->id ? hovered_note(frame) : 0;
    const std::optional<int64_t> key = hovered_key(frame.stage, group);
    if (hovered != 0 || key) {
        const IdSet& selected = member.selected_notes();
        emphasise_notes(frame, group, member, Emphasis::Hovered, [&](const Note& note) {
            return (note.id == hovered || key == note.pitch.get()) && !selected.contains(note.id);
        });
    }
}

/// The changes whose points are in view once moved by `offset`, and one more on either side, from which the
/// curve comes in and to which it goes out.
std::span<const ControlChange> visible_changes(const StageFrame& frame,
                                               std::span<const ControlChange> changes, int64_t offset = 0) {
    const StageView& view = frame.layout.view;
    const TickRange ticks = view.ticks_in(frame.paint.all_x().inset(-point_radius * view.scale - 1));
    const auto inside =
        events_in(changes, {saturating_sub(ticks.first, offset), saturating_sub(ticks.last, offset)});
    return {inside.begin() - (inside.begin() != changes.begin() ? 1 : 0),
            inside.end() + (inside.end() != changes.end() ? 1 : 0)};
}

/// A value at either end of the range gets no horizontal line, as the gutter's edge already runs there.
void draw_step_curve(const StageFrame& frame, const LaneLayout& lane, std::span<const ControlChange> changes,
                     const Color& color, int64_t offset = 0) {
    const auto point_of = [&](const ControlChange& change) {
        return frame.layout.point_at(lane, saturating_add(change.song_pos, offset), change.value);
    };
    for (size_t index = 1; index < changes.size(); ++index) {
        const int64_t held = changes[index - 1].value;
        const Vector2 from = point_of(changes[index - 1]);
        const Vector2 to = point_of(changes[index]);
        if (0 < held && held < highest_midi_value) {
            frame.paint.horizontal_line({from.x, to.x}, from.y, color);
        }
        frame.paint.vertical_line(to.x, {from.y, to.y}, color);
    }
}

void draw_points(const StageFrame& frame, const MemberLayout& member, const LaneLayout& lane,
                 Emphasis emphasis, auto chosen) {
    const Palette palette(member, emphasis);
    for (const ControlChange& change : visible_changes(frame, lane.contents->changes)) {
        if (chosen(change.id)) {
            frame.paint.rimmed_diamond(frame.layout.point_at(lane, change.song_pos, change.value),
                                       point_radius * frame.layout.view.scale, palette[change.value]);
        }
    }
}

void stage_draw_controller_lane(const StageFrame& frame, const MemberLayout& member, const LaneLayout& lane) {
    draw_step_curve(frame, lane, visible_changes(frame, lane.contents->changes),
                    frame.theme.cc_row_connecting_line_color);
    draw_points(frame, member, lane, Emphasis::Normal, [](EntityId) { return true; });
    frame.paint.flush_layer();
}

void emphasise_points(const StageFrame& frame, const MemberLayout& member, const LaneLayout& lane) {
    const Stage& stage = frame.stage;
    const IdSet selected(lane.contents->selected_changes);
    if (!lane.contents->selected_changes.empty()) {
        draw_points(frame, member, lane, Emphasis::Selected,
                    [&](EntityId id) { return selected.contains(id); });
    }
    if (!stage.pressing && stage.hit_kind == StageHitKind::ControllerPoint &&
        !selected.contains(stage.hit_id)) {
        draw_points(frame, member, lane, Emphasis::Hovered, [&](EntityId id) { return id == stage.hit_id; });
    }
}

void stage_draw_paste_notes(const StageFrame& frame, const GroupLayout& group,
                            const NotesOfInstrument& copied) {
    for (const Note& note : copied.notes) {
        if (group.shows(note.pitch)) {
            const NoteBox box = box_of(frame.layout.view, group, note, frame.paste_offset_ticks);
            frame.paint.quad(box.x, box.y, frame.theme.drag_paste_color);
        }
    }
}

void stage_draw_paste_changes(const StageFrame& frame, const LaneLayout& lane, const ChangesOfGraph& copied) {
    // The clipboard holds them in the order in which they were selected.
    std::vector<ControlChange> sorted(copied.changes.begin(), copied.changes.end());
    std::ranges::stable_sort(sorted, {}, [](const ControlChange& change) { return change.song_pos.get(); });
    const int64_t offset = frame.paste_offset_ticks;
    const std::span<const ControlChange> changes = visible_changes(frame, sorted, offset);
    draw_step_curve(frame, lane, changes, frame.theme.drag_paste_color, offset);
    for (const ControlChange& change : changes) {
        frame.paint.diamond(
            frame.layout.point_at(lane, saturating_add(change.song_pos, offset), change.value),
            point_radius * frame.layout.view.scale, frame.theme.drag_paste_color);
    }
}

/// The clipboard's contents, each at the instrument or lane that it was copied from.
void draw_paste_at_sources(const StageFrame& frame, const SelectionCopy& clipboard) {
    for (const NotesOfInstrument& copied : clipboard.notes_of_instruments) {
        for (const GroupLayout& group : frame.layout.groups) {
            if (std::ranges::count(group.group->instruments, copied.instrument.get()) > 0) {
                stage_draw_paste_notes(frame, group, copied);
            }
        }
    }
    for (const ChangesOfGraph& copied : clipboard.changes_of_graphs) {
        if (const LaneLayout* lane = frame.layout.find_lane(copied.control_change_graph)) {
            stage_draw_paste_changes(frame, *lane, copied);
        }
    }
}

} // namespace

float hue_of_value(int64_t value) {
    constexpr float hue_at_zero = 0.7f;
    const auto limited = static_cast<float>(std::clamp<int64_t>(value, 0, highest_midi_value));
    return hue_at_zero * (1 - limited / highest_midi_value);
}

Color event_color(float hue, Emphasis emphasis) {
    struct Tone {
        float saturation;
        float value;
    };
    constexpr Tone normal{0.51f, 0.95f};
    constexpr Tone selected{0.15f, 1};
    constexpr Tone hovered{0.3f, 1};
    const Tone tone = emphasis == Emphasis::Selected  ? selected
                      : emphasis == Emphasis::Hovered ? hovered
                                                      : normal;
    return Color::from_hsv(hue, tone.saturation, tone.value);
}

Color stage_member_color(size_t index, size_t member_count) {
    return event_color(hue_of_member(index, member_count), Emphasis::Normal);
}

void stage_draw_events(const StageFrame& frame) {
    for (const GroupLayout& group : frame.layout.groups) {
        if (!frame.shows(group)) {
            continue;
        }
        for (const MemberLayout& member : group.members) {
            if (!member.editing) {
                stage_draw_instrument_notes(frame, group, member);
            }
            for (const LaneLayout& lane : member.lanes) {
                stage_draw_controller_lane(frame, member, lane);
            }
        }
        if (const MemberLayout* editing = group.editing_member()) {
            stage_draw_instrument_notes(frame, group, *editing);
        }
    }
}

void stage_draw_emphasised_events(const StageFrame& frame) {
    frame.layout.for_each_selectable([&](const GroupLayout& group, const MemberLayout& member) {
        // The velocity tool draws the selected notes itself, above its overlay.
        if (model_state().mouse_tool != WH_MouseToolType_EditVelocity) {
            emphasise_selected_notes(frame, group, member);
            emphasise_hovered_notes(frame, group, member);
        }
        for (const LaneLayout& lane : member.lanes) {
            emphasise_points(frame, member, lane);
        }
        frame.paint.flush_layer();
    });
}

void stage_draw_selected_notes(const StageFrame& frame) {
    for (const GroupLayout& group : frame.layout.groups) {
        for (const MemberLayout& member : group.members) {
            if (!member.editing) {
                emphasise_selected_notes(frame, group, member);
            }
        }
        if (const MemberLayout* editing = group.editing_member()) {
            emphasise_selected_notes(frame, group, *editing);
        }
        frame.paint.flush_layer();
    }
}

void stage_draw_paste_preview(const StageFrame& frame) {
    if (!frame.stage.drag_paste_preview) {
        return;
    }
    const SelectionCopy& clipboard = model_state().selection_copy;
    const GroupLayout* target = frame.layout.find_group(frame.stage.paste_group());
    if (target && paste_target_instrument(target->group->id) != 0) {
        stage_draw_paste_notes(frame, *target, clipboard.notes_of_instruments.front());
    } else {
        draw_paste_at_sources(frame, clipboard);
    }
    frame.paint.flush_layer();
}

} // namespace wh
