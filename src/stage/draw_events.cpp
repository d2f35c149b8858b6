#include "editing/editing.hpp"
#include "stage/layers.hpp"
#include "stage/row_bounds.hpp"

#include <array>
#include <cstring>
#include <limits>

using namespace godot;

namespace wh {
namespace {

using Mode = StageInteractionMode;

const Color overlap_color{1, 0, 1, 0.75f};

/// The colours of one instrument's notes or points, by velocity or value.
class Palette {
public:
    Palette(const MemberLayout& member, Emphasis emphasis) {
        const bool by_instrument = model_state().all_selectable;
        for (int32_t value = 0; value <= highest_midi_value; ++value) {
            colors_[value] = event_color(by_instrument ? member.hue : hue_of_value(value), emphasis);
            slots_[value] = value > 0 && colors_[value] == colors_[value - 1] ? slots_[value - 1] : value;
        }
    }

    const Color& operator[](int64_t value) const { return colors_[clamped(value)]; }

    /// The same for values of the same colour, which are neighbours.
    uint16_t slot(int64_t value) const { return slots_[clamped(value)]; }
    const Color& at_slot(uint16_t slot) const { return colors_[slot]; }

private:
    static size_t clamped(int64_t value) {
        return static_cast<size_t>(std::clamp<int64_t>(value, 0, highest_midi_value));
    }

    std::array<Color, highest_midi_value + 1> colors_;
    std::array<uint16_t, highest_midi_value + 1> slots_;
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

inline NoteBox box_of(const StageView& view, const GroupLayout& group, const Note& note, int64_t offset = 0) {
    NoteBox box{view.x_of(saturating_add(note.song_pos, offset), note.length), group.row_of(note.pitch)};
    const float fade = note.grow_fade;
    if (fade > 0) [[unlikely]] {
        const float growth = std::min(fade, 1.0f) * note_full_growth * view.scale;
        box = {box.x.inset(-growth), box.y.inset(-growth)};
    }
    return box;
}

/// Calls `visit(note)` for the member's notes and those being recorded that reach into the view, in song
/// order; at one place a recorded note comes first.
void for_each_visible_note(const StageFrame& frame, const GroupLayout& group, const MemberLayout& member,
                           auto visit) {
    if (member.contents->notes.empty() && member.contents->recording_notes.empty()) {
        return; // as most members of a large group are
    }
    const TickRange view = frame.layout.view.ticks_in(frame.paint.all_x());
    const auto visit_if_visible = [&](const Note& note) {
        if (end_of(note) >= view.first && note.song_pos <= view.last && group.shows(note.pitch)) {
            visit(note);
        }
    };
    std::vector<const Note*> recording;
    for (const Note& note : member.contents->recording_notes) {
        recording.push_back(&note);
    }
    std::ranges::stable_sort(recording, {}, [](const Note* note) { return note->song_pos.get(); });
    auto recorded = recording.cbegin();
    // No note that starts before this reaches into the view.
    const int64_t earliest = saturating_sub(view.first, note_row_bounds(*member.contents).longest);
    for (const Note& note : events_in(member.contents->notes, {earliest, view.last})) {
        for (; recorded != recording.cend() && (*recorded)->song_pos <= note.song_pos; ++recorded) {
            visit_if_visible(**recorded);
        }
        visit_if_visible(note);
    }
    std::for_each(recorded, recording.cend(), [&](const Note* note) { visit_if_visible(*note); });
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

/// Walks a selectable member's notes in view, calling `visit(note)` for each, and keeps those that either
/// emphasis draws once more, so that the emphases that follow need no walk of their own.
void walk_visible_notes(const StageFrame& frame, const GroupLayout& group, const MemberLayout& member,
                        auto visit) {
    std::optional<VisibleNotes>& found = member.visible_notes_;
    found.emplace();
    std::optional<IdSet::Reader> selected;
    if (!member.contents->selected_notes.empty()) {
        selected.emplace(member.selected_notes());
    }
    const EntityId hovered = frame.stage.hit_instrument == member.instrument->id ? hovered_note(frame) : 0;
    const std::optional<int64_t> key = hovered_key(frame.stage, group);
    for_each_visible_note(frame, group, member, [&](const Note& note) {
        visit(note);
        if (selected && selected->contains(note.id)) {
            found->selected.push_back(&note);
        } else if ((hovered != 0 && note.id == hovered) || key == note.pitch.get()) {
            found->hovered.push_back(&note);
        }
    });
}

const VisibleNotes& visible_notes(const StageFrame& frame, const GroupLayout& group,
                                  const MemberLayout& member) {
    if (!member.visible_notes_) {
        walk_visible_notes(frame, group, member, [](const Note&) {});
    }
    return *member.visible_notes_;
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

/// An overlap mark of a row, kept to be drawn once the rims of every row are. A mark covers the line that its
/// row shares with the row above, as a note drawn alone covers its neighbour's rim there, except where a note
/// of the row above that is drawn later covers the line again.
struct RowMark {
    Extent x;
    Extent y;
};

/// The notes of a member's rows, as the pixels that they leave to be seen. A later note covers the earlier
/// ones of its row wherever it lies, so each column of pixels of a row keeps only what shows there last:
/// nothing, a note's black rim, or a note's colour inside its rim, under an overlap mark or not. A row is
/// then drawn as its stretches of rim, of one colour and of mark: where many notes share a pixel, the quads
/// are bounded by the pixels and not by the notes, and a note costs a few writes.
class NoteRows {
public:
    /// `cells` is all zero, and is left so. `orders` holds a cell's note's place in the draw.
    NoteRows(const StagePainter& paint, const GroupLayout& group, const Palette& palette,
             std::vector<uint16_t>& cells, std::vector<uint32_t>& orders)
        : paint_(paint), palette_(palette), first_column_(paint.pixel_column(paint.all_x().from)),
          all_columns_{0, std::max(paint.pixel_column(paint.all_x().to) - first_column_, 0)},
          row_of_pitch_(static_cast<size_t>(group.row_count()), no_row), cells_(cells), orders_(orders) {}

    /// `lit` is the note's colour while it sounds, or null. Earlier notes sound on into it until `mark_end`.
    void add(const NoteBox& box, size_t row_index, int64_t velocity, const Color* lit, float mark_end) {
        // A place a pixel further along lies a column further along.
        const int32_t start = column_at(box.x.from);
        const int32_t end = column_at(box.x.to);
        const Span rim = Span{start, end + 1}.within(all_columns_);
        if (rim.from >= rim.to) {
            return;
        }
        if (lit && lit_colors_.size() == most_lit_colors) {
            finish();
        }
        Row& row = row_at(row_index, box.y);
        row.touched.from = std::min(row.touched.from, rim.from);
        row.touched.to = std::max(row.touched.to, rim.to);
        uint16_t* cells = cells_.data() + row.first_cell;
        std::fill(cells + rim.from, cells + rim.to, rim_cell);
        std::fill(orders_.data() + row.first_cell + rim.from, orders_.data() + row.first_cell + rim.to,
                  next_order_++);
        // The inside of a note narrower than a pixel runs backwards, from its end to a pixel past its start.
        const Span inside =
            (box.x.from + 1 <= box.x.to ? Span{start + 1, end} : Span{end, start + 1}).within(rim);
        if (inside.from < inside.to) {
            std::fill(cells + inside.from, cells + inside.to, shade_of(velocity, lit));
        }
        const Span marked = Span{start, column_at(mark_end)}.within(rim);
        for (int32_t column = marked.from; column < marked.to; ++column) {
            cells[column] |= mark_bit;
        }
        row.has_marks |= marked.from < marked.to;
    }

    /// Draws all that has been added, and forgets it.
    void finish() {
        // The marks need the rows above them as they are, so they are all found before any row is emptied.
        for (const Row& row : rows_) {
            if (row.has_marks) {
                keep_marks(row);
            }
        }
        for (Row& row : rows_) {
            if (row.touched.from < row.touched.to) {
                draw(row);
            }
        }
        for (const RowMark& mark : marks_) {
            paint_.quad(mark.x, mark.y, overlap_color);
        }
        marks_.clear();
        lit_colors_.clear();
    }

private:
    /// Columns of pixels, counted from the stage's first.
    struct Span {
        int32_t from;
        int32_t to;

        Span within(Span outer) const { return {std::max(from, outer.from), std::min(to, outer.to)}; }
    };

    struct Row {
        size_t pitch_index;
        size_t first_cell; ///< of a cell for each column
        Extent y;
        Span touched{std::numeric_limits<int32_t>::max(), 0};
        bool has_marks = false;
    };

    static constexpr uint32_t no_row = std::numeric_limits<uint32_t>::max();

    // A cell holds the shade that shows there and whether it is marked. Shade 0 is no note, 1 the rim, and
    // then come the palette's colours and those of the notes that sound.
    static constexpr uint16_t rim_cell = 1;
    static constexpr uint16_t first_palette_cell = 2;
    static constexpr uint16_t first_lit_cell = first_palette_cell + highest_midi_value + 1;
    static constexpr uint16_t mark_bit = uint16_t{1} << 15;
    static constexpr size_t most_lit_colors = mark_bit - first_lit_cell;
    /// How far beyond the stage a place is taken as it is, in pixels: enough for the column past the edge.
    static constexpr float beyond_stage = 2;

    Row& row_at(size_t pitch_index, Extent y) {
        uint32_t& index = row_of_pitch_[pitch_index];
        if (index == no_row) {
            index = static_cast<uint32_t>(rows_.size());
            rows_.push_back({.pitch_index = pitch_index,
                             .first_cell = rows_.size() * static_cast<size_t>(all_columns_.to),
                             .y = y});
            cells_.resize(std::max(cells_.size(), rows_.size() * static_cast<size_t>(all_columns_.to)));
            orders_.resize(cells_.size());
        }
        return rows_[index];
    }

    /// The column at or right of `x`, which may lie beyond the stage, or be infinite where a mark runs on.
    int32_t column_at(float x) const {
        const Extent near = paint_.all_x().inset(-beyond_stage);
        const float within = x > near.from ? (x < near.to ? x : near.to) : near.from;
        return paint_.pixel_column(within) - first_column_;
    }

    Extent edges_of(int32_t from, int32_t to) const {
        return {paint_.column_edge(first_column_ + from), paint_.column_edge(first_column_ + to)};
    }

    uint16_t shade_of(int64_t velocity, const Color* lit) {
        if (!lit) {
            return first_palette_cell + palette_.slot(velocity);
        }
        lit_colors_.push_back(*lit);
        return first_lit_cell + static_cast<uint16_t>(lit_colors_.size() - 1);
    }

    const Color& color_of(uint16_t shade) const {
        return shade < first_lit_cell ? palette_.at_slot(shade - first_palette_cell)
                                      : lit_colors_[shade - first_lit_cell];
    }

    /// The row of the next higher pitch, or null.
    const Row* row_above(const Row& row) const {
        const size_t above = row.pitch_index + 1;
        return above < row_of_pitch_.size() && row_of_pitch_[above] != no_row ? &rows_[row_of_pitch_[above]]
                                                                              : nullptr;
    }

    /// Keeps the row's stretches of mark: below the line that the row shares with the row above, and on the
    /// line where the row's notes were drawn after those above it.
    void keep_marks(const Row& row) {
        const uint16_t* cells = cells_.data() + row.first_cell;
        const uint32_t* orders = orders_.data() + row.first_cell;
        const Extent line{row.y.from, std::min(row.y.from + 1, row.y.to)};
        const Extent below_line{line.to, row.y.to};
        const auto marked = [&](int32_t column) { return (cells[column] & mark_bit) != 0; };
        if (below_line.from < below_line.to) {
            for_each_run(row.touched, marked, [&](Span run, bool is_marked) {
                if (is_marked) {
                    marks_.push_back({edges_of(run.from, run.to), below_line});
                }
            });
        }
        const Row* above = row_above(row);
        const uint16_t* cells_above = above ? cells_.data() + above->first_cell : nullptr;
        const uint32_t* orders_above = above ? orders_.data() + above->first_cell : nullptr;
        const auto on_line = [&](int32_t column) {
            const bool above_is_later =
                cells_above && cells_above[column] != 0 && orders_above[column] > orders[column];
            return marked(column) && !above_is_later;
        };
        for_each_run(row.touched, on_line, [&](Span run, bool shows) {
            if (shows) {
                marks_.push_back({edges_of(run.from, run.to), line});
            }
        });
    }

    /// Draws the row's stretches of rim, each with the colours inside it, and empties it.
    void draw(Row& row) {
        uint16_t* cells = cells_.data() + row.first_cell;
        const Extent rim_y{row.y.from, row.y.to + 1};
        const Extent inside_y{row.y.from + 1, row.y.to};
        int32_t column = row.touched.from;
        while (column < row.touched.to) {
            column = first_drawn(cells, {column, row.touched.to});
            if (column == row.touched.to) {
                break;
            }
            const int32_t start = column;
            while (column < row.touched.to && cells[column] != 0) {
                ++column;
            }
            paint_.quad(edges_of(start, column), rim_y, gui_black);
            for_each_run(
                {start, column}, [&](int32_t at) { return static_cast<uint16_t>(cells[at] & ~mark_bit); },
                [&](Span run, uint16_t shade) {
                    if (shade != rim_cell) {
                        paint_.quad(edges_of(run.from, run.to), inside_y, color_of(shade));
                    }
                });
            std::fill(cells + start, cells + column, 0);
            paint_.flush_layer_if_large();
        }
        row.touched = Span{std::numeric_limits<int32_t>::max(), 0};
        row.has_marks = false;
    }

    /// The first cell within `span` that a note shows in, or its end. Gaps between notes are skipped a few
    /// cells at a time.
    static int32_t first_drawn(const uint16_t* cells, Span span) {
        constexpr int32_t step = sizeof(uint64_t) / sizeof(uint16_t);
        int32_t column = span.from;
        for (uint64_t some = 0; column + step <= span.to; column += step) {
            std::memcpy(&some, cells + column, sizeof(some));
            if (some != 0) {
                break;
            }
        }
        while (column < span.to && cells[column] == 0) {
            ++column;
        }
        return column;
    }

    /// Calls `visit(run, key)` for each run of columns within `span` whose `key_of(column)` is alike.
    static void for_each_run(Span span, auto key_of, auto visit) {
        int32_t column = span.from;
        while (column < span.to) {
            const int32_t start = column;
            const auto key = key_of(column);
            while (column < span.to && key_of(column) == key) {
                ++column;
            }
            visit(Span{start, column}, key);
        }
    }

    const StagePainter& paint_;
    const Palette& palette_;
    int32_t first_column_;
    Span all_columns_;
    std::vector<uint32_t> row_of_pitch_; ///< by the pitch's distance from the group's lowest
    std::vector<Row> rows_;              ///< those with notes, in the order of their first
    std::vector<uint16_t>& cells_;
    std::vector<uint32_t>& orders_;
    uint32_t next_order_ = 0;
    std::vector<Color> lit_colors_;
    std::vector<RowMark> marks_;
};

/// More rows than any group of MIDI keys; a group of more is drawn a note at a time.
constexpr int64_t most_merged_rows = 1024;

void draw_selectable_notes(const StageFrame& frame, const GroupLayout& group, const MemberLayout& member) {
    const StageView& view = frame.layout.view;
    // Made for the first note in view, as a member of a large group most often has none.
    std::optional<Palette> palette;
    OverlapFinder overlaps;
    const bool merges = group.row_count() <= most_merged_rows;
    std::optional<NoteRows> rows;
    walk_visible_notes(frame, group, member, [&](const Note& note) {
        if (!palette) {
            palette.emplace(member, Emphasis::Normal);
        }
        if (merges && !rows) {
            rows.emplace(frame.paint, group, *palette, frame.stage.note_cells, frame.stage.note_cell_orders);
        }
        const NoteBox box = box_of(view, group, note);
        const int64_t ticks = overlaps.add(note);
        const Extent mark = Extent::starting(box.x.from, ticks > 0 ? view.width_of(ticks) : 0);
        // A growing note reaches over its neighbours, and a backward one has no rim to speak of.
        const bool plain = note.grow_fade <= 0 && box.x.from <= box.x.to && std::isfinite(box.x.size());
        if (rows && plain) {
            Color lit;
            const Color* lit_color = note.play_fade > 0 ? &color_of(frame, note, *palette, lit) : nullptr;
            rows->add(box, static_cast<size_t>(note.pitch - group.low_pitch), note.velocity, lit_color,
                      mark.to);
            return;
        }
        if (rows) {
            rows->finish();
        }
        draw_note(frame, box, note, *palette);
        if (ticks > 0) {
            frame.paint.quad(mark, box.y, overlap_color);
        }
        frame.paint.flush_layer_if_large();
    });
    if (rows) {
        rows->finish();
    }
}

void draw_other_notes(const StageFrame& frame, const GroupLayout& group, const MemberLayout& member) {
    const Theme& theme = frame.theme;
    const std::optional<int64_t> key = hovered_key(frame.stage, group);
    // Across each note, from the left corners to the right ones.
    const auto across = [](const Color& left, const Color& right) {
        return std::array<Color, 4>{left, right, right, left};
    };
    const std::array<Color, 4> muted = across(theme.other_track_begin_color, theme.other_track_end_color);
    const std::array<Color, 4> on_key =
        across(theme.other_track_begin_key_hovered_color, theme.other_track_end_key_hovered_color);
    for_each_visible_note(frame, group, member, [&](const Note& note) {
        const NoteBox box = box_of(frame.layout.view, group, note);
        frame.paint.gradient(box.x, box.y, key == note.pitch.get() ? on_key : muted);
        frame.paint.flush_layer_if_large();
    });
}

void stage_draw_instrument_notes(const StageFrame& frame, const GroupLayout& group,
                                 const MemberLayout& member) {
    member.selectable ? draw_selectable_notes(frame, group, member) : draw_other_notes(frame, group, member);
    frame.paint.flush_layer();
}

/// Draws the notes once more, over their normal selves.
void emphasise_notes(const StageFrame& frame, const GroupLayout& group, const MemberLayout& member,
                     Emphasis emphasis, const std::vector<const Note*>& notes) {
    const Palette palette(member, emphasis);
    for (const Note* note : notes) {
        draw_note(frame, box_of(frame.layout.view, group, *note), *note, palette);
        frame.paint.flush_layer_if_large();
    }
}

void emphasise_selected_notes(const StageFrame& frame, const GroupLayout& group, const MemberLayout& member) {
    if (member.selectable && !member.contents->selected_notes.empty()) {
        emphasise_notes(frame, group, member, Emphasis::Selected,
                        visible_notes(frame, group, member).selected);
    }
}

void emphasise_hovered_notes(const StageFrame& frame, const GroupLayout& group, const MemberLayout& member) {
    const bool hovers_note = frame.stage.hit_instrument == member.instrument->id && hovered_note(frame) != 0;
    if (hovers_note || hovered_key(frame.stage, group)) {
        emphasise_notes(frame, group, member, Emphasis::Hovered, visible_notes(frame, group, member).hovered);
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
    std::optional<Palette> palette; // for the first point drawn
    for (const ControlChange& change : visible_changes(frame, lane.contents->changes)) {
        if (chosen(change.id)) {
            if (!palette) {
                palette.emplace(member, emphasis);
            }
            frame.paint.rimmed_diamond(frame.layout.point_at(lane, change.song_pos, change.value),
                                       point_radius * frame.layout.view.scale, (*palette)[change.value]);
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
    // Aimed at a group out of view, the paste shows nowhere.
    const EntityId target = frame.stage.paste_group();
    if (try_find<StageGroup>(target) && paste_target_instrument(target) != 0) {
        if (const GroupLayout* laid_out = frame.layout.find_group(target)) {
            stage_draw_paste_notes(frame, *laid_out, clipboard.notes_of_instruments.front());
        }
    } else {
        draw_paste_at_sources(frame, clipboard);
    }
    frame.paint.flush_layer();
}

} // namespace wh
