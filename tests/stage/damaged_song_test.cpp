// Whatever a file or a script puts into the song, the stage has to stay usable. Most faults that this finds
// show only under the sanitizers, or as a test that does not end.
#include "stage/fixture.hpp"
#include "stage/geometry.hpp"

#include <functional>
#include <random>

namespace wh::test {
namespace {

// A stage rig with a random sequence of its own. The same seed repeats the same damage and
// gestures, so the seed that a failing test prints is enough to run the case again.
class DamagedSong : public StageRig {
public:
    explicit DamagedSong(uint32_t seed) : random_(seed) {
        const EntityId lane = add_controller_lane(instrument, 1);
        add_instrument(false);
        add_instrument_to_group(add_stage_group(), true);
        // Seven positions, from 0 to 2880. Each gets a note, a controller change and one event on
        // each track of the page, all of them selected.
        for (int64_t song_pos = 0; song_pos < 3000; song_pos += 480) {
            add_selected_note(song_pos, 60, 400);
            ControlChangeGraphContents_selected_changes_append(lane, page, add_change(lane, song_pos, 64));
            for_each_page_track(*find_page(page), [&](auto track) {
                track.select(track.create(decltype(track)::Traits::global(), song_pos));
            });
        }
        // Comes after the loop so that the copy holds events of each of these kinds.
        copy();
    }

    void damage() {
        // Chosen anew for each damage, since an earlier one may have deleted the events.
        const EntityId note = any_id(events_of_kind<Note>());
        const EntityId change = any_id(events_of_kind<ControlChange>());
        // Builds the whole list but runs just the one function that is picked, through the call at
        // the end. The list's length is part of the draw, so a new entry changes what each seed
        // does.
        pick<std::function<void()>>({
            [&] { Note_song_pos_set(note, wild_integer()); },
            [&] { Note_length_set(note, wild_integer()); },
            [&] { Note_pitch_set(note, wild_integer()); },
            [&] { Note_velocity_set(note, wild_integer()); },
            [&] { Note_grow_fade_set(note, wild_float()); },
            [&] { ControlChange_song_pos_set(change, wild_integer()); },
            [&] { ControlChange_value_set(change, wild_integer()); },
            [&] { Page_length_set(page, wild_integer()); },
            [&] { Page_intro_length_set(page, wild_integer()); },
            [&] { Page_time_signature_changes_create_construct(page, wild_integer(), wild_integer(), 0); },
            [&] { Page_pitch_guide_changes_create_construct(page, 96, wild_integer()); },
            [&] { Page_tempo_changes_create_construct(page, 96, wild_float()); },
            [&] { StageGroup_y_pos_set(group, wild_integer()); },
            [&] { StageGroup_y_midi_note_begin_set_unwrapped(group, wild_integer()); },
            [&] { StageGroup_y_midi_note_end_set_unwrapped(group, wild_integer()); },
            [&] { StageGroup_editing_instrument_set_unwrapped(group, missing_id); },
            [&] { StageGroup_instruments_append(group, missing_id); },
            [&] { InstrumentContents_selected_notes_append(instrument, page, missing_id); },
            [&] { InstrumentContents_selected_notes_origins_remove_all(instrument, page); },
            [&] { instrument_contents_remove_at(0); },
            [&] { control_change_graph_contents_destroy_all(); },
            [&] { stage_groups_destroy(group); },
            [&] { editing_page_set_unwrapped(missing_id); },
            [&] { ticks_per_beat_set(wild_integer()); },
            [&] { Grid_snap_denom_set(wild_integer()); },
            [&] { model_state().grid.cell_world_height = wild_float(); },
            [&] { model_state().grid.beat_world_width = wild_float(); },
            [&] { PanZoom_zoom_set(wild_float()); },
            [&] {
                PanZoom_view_matrix_translation_set({wild_float(), wild_float()});
            },
            [&] {
                PanZoom_window_size_set({wild_float(), wild_float()});
            },
            [&] { Player_inner_loop_end_ticks_set(wild_integer()); },
            [&] { Grid_snap_on_set(!Grid_snap_on_get()); },
            [&] { all_selectable_set_unwrapped(true); },
            [&] { delete_selection(); },
        })();
    }

    void gesture() {
        // Repeated entries weigh more: tool 0 comes up in four of eleven draws. The 99 tests a
        // number far from the other tools.
        mouse_tool_set_unwrapped(static_cast<WH_MouseToolType>(pick({0, 0, 0, 0, 1, 2, 3, 3, 4, 5, 99})));
        held = {.ctrl = one_in(10), .shift = one_in(3), .alt = one_in(10)};
        stage.drag_paste_preview = one_in(4);
        const auto button = pick({godot::MOUSE_BUTTON_LEFT, godot::MOUSE_BUTTON_LEFT,
                                  godot::MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT, MOUSE_BUTTON_MIDDLE});
        // Presses and drags without letting go. The button stays down until the release below.
        pull(any_point(), any_point(), button);
        // Damage in the middle of a drag: what was grabbed may be gone or changed before the next
        // move, the drawing and the release.
        if (one_in(3)) {
            damage();
        }
        move(any_point());
        stage_process(stage, window, 0.016);
        draw();
        release(button);
        if (one_in(10)) {
            wheel(MOUSE_BUTTON_WHEEL_DOWN);
            stage_zoom_to_fit(rect);
            stage_on_viewport_resized(rect.size);
        }
    }

private:
    // Meant to belong to no entity. any_id() also returns it for an empty list, so that the edit
    // is still attempted, on a missing element.
    static constexpr EntityId missing_id = 123456;

    // Needs at least one choice, because the size is the divisor.
    template <class T>
    T pick(std::initializer_list<T> choices) {
        return choices.begin()[random_() % choices.size()];
    }
    // True for about one draw in the given number, which must not be 0.
    bool one_in(uint32_t times) { return random_() % times == 0; }

    // Covers zero and its neighbours, both 32-bit limits, a value that needs more than 32 bits,
    // and both 64-bit limits, where adding or negating would overflow.
    int64_t wild_integer() {
        return pick<int64_t>(
            {lowest_int64, INT32_MIN, -300, -1, 0, 1, 300, INT32_MAX, int64_t{1} << 40, highest_int64});
    }
    // Beside NaN and the infinities there are finite values that turn bad in arithmetic: 3e38
    // doubled is infinite as a float, and 1e-30 squared becomes 0.
    float wild_float() {
        return pick({NAN, -INFINITY, -3e38f, -1.0f, 0.0f, 1e-30f, 1e-3f, 1e9f, 3e38f, INFINITY});
    }

    template <class Event>
    ModelList<Event> events_of_kind() const {
        ModelList<Event> events;
        for_each_track(page, [&](auto track) {
            // Must be decided at compile time, because the list of another event type could not be
            // assigned.
            if constexpr (std::same_as<typename decltype(track)::Event, Event>) {
                // Keeps the first list that is not empty, so a later track without events cannot
                // clear it.
                events = events.empty() ? track.events() : events;
            }
        });
        return events;
    }
    EntityId any_id(const auto& events) {
        return events.empty() ? missing_id : events[random_() % events.size()].id;
    }

    /// Mostly on something that can be grabbed, as long as the view has not moved.
    Vector2 any_point() {
        // The places follow the song made in the constructor: the note at 480 is 400 long, so 480,
        // 600 and 880 are its start, body and end. The page ends at 3072. The row of pitch 60,
        // where the notes lie, is listed twice to be met more often.
        return {
            pick({-1e6f, 50.0f, x_of(-20), x_of(480), x_of(600), x_of(880), x_of(3072), x_of(3090), 1e6f}),
            pick({10.0f, 35.0f, 60.0f, rows_top, at(0, 60).y, at(0, 60).y, at(0, 70).y, rows_bottom,
                  in_lane(0, 64).y, 1300.0f, 1e6f})};
    }

    std::mt19937 random_;
};

TEST(DamagedSongs, CanBeEditedAndDrawn) {
    for (uint32_t seed = 0; seed < 100; ++seed) {
        DamagedSong song(seed);
        for (int round = 0; round < 12; ++round) {
            // Damage comes before each gesture, so even the first one meets a song that has been
            // tampered with.
            song.damage();
            song.gesture();
            const std::vector<host::Vertex> vertices = song.engine.drawn_vertices();
            // No wild number may reach the drawing as an infinite or NaN position. ASSERT ends the
            // test at the first bad seed and prints it.
            ASSERT_TRUE(std::ranges::all_of(vertices, is_finite, &host::Vertex::position)) << seed;
        }
    }
}

} // namespace
} // namespace wh::test
