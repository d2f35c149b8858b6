// Opening songs whose ids were chosen to collide in the library's hash tables, against the same songs with
// ids handed out as the editor does. Where a table hashes an id as itself, ids that are all multiples of its
// bucket count share one bucket, so the hostile ids here are made from the bucket counts that the tables of
// that size have.

#include "editing/editing.hpp"
#include "files/song_text.hpp"
#include "support/file_rig.hpp"
#include "target.hpp"

#include <godot_cpp/classes/file_access.hpp>

#include <string>
#include <unordered_set>

namespace wh::bench {
namespace {

using namespace godot;

constexpr int64_t note_count = 33'000;
constexpr int64_t instrument_count = 33'000;

constexpr auto hostile_target = "at most 1.5 times the row above";

/// The buckets of a table made for that many ids.
size_t buckets_when_reserved(size_t count) {
    return std::unordered_set<EntityId>(count).bucket_count();
}

/// The buckets of a table that grew to that many ids.
size_t buckets_when_grown(size_t count) {
    std::unordered_set<EntityId> table;
    for (size_t id = 0; id < count; ++id) {
        table.insert(id);
    }
    return table.bucket_count();
}

/// The `index`th id: the next of the editor's, or the next multiple of `buckets`.
struct IdSource {
    bool hostile;
    size_t buckets;

    EntityId operator()(int64_t index) const {
        return hostile ? static_cast<EntityId>(index + 1) * buckets : new_entity_id();
    }
};

/// A song of one instrument with `note_count` notes, saved as "song.wh".
struct ManyNotes : test::FileRig {
    explicit ManyNotes(bool hostile) {
        // Each record of the song counts towards the size of the table of ids, and the notes are most of
        // them.
        const IdSource id{hostile, buckets_when_reserved(note_count + 8)};
        {
            const WriteLock lock;
            InstrumentContents& row = model_state().instrument_contents.front();
            for (int64_t i = 0; i < note_count; ++i) {
                row.notes.push_back({id(i), i * 3, 30 + i * 7 % 60, 40, 100});
            }
            edit_context().id_gen = std::max<int64_t>(edit_context().id_gen, id(note_count));
        }
        files->save_song(path("song.wh"), false);
    }
};

/// A song of `instrument_count` instruments in one group, saved as "song.wh": what a song text of that many
/// instruments becomes once it is saved.
struct ManyInstruments : test::FileRig {
    explicit ManyInstruments(bool hostile) {
        const IdSource id{hostile, buckets_when_grown(instrument_count)};
        {
            const WriteLock lock;
            ModelState& song = model_state();
            const EntityId page = song.pages.front().id;
            for (int64_t i = 0; i < instrument_count; ++i) {
                Instrument& added = song.instruments.push_back({id(i)});
                song.instrument_contents.push_back({added.id, page});
                song.stage_groups.front().instruments.push_back(added.id);
            }
            edit_context().id_gen = std::max<int64_t>(edit_context().id_gen, id(instrument_count));
        }
        files->save_song(path("song.wh"), false);
    }
};

/// A song text of `instrument_count` instruments, as "song.txt", with a new song open.
struct ManyInstrumentsText : test::FileRig {
    explicit ManyInstrumentsText(bool hostile) {
        const IdSource id{hostile, buckets_when_grown(instrument_count)};
        std::string text = "WRENHARMONIUMid_gen=0 instruments=[";
        for (int64_t i = 0; i < instrument_count; ++i) {
            text += "#" + std::to_string(id(i)) + "{volume=100 pan=64} ";
        }
        text += "]";
        const Ref<FileAccess> file = FileAccess::open(path("song.txt"), FileAccess::WRITE);
        file->store_string(host::from_utf8(text));
        file->close();
    }
};

void label(benchmark::State& state) {
    state.SetLabel(state.range(0) ? hostile_target : "ordinary ids");
}

/// Opens the song file that `Song` wrote, again and again.
template <class Song>
void load_song_file(benchmark::State& state) {
    Song song(state.range(0) != 0);
    for (auto _ : state) {
        if (!song.files->load_song(song.path("song.wh"), false)) {
            state.SkipWithError("the song did not load");
        }
    }
    label(state);
}

void load_song_of_notes(benchmark::State& state) {
    load_song_file<ManyNotes>(state);
}

void load_song_of_instruments(benchmark::State& state) {
    load_song_file<ManyInstruments>(state);
}

void load_song_text(benchmark::State& state) {
    ManyInstrumentsText song(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        song.files->new_song();
        state.ResumeTiming();
        song_text_load(song.path("song.txt"));
    }
    if (std::ssize(model_state().instruments) != instrument_count + 1) {
        state.SkipWithError("the song text did not load");
    }
    label(state);
}

/// 0 for ordinary ids, then 1 for hostile ones.
void ids(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("hostile")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(load_song_of_notes)->Apply(ids);
BENCHMARK(load_song_of_instruments)->Apply(ids);
BENCHMARK(load_song_text)->Apply(ids);

} // namespace
} // namespace wh::bench
