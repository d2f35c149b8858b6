// Adding an instrument to a song of many instruments: each in a group of its own, against all in one group,
// with only the groups' editing instruments selectable and with all of them.

#include "support/song.hpp"
#include "target.hpp"

#include <optional>

namespace wh {
namespace {

constexpr int64_t instrument_count = 40'000;

/// The instruments are added as a file reader adds them, since adding them one by one would take most of
/// the run.
struct ManyGroups : test::Song {
    ManyGroups(bool group_each, bool all_selectable) {
        {
            const WriteLock lock;
            ModelState& song = model_state();
            for (int64_t i = 1; i < instrument_count; ++i) {
                const EntityId added = song.instruments.push_back(new_record<Instrument>()).id;
                song.instrument_contents.push_back({added, page});
                if (group_each) {
                    StageGroup& own = song.stage_groups.push_back(new_record<StageGroup>());
                    own.editing_instrument = added;
                    own.y_midi_note_begin = song.stage_groups.front().y_midi_note_begin.get();
                    own.y_midi_note_end = song.stage_groups.front().y_midi_note_end.get();
                    own.instruments.push_back(added);
                } else {
                    song.stage_groups.front().instruments.push_back(added);
                }
            }
        }
        const SuppressRecording quietly;
        all_selectable_set_unwrapped(all_selectable);
        layout_stage_groups_from(0);
    }
};

void add_instrument_to_40000(benchmark::State& state) {
    std::optional<ManyGroups> song;
    for (auto _ : state) {
        state.PauseTiming();
        song.reset();
        song.emplace(state.range(0) != 0, state.range(1) != 0);
        state.ResumeTiming();
        add_instrument(true); // as the instruments panel adds one
    }
    state.SetLabel(state.range(0) ? "at most 1.5 times the row above" : "all in one group");
}

BENCHMARK(add_instrument_to_40000)
    ->ArgNames({"group_each", "all_selectable"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wh
