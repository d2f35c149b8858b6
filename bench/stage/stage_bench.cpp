// The stage on a page of many notes, 100,000 unless a row says otherwise. The times include the stand-in
// engine's copy of the triangles.
#include "support/stage_rig.hpp"
#include "target.hpp"

namespace wh::test {
namespace {

constexpr int64_t note_count = 100'000;

/// For the rows that show how a cost grows with the song.
void with_song_sizes(benchmark::internal::Benchmark* row) {
    row->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}
constexpr int64_t pitch_count = 61;

/// How the notes are spread over the page.
struct Spread {
    int64_t instruments;
    int64_t beats;
};

constexpr Spread sixteen_instruments{16, 1600};
constexpr Spread one_instrument{1, 1600};
constexpr Spread all_in_view{16, 100}; ///< once fitted
constexpr Spread one_instrument_all_in_view{1, 100};

struct FullPage : StageRig {
    explicit FullPage(Spread spread, int64_t notes = note_count)
        : length(spread.beats * default_ticks_per_beat) {
        rect.size.y = 1080;
        const SuppressRecording quietly;
        while (std::ssize(model_state().instruments) < spread.instruments) {
            add_instrument(false);
        }
        Page_length_set(page, length);
        for (int64_t index = 0; index < notes; ++index) {
            add_note(index * length / notes, 30 + index * 7 % pitch_count, 48, index % 128,
                     instruments_at(index % spread.instruments));
        }
        // The worst place for the view: every scan has the whole page behind it.
        PanZoom_view_matrix_translation_set({1500 - song_pos_to_world_x(length), 0});
    }

    /// Notes of the editing instrument from all over the page, up to its last.
    void select(size_t count) const {
        for (size_t nth = 1; nth <= count; ++nth) {
            EventTrack<Note>(row()).select(row().notes[nth * row().notes.size() / count - 1].id);
        }
    }

    godot::Vector2 middle_of(const Note& note) const {
        const Vec2 offset = PanZoom_view_matrix_translation_get();
        return at(note.song_pos + note.length / 2, note.pitch) +
               godot::Vector2(offset.x - tick_zero_x, offset.y - rows_top);
    }

    void run_frames(benchmark::State& state) {
        float wobble = 1;
        for (auto _ : state) {
            move({900 + (wobble = -wobble), 500});
            stage_process(stage, window, 0.016);
            draw();
        }
        state.counters["triangles"] = static_cast<double>(engine.drawn_vertices().size() / 3);
    }

    int64_t length;
};

/// The page grows with the song, and the view shows as many notes whatever its size.
void frame_at_zoom_0(benchmark::State& state, Spread spread, size_t selected) {
    const int64_t notes = state.range(0);
    FullPage page({spread.instruments, spread.beats * notes / note_count}, notes);
    page.select(selected);
    page.run_frames(state);
    bench::set_target(state, "at most 4 ms");
}

void frame_with_velocity_tool(benchmark::State& state, Spread spread, size_t selected) {
    FullPage page(spread);
    page.select(selected);
    mouse_tool_set_wrapped(WH_MouseToolType_EditVelocity);
    page.run_frames(state);
    bench::set_target(state, "at most 4 ms");
}

void frame_fitted(benchmark::State& state, Spread spread, size_t selected, const char* target) {
    FullPage page(spread, state.range(0));
    page.select(selected);
    stage_zoom_to_fit(page.rect);
    page.run_frames(state);
    bench::set_target(state, target);
}

/// The per-frame step of a window that nobody touches, as a share of a core at 60 frames a second.
void idle_step(benchmark::State& state) {
    FullPage page(one_instrument, state.range(0));
    page.move({900, 500});
    for (auto _ : state) {
        stage_process(page.stage, page.window, 0.016);
    }
    constexpr double frames_per_second = 60;
    constexpr double percent = 100;
    // Seconds for each frame, times frames a second.
    state.counters["core %"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / (frames_per_second * percent),
        benchmark::Counter::Flags(benchmark::Counter::kIsRate | benchmark::Counter::kInvert));
    bench::set_target(state, "at most twice the empty song's share");
}

/// The per-frame step while the song plays, with none of its notes sounding yet.
void playing_step(benchmark::State& state) {
    FullPage page(one_instrument, state.range(0));
    page.move({900, 500});
    Player_playing_set(true);
    for (auto _ : state) {
        stage_process(page.stage, page.window, 0.016);
    }
    Player_playing_set(false);
    bench::set_target(state, "what is lit or playing, not the page");
}

void drag_motion_of_1000_notes(benchmark::State& state, Spread spread) {
    FullPage page(spread);
    page.select(1000);
    const godot::Vector2 grip = page.middle_of(page.row().notes.back());
    page.move(grip);
    page.press();
    if (page.stage.hit_kind != StageHitKind::NoteBody) {
        state.SkipWithError("the press missed the note");
    }
    float side = 1;
    for (auto _ : state) {
        page.move(grip + godot::Vector2(80, 16) * (side = -side));
    }
    page.release();
    bench::set_target(state, "at most 8 ms");
}

BENCHMARK(idle_step)->Arg(0)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(playing_step)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frame_at_zoom_0, sixteen_instruments, sixteen_instruments, 1000)->Apply(with_song_sizes);
BENCHMARK_CAPTURE(frame_at_zoom_0, one_instrument, one_instrument, 1000)->Apply(with_song_sizes);
BENCHMARK_CAPTURE(frame_at_zoom_0, all_selected, one_instrument, note_count)
    ->Arg(note_count)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frame_with_velocity_tool, one_instrument, one_instrument, 1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frame_with_velocity_tool, all_selected, one_instrument, note_count)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frame_fitted, sixteen_instruments, sixteen_instruments, 1000, "at most 16 ms")
    ->Arg(note_count)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frame_fitted, all_selected, one_instrument, note_count, "at most 16 ms")
    ->Arg(note_count)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frame_fitted, all_in_view, all_in_view, 1000, "under 6 ms")->Apply(with_song_sizes);
BENCHMARK_CAPTURE(frame_fitted, one_instrument_all_in_view, one_instrument_all_in_view, 1000, "under 8 ms")
    ->Apply(with_song_sizes);
BENCHMARK_CAPTURE(frame_at_zoom_0, one_instrument_all_in_view, one_instrument_all_in_view, 1000)
    ->Arg(note_count)
    ->Unit(benchmark::kMillisecond);
// Each motion adds thousands of edits to the history, so a drag of a real length is measured.
BENCHMARK_CAPTURE(drag_motion_of_1000_notes, sixteen_instruments, sixteen_instruments)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(drag_motion_of_1000_notes, one_instrument, one_instrument)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

} // namespace
} // namespace wh::test
