#include "editing/arithmetic.hpp"
#include "editing/musical_time.hpp"
#include "editing/selection.hpp"
#include "model/id_hash.hpp"
#include "playback/midi_out_player.hpp"
#include "playback/midi_out_server.hpp"
#include "stage/geometry.hpp"
#include "stage/stage.hpp"
#include "stage/view.hpp"

#include <algorithm>
#include <utility>

namespace wh {
namespace {

// Per second.
constexpr float light_fade_speed = 8;
constexpr float grow_fade_speed = 4;
constexpr float anim_speed = 4;

// The functions below say whether they changed the picture.

bool fade(auto& level, float amount) {
    const float before = level;
    if (before > 0) {
        level = std::max(std::min(before, 1.0f) - amount, 0.0f);
    }
    return before > 0;
}

/// A light that is full while it is on, and fades afterwards.
bool step_light(auto& level, bool on, float seconds) {
    if (!on) {
        return fade(level, light_fade_speed * seconds);
    }
    const bool was_full = level == 1.0f;
    level = 1.0f;
    return !was_full;
}

bool step_key(const Stage::LitKey& lit, float seconds) {
    return step_light(lit.group->key_level[lit.key], lit.group->key_down[lit.key] != 0, seconds);
}

bool key_is_lit(const Stage::LitKey& lit) {
    return lit.group->key_down[lit.key] != 0 || lit.group->key_level[lit.key] > 0;
}

/// Steps every group's keys, and keeps those that are still lit.
bool walk_keys(std::vector<Stage::LitKey>& lit, float seconds) {
    bool changed = false;
    for (StageGroup& group : model_state().stage_groups) {
        for (size_t key = 0; key < group.key_level.size(); ++key) {
            const Stage::LitKey each{&group, static_cast<uint8_t>(key)};
            changed |= step_key(each, seconds);
            if (key_is_lit(each)) {
                lit.push_back(each);
            }
        }
    }
    return changed;
}

/// A key goes down only through the MIDI output, which counts it; the song's groups stay where they are
/// while the song's change count does.
bool step_keys(Stage& stage, float seconds) {
    const uint64_t pressed = key_down_change_count();
    if (stage.lit_keys_change_count == song_change_count() && stage.lit_keys_key_down_count == pressed) {
        bool changed = false;
        std::erase_if(stage.lit_keys, [&](const Stage::LitKey& each) {
            changed |= step_key(each, seconds);
            return !key_is_lit(each);
        });
        return changed;
    }
    stage.lit_keys.clear();
    stage.lit_keys_change_count = song_change_count();
    stage.lit_keys_key_down_count = pressed;
    return walk_keys(stage.lit_keys, seconds);
}

/// One note's lights. `lights_up` for the notes of selectable instruments, which show that they sound.
bool step_note(Note& note, bool lights_up, float seconds) {
    bool changed = false;
    if (lights_up) {
        changed |= step_light(note.play_fade, note.playing, seconds);
    }
    if (note.started_playing) {
        note.started_playing = false;
        note.grow_fade = 1;
    }
    changed |= fade(note.grow_fade, grow_fade_speed * seconds);
    return changed;
}

/// Whether the note's lights may change in a later frame.
bool is_lit(const Note& note, bool lights_up) {
    return (lights_up && (note.playing || note.play_fade > 0)) || note.grow_fade > 0;
}

/// Calls `visit(row, lights_up)` for the editing page's row of each member of the groups, with whether its
/// notes light up: those of selectable instruments show that they sound. An instrument that a script has
/// listed more than once is visited once, as a member of the first group that lists it, so that its lights
/// fade at the same pace as any other's.
void for_each_member_row(auto visit) {
    const SelectableInstruments selectable;
    IdHashSet visited;
    for (const StageGroup& group : model_state().stage_groups) {
        for (const EntityId instrument_id : group.instruments) {
            if (!visited.insert(instrument_id).second) {
                continue;
            }
            const Instrument* instrument = try_find<Instrument>(instrument_id);
            InstrumentContents* row = try_find_instrument_contents(instrument_id, model_state().editing_page);
            if (instrument && row) {
                visit(*row, selectable.contains(*instrument, group));
            }
        }
    }
}

/// Steps the notes of every member on the editing page, and keeps those that are still lit.
bool walk_notes(float seconds, std::vector<Stage::LitNote>& lit) {
    bool changed = false;
    for_each_member_row([&](InstrumentContents& row, bool lights_up) {
        for (Note& note : row.notes) {
            changed |= step_note(note, lights_up, seconds);
            if (is_lit(note, lights_up)) {
                lit.push_back({&note, lights_up});
            }
        }
    });
    return changed;
}

/// Adds the notes of the editing page within `ticks` that the playback has started since the last step.
void gather_started_notes(TickRange ticks, std::vector<Stage::LitNote>& lit) {
    const size_t before = lit.size();
    for_each_member_row([&](InstrumentContents& row, bool lights_up) {
        for (Note& note : events_in(row.notes, ticks)) {
            if (note.started_playing) {
                lit.push_back({&note, lights_up});
            }
        }
    });
    if (lit.size() > before) {
        // One that is still fading may have started again.
        std::ranges::sort(lit, {}, &Stage::LitNote::note);
        // Not `std::ranges::unique`, whose result clang before 16 can't take apart.
        const auto same_note = [](const Stage::LitNote& a, const Stage::LitNote& b) {
            return a.note == b.note;
        };
        lit.erase(std::unique(lit.begin(), lit.end(), same_note), lit.end());
    }
}

/// The ticks of the editing page that the playback has swept since the last step, in all the places where it
/// plays the page: as the main page, as the next page's intro or the last one's outro, and around a loop.
TickRange ticks_just_played() {
    const auto [first, last] = midi_out_player->take_swept_ticks(model_state().editing_page);
    return {first, last};
}

/// Only the notes that were lit at the last step.
bool step_lit_notes(std::vector<Stage::LitNote>& lit, float seconds) {
    bool changed = false;
    std::erase_if(lit, [&](const Stage::LitNote& each) {
        changed |= step_note(*each.note, each.lights_up, seconds);
        return !is_lit(*each.note, each.lights_up);
    });
    return changed;
}

/// The playback thread lights notes while the song plays; it has stopped when `playing` is clear. It starts a
/// note when it sweeps past the note's start, so between its first and its last frame only the notes in the
/// ticks that it has swept can have started.
bool step_lights(Stage& stage, float seconds) {
    const bool playing = model_state().player.playing;
    const bool must_walk =
        playing != stage.lights_walked_playing || stage.lit_notes_change_count != song_change_count();
    stage.lights_walked_playing = playing;
    bool changed = step_keys(stage, seconds);
    // Taken in every step, so that a walk leaves none of what it has seen to the next gathering.
    const TickRange just_played = ticks_just_played();
    if (!must_walk) {
        if (playing) {
            gather_started_notes(just_played, stage.lit_notes);
        }
        return step_lit_notes(stage.lit_notes, seconds) || changed;
    }
    stage.lit_notes.clear();
    stage.lit_notes_change_count = song_change_count();
    return walk_notes(seconds, stage.lit_notes) || changed;
}

bool step_anims(Stage& stage, float seconds) {
    const bool any_running = !stage.anims.empty();
    for (auto& [id, anim] : stage.anims) {
        anim.progress += anim.speed * seconds;
    }
    std::erase_if(stage.anims, [](const auto& entry) { return entry.second.progress >= 1; });
    return any_running;
}

} // namespace

void stage_anim_start(Stage& stage, Stage::AnimId id) {
    stage.anims[id] = {.progress = 0, .speed = anim_speed};
}

void stage_process(Stage& stage, StageWindow& window, double delta) {
    const auto seconds = static_cast<float>(delta);
    bool changed = model_state().player.playing;
    stage_step_zoom(stage, window);
    stage_follow_playhead();
    changed |= step_lights(stage, seconds);
    changed |= step_anims(stage, seconds);
    if (changed) {
        window.request_redraw();
    }
}

} // namespace wh
