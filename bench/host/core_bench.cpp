/*
 * Times the engine's byte encoding of variants on ordinary records and on dictionaries with
 * colliding keys, and the emission of a signal without listeners. Both encoding benchmarks go
 * through `var_to_bytes` and `bytes_to_var`. The first encodes within the timed loop, while the
 * second encodes once beforehand and times the decoding alone.
 */
#include "host/core/colliding_keys.hpp"
#include "target.hpp"

#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

using namespace godot;

namespace {

constexpr int record_count = 100'000;
constexpr const char* keys[] = {"id", "song_pos", "pitch", "length", "velocity", "channel"};

PackedByteArray stored_records() {
    Array records;
    for (int index = 0; index < record_count; ++index) {
        // Copies of a Dictionary share their contents, so each record needs its own. One declared
        // outside the loop would leave every entry with the last index.
        Dictionary record;
        for (const char* key : keys) {
            record[key] = index;
        }
        records.push_back(record);
    }
    return UtilityFunctions::var_to_bytes(records);
}

void store_and_restore_records(benchmark::State& state) {
    for (auto _ : state) {
        const Array restored = UtilityFunctions::bytes_to_var(stored_records());
        for (int index = 0; index < record_count; ++index) {
            const Dictionary record = restored[index];
            for (const char* key : keys) {
                // Keeps the lookup from being optimized away, as its result is not used.
                benchmark::DoNotOptimize(record.get(key, 0));
            }
        }
    }
    wh::bench::set_target(state, "at most 500 ms, half of what saving and loading a song may take");
}
BENCHMARK(store_and_restore_records)->Unit(benchmark::kMillisecond);

/// A song file whose keys all collide in the engine's own hash: the time grows with the file, not its square.
void decode_colliding_keys(benchmark::State& state) {
    const host::testing::CollidingKeys& keys = host::testing::colliding_keys[state.range(0)];
    const PackedByteArray bytes =
        UtilityFunctions::var_to_bytes(host::testing::dictionary_of_colliding_keys(keys, state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(UtilityFunctions::bytes_to_var(bytes));
    }
    state.counters["kilobytes"] = static_cast<double>(bytes.size()) / 1024;
    wh::bench::set_target(state, std::string("at most 1 s: ") + keys.name);
}
BENCHMARK(decode_colliding_keys)
    ->ArgsProduct({{0, 1, 2}, {30'000, 100'000}})
    ->ArgNames({"kind", "keys"})
    ->Unit(benchmark::kMillisecond);

void emit_to_nobody(benchmark::State& state) {
    const Ref<Resource> resource = memnew(Resource);
    // Made once, so that the loop does not time turning the text into a name.
    const StringName signal = "changed";
    for (auto _ : state) {
        resource->emit_signal(signal, 1, 2);
    }
}
BENCHMARK(emit_to_nobody);

} // namespace
