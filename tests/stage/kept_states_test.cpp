// A random walk over the editor's kept states: after every step, whatever the stage, the editing layer and
// playback keep between edits must be what the song, worked out afresh, says.
//
// The walk edits as the window does, plays, records, takes MIDI keys, undoes and redoes long runs, and sets
// what a script may set. Each self-check compares one kept state with the same state worked out afresh; a
// new kept state adds its check, one line, to `self_checks`. WH_WALK_STEPS runs the walk longer.
#include "editing/random_editor.hpp"
#include "fixture.hpp"
#include "model/id_hash.hpp"
#include "support/eventually.hpp"
#include "support/stage_checks.hpp"

#include <cstdlib>
#include <map>
#include <set>

namespace wh::test {
namespace {

const ModelState& song() {
    return model_state();
}

/// What a stage over the song meets when it plays: the keys that the walk holds down on the MIDI input.
struct KeptStateWalk : StageRig {
    std::set<int32_t> held_keys;
    /// Undo and redo leave solo, mute and `all_selectable` as they are, on which a group's height may depend,
    /// so they may leave the stack as no layout would, until the next layout of the whole.
    bool history_moved = false;
};

// The self-checks.

void expect_fresh_row_bounds(KeptStateWalk&) {
    for (const InstrumentContents& row : song().instrument_contents) {
        NoteRowBounds walked;
        for (const Note& note : row.notes) {
            walked = {std::min(walked.low_pitch, note.pitch.get()),
                      std::max(walked.high_pitch, note.pitch.get()),
                      std::max(walked.longest, note.length.get())};
        }
        const NoteRowBounds& kept = note_row_bounds(row);
        EXPECT_EQ(std::tuple(kept.low_pitch, kept.high_pitch, kept.longest),
                  std::tuple(walked.low_pitch, walked.high_pitch, walked.longest))
            << "row of instrument " << row.instrument_id;
    }
}

/// Every note whose lights may still change is among the stage's lit notes, once, and lights up as its
/// instrument's first group says.
void expect_fresh_lit_notes(KeptStateWalk& walk) {
    std::map<const Note*, bool> kept;
    for (const Stage::LitNote& each : walk.stage.lit_notes) {
        EXPECT_TRUE(kept.emplace(each.note, each.lights_up).second) << "a note is lit twice";
    }
    const SelectableInstruments selectable;
    IdHashSet visited;
    for (const StageGroup& group : song().stage_groups) {
        for (const EntityId id : group.instruments) {
            const Instrument* instrument = try_find<Instrument>(id);
            const InstrumentContents* row = try_find_instrument_contents(id, song().editing_page);
            if (!visited.insert(id).second || !instrument || !row) {
                continue;
            }
            const bool lights_up = selectable.contains(*instrument, group);
            for (const Note& note : row->notes) {
                const bool lit = (lights_up && (note.playing || note.play_fade > 0)) || note.grow_fade > 0;
                if (lit) {
                    const auto found = kept.find(&note);
                    EXPECT_TRUE(found != kept.end() && found->second == lights_up)
                        << "note at " << note.song_pos << ", pitch " << note.pitch << ", is lit unseen";
                }
            }
        }
    }
}

/// Every key that is down or fading is among the stage's lit keys, and none is down while nothing plays.
void expect_fresh_lit_keys(KeptStateWalk& walk) {
    std::set<std::pair<const StageGroup*, uint8_t>> kept;
    for (const Stage::LitKey& each : walk.stage.lit_keys) {
        kept.emplace(each.group, each.key);
    }
    const bool nothing_sounds = !song().player.playing && walk.held_keys.empty();
    for (const StageGroup& group : song().stage_groups) {
        for (size_t key = 0; key < group.key_down.size(); ++key) {
            if (group.key_down[key] != 0 || group.key_level[key] > 0) {
                EXPECT_TRUE(kept.contains({&group, static_cast<uint8_t>(key)}))
                    << "key " << key << " lit unseen";
            }
            EXPECT_FALSE(nothing_sounds && group.key_down[key] != 0)
                << "key " << key << " down with nothing held";
        }
    }
}

void expect_fresh_stack(KeptStateWalk& walk) {
    walk.history_moved = walk.history_moved && !stage_stack_is_laid_out();
    if (!walk.history_moved) {
        expect_stacked_groups();
    }
    expect_kept_listings();
}

/// A take is held only while one is recorded.
void expect_fresh_take(KeptStateWalk&) {
    const bool recording = song().player.playing && song().player.arm_record;
    for (const InstrumentContents& row : song().instrument_contents) {
        EXPECT_TRUE(recording || row.recording_notes.empty())
            << row.recording_notes.size() << " notes of a take outlive it in the row of instrument "
            << row.instrument_id;
    }
}

/// Compares one kept state with the same state worked out from the song afresh.
struct SelfCheck {
    const char* name;
    void (*check)(KeptStateWalk&);
};

const SelfCheck self_checks[] = {
    {"row bounds", expect_fresh_row_bounds},
    {"lit notes", expect_fresh_lit_notes},
    {"lit keys", expect_fresh_lit_keys},
    {"stage stack", expect_fresh_stack},
    {"take", expect_fresh_take},
    {"hover", [](KeptStateWalk& walk) { expect_fresh_hover(walk); }},
};

/// The picture is checked by dropping all that the stage keeps, which then starts again from nothing: done
/// after every step it would leave no state old enough to go stale over a long run of edits.
constexpr int steps_between_pictures = 16;

// The walk.

constexpr uint64_t frame_usec = TestEngine::frame_usec;
constexpr int64_t longest_undo_run = 25;

class Walker {
public:
    Walker(KeptStateWalk& walk, uint32_t seed) : walk_(walk), editor_(seed) { add_operations(); }

    /// Runs one operation, lets the playback catch up with the clock, and steps the stage as a frame does.
    std::string step() {
        uint64_t usec = frame_usec;
        std::string name;
        if (editor_.between(0, 2) == 0) {
            name = editor_.step();
        } else {
            const Operation& operation = editor_.one_of(operations_);
            name = operation.name;
            operation.run(usec);
        }
        walk_.engine.advance(usec);
        // Caught up before the frame's update, which may end a run, and again after the edits that it makes.
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(eventually([] { return midi_out_player->has_caught_up(); }));
            if (round == 0) {
                midi_out_player->update();
            }
        }
        walk_.errors.take(); // a paste may outlive the lane or instrument that it came from
        stage_process(walk_.stage, walk_.window, static_cast<double>(usec) / 1e6);
        return name;
    }

private:
    struct Operation {
        const char* name;
        std::function<void(uint64_t& usec)> run;
    };

    bool coin() { return editor_.between(0, 1) == 1; }

    EntityId any_group() { return editor_.id_in(song().stage_groups); }

    /// As a keyboard plays: a key goes down only while it is up, and up only while it is down.
    void key(bool down) {
        const auto pitch = static_cast<int32_t>(editor_.between(58, 62));
        if (walk_.held_keys.contains(pitch) == down) {
            return;
        }
        godot::Ref<godot::InputEventMIDI> event;
        event.instantiate();
        event->set_message(down ? godot::MIDI_MESSAGE_NOTE_ON : godot::MIDI_MESSAGE_NOTE_OFF);
        event->set_pitch(pitch);
        event->set_velocity(down ? 90 : 0);
        midi_out_player->process_midi_event(event);
        if (down) {
            walk_.held_keys.insert(pitch);
        } else {
            walk_.held_keys.erase(pitch);
        }
    }

    void add_operations() {
        const auto long_run = [this](void (*move)()) {
            walk_.history_moved = true;
            for (int64_t steps = editor_.between(1, longest_undo_run); steps > 0; --steps) {
                move();
            }
        };
        operations_ = {
            {"play or stop", [](uint64_t&) { midi_out_player->toggle_play(); }},
            {"record",
             [](uint64_t&) {
                 if (!song().player.playing) {
                     midi_out_player->record();
                 }
             }},
            {"wait",
             [this](uint64_t& usec) { usec += static_cast<uint64_t>(editor_.between(1, 40)) * 20'000; }},
            {"wait",
             [this](uint64_t& usec) { usec += static_cast<uint64_t>(editor_.between(1, 40)) * 20'000; }},
            {"key down", [this](uint64_t&) { key(true); }},
            {"key up", [this](uint64_t&) { key(false); }},
            {"loop", [this](uint64_t&) { Player_loop_set(coin()); }},
            {"intro",
             [this](uint64_t&) { Page_intro_length_set(song().editing_page, editor_.between(0, 4) * 96); }},
            {"outro",
             [this](uint64_t&) { Page_outro_length_set(song().editing_page, editor_.between(0, 4) * 96); }},
            {"playhead", [this](uint64_t&) { Player_playhead_start_ticks_set(editor_.position()); }},
            {"undo run", [=](uint64_t&) { long_run(undo); }},
            {"redo run", [=](uint64_t&) { long_run(redo); }},
            {"script: highest key",
             [this](uint64_t&) {
                 const StageGroup* group = find_stage_group(any_group());
                 if (group) {
                     const int64_t lowest = std::clamp<int64_t>(group->y_midi_note_begin, 0, 127);
                     StageGroup_y_midi_note_end_set_wrapped(group->id, editor_.between(lowest, 127));
                 }
             }},
            {"script: lowest key",
             [this](uint64_t&) {
                 const StageGroup* group = find_stage_group(any_group());
                 if (group) {
                     const int64_t highest = std::clamp<int64_t>(group->y_midi_note_end, 0, 127);
                     StageGroup_y_midi_note_begin_set_wrapped(group->id, editor_.between(0, highest));
                 }
             }},
            {"script: list again",
             [this](uint64_t&) {
                 // One without lanes, which leaves every group's height as it is.
                 const Instrument* instrument = find_instrument(editor_.id_in(song().instruments));
                 const StageGroup* group = find_stage_group(any_group());
                 if (group && instrument && instrument->control_change_graphs.empty()) {
                     StageGroup_instruments_append(group->id, instrument->id);
                 }
             }},
        };
    }

    KeptStateWalk& walk_;
    RandomEditor editor_;
    std::vector<Operation> operations_;
};

int walk_steps() {
    const char* steps = std::getenv("WH_WALK_STEPS");
    return steps ? std::atoi(steps) : 800;
}

struct KeptStates : testing::TestWithParam<uint32_t>, KeptStateWalk {
    KeptStates() {
        hooks().midi_out_player_notice_edit = [] { midi_out_player->notice_edit(); };
    }
    ~KeptStates() override {
        hooks().midi_out_player_notice_edit = nullptr;
        EXPECT_THAT(engine.log.errors(), IsEmpty());
    }
};

TEST_P(KeptStates, StayAsTheSongWorkedOutAfreshSaysAfterEveryStep) {
    Walker walker(*this, GetParam());
    const int steps = walk_steps();
    for (int step = 0; step < steps && !HasFailure(); ++step) {
        const std::string operation = walker.step();
        for (const SelfCheck& self_check : self_checks) {
            SCOPED_TRACE(testing::Message()
                         << "step " << step << ": " << operation << "; " << self_check.name);
            self_check.check(*this);
        }
        if (step % steps_between_pictures == steps_between_pictures - 1) {
            SCOPED_TRACE(testing::Message() << "step " << step << ": " << operation << "; picture");
            expect_fresh_picture(*this);
        }
    }
    EXPECT_EQ(edit_context().gate.writers, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeptStates, testing::Range(1u, 5u));

} // namespace
} // namespace wh::test
