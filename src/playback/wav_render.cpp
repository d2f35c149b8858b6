#include "playback/wav_render.hpp"

#include "editing/arithmetic.hpp"
#include "editing/event_cursor.hpp"
#include "editing/musical_time.hpp"
#include "model/model.hpp"
#include "playback/instrument_midi.hpp"
#include "playback/mix.hpp"
#include "playback/sequencer.hpp"
#include "playback/synthesizer.hpp"
#include "playback/wav_writer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

using namespace godot;

namespace wh {

namespace {

/// Short enough for a window to render some in each of its frames. Slicing more finely would cost more.
constexpr int64_t slice_frames = 1024;
constexpr double usec_per_second = 1e6;
/// Short enough for a window's frame.
constexpr std::chrono::milliseconds step_wait_for_samples{4};

/// The arrangement's pages laid end to end.
class Timeline {
public:
    /// The arrangement must not be empty.
    Timeline() {
        const auto& entries = model_state().page_arrangement;
        const EntityId first = entries.front().page;
        end_usec_ = saturating_sub(0, usec_into_page(first, saturating_sub(0, Page_intro_length_get(first))));
        for (const PageArrangeEntry& entry : entries) {
            pages_.push_back({entry.page, end_usec_});
            end_usec_ = saturating_add(end_usec_, usec_into_page(entry.page, Page_length_get(entry.page)));
        }
    }

    int64_t frame_count() const {
        return std::max<int64_t>(1, saturating_cast<int64_t>(std::ceil(to_frames(end_usec_))));
    }

    /// Negative before the file.
    int64_t frame_at(int32_t entry_index, int64_t song_pos) const {
        const PlacedPage& placed = pages_[static_cast<size_t>(entry_index)];
        const int64_t usec = saturating_add(placed.start_usec, usec_into_page(placed.page, song_pos));
        return saturating_round(to_frames(usec));
    }

    /// What lies before the file is moved to its start.
    int64_t file_frame_at(int32_t entry_index, int64_t song_pos) const {
        return std::clamp<int64_t>(frame_at(entry_index, song_pos), 0, frame_count());
    }

private:
    struct PlacedPage {
        EntityId page;
        int64_t start_usec;
    };

    /// From the page's tick 0, which plays where the page before it ends, as in playback: a tempo change in
    /// the intro moves the origin of the page's own times, not the page.
    static int64_t usec_into_page(EntityId page, int64_t song_pos) {
        return saturating_sub(ticks_to_usec(page, song_pos), ticks_to_usec(page, 0));
    }

    static double to_frames(int64_t usec) {
        return static_cast<double>(usec) / usec_per_second * frames_per_second;
    }

    std::vector<PlacedPage> pages_;
    int64_t end_usec_ = 0;
};

/// Playback never reaches a note that is over when the file starts.
bool is_over_before_the_file(const Timeline& timeline, const InstrumentEventCursor& event) {
    const Note& note = event.note;
    return timeline.frame_at(event.entry_index, note.song_pos) < 0 &&
           timeline.frame_at(event.entry_index, saturating_add(note.song_pos, note.length)) <= 0;
}

void schedule_change(Sequencer& sequencer, int64_t frame, int64_t channel,
                     const InstrumentEventCursor& event) {
    if (event.controller == static_cast<int32_t>(pitch_wheel_controller)) {
        sequencer.pitch_bend(frame, channel, lane_value_to_pitch_wheel(event.change.value));
    } else {
        sequencer.control_change(frame, channel, event.controller, event.change.value);
    }
}

// Of events on one frame the sequencer sends note-ons last and the rest in any order. Where that would go
// wrong, what follows is put off by a frame: after a controller change, as their order can matter, and after
// a note without length, whose note-off has to come after its own note-on and before the next.
void schedule_events(Sequencer& sequencer, const Timeline& timeline, const Instrument& instrument) {
    const int64_t channel = channel_of(instrument);
    InstrumentEventCursor event;
    instrument_event_cursor_init(event, instrument);
    int64_t due = -1;
    int64_t frame = 0;
    while (instrument_event_cursor_next(event)) {
        if (event.kind == EventKind::Note && is_over_before_the_file(timeline, event)) {
            continue;
        }
        const int64_t song_pos = event.kind == EventKind::Note ? event.note.song_pos : event.change.song_pos;
        if (const int64_t next = timeline.file_frame_at(event.entry_index, song_pos); next != due) {
            frame = due = next;
        }
        if (event.kind == EventKind::ControlChange) {
            schedule_change(sequencer, frame++, channel, event);
            continue;
        }
        const int64_t end =
            timeline.file_frame_at(event.entry_index, saturating_add(song_pos, event.note.length));
        sequencer.note_on(frame, channel, event.note.pitch, event.note.velocity);
        sequencer.note_off(end > frame ? end : ++frame, channel, event.note.pitch);
    }
}

/// What the render's channels select, in the order in which they do. An instrument whose channel the
/// synthesizer lacks selects nothing.
std::vector<PresetChoice> presets_of_the_song() {
    std::vector<PresetChoice> presets;
    for (const Instrument& instrument : model_state().instruments) {
        if (static_cast<uint64_t>(channel_of(instrument)) < synth_channel_count) {
            presets.push_back({saturating_cast<int32_t>(channel_of(instrument)),
                               saturating_cast<int32_t>(bank_of(instrument)),
                               saturating_cast<int32_t>(program_of(instrument))});
        }
    }
    return presets;
}

} // namespace

struct WavRender::Work {
    Timeline timeline;
    MixSettings settings;
    std::unique_ptr<Synthesizer> synthesizer;
    std::filesystem::path soundfont; ///< Emptied once loaded.
    /// Loads the samples, which the render then finds unpacked. Null without a live synthesizer.
    Synthesizer* live = nullptr;
    std::unique_ptr<Sequencer> sequencer;
    size_t instruments_set_up = 0;
    Mixer mixer;
    ChannelBlocks blocks;
    WavWriter file;
    int64_t frames_done = 0;
};

WavRender::WavRender(const String& path, const std::filesystem::path& soundfont, Synthesizer* live)
    : path_(path) {
    if (Failure failure = start(soundfont, live)) {
        stop(std::move(failure));
    }
}

WavRender::~WavRender() = default;

Failure WavRender::start(const std::filesystem::path& soundfont, Synthesizer* live) {
    if (model_state().page_arrangement.empty()) {
        return "The arrangement is empty";
    }
    work_ = std::make_unique<Work>();
    Work& work = *work_;
    if (work.timeline.frame_count() > WavWriter::most_frames) {
        return "The song is too long for a WAV file";
    }
    if (Failure failure = work.file.open(path_, work.timeline.frame_count())) {
        return failure;
    }
    work.settings.read_song();
    work.synthesizer = Synthesizer::create_offline(work.settings.fold_into_groups());
    if (!work.synthesizer) {
        return "The synthesizer failed";
    }
    work.soundfont = soundfont;
    if (live) {
        work.live = live;
        live->load_presets(presets_of_the_song());
    }
    work.sequencer = std::make_unique<Sequencer>(*work.synthesizer);
    work.mixer.positions = DelayPositions::at_start(work.settings.delay_time);
    return {};
}

// Each of the first steps sets up a part: the soundfont, then one instrument after another.
void WavRender::step() {
    Work& work = *work_;
    const ModelList<Instrument>& instruments = model_state().instruments;
    if (!work.soundfont.empty()) {
        work.synthesizer->load_soundfont(std::exchange(work.soundfont, {}));
    } else if (work.instruments_set_up < instruments.size()) {
        // Each sample unpacks once, for the live synthesizer and the render alike.
        if (work.instruments_set_up == 0 && work.live &&
            !work.live->wait_for_presets(step_wait_for_samples)) {
            return;
        }
        const Instrument& instrument = instruments[work.instruments_set_up++];
        send_instrument_state(*work.synthesizer, instrument);
        schedule_events(*work.sequencer, work.timeline, instrument);
    } else {
        render_slice();
    }
}

void WavRender::render_slice() {
    Work& work = *work_;
    const int64_t frames = work.timeline.frame_count();
    const auto count = static_cast<size_t>(std::min(slice_frames, frames - work.frames_done));
    if (!work.synthesizer->render(work.settings.channels, count, work.blocks)) {
        return stop("The synthesizer failed");
    }
    if (Failure failure = work.file.write(work.mixer.mix(work.settings, work.blocks, count))) {
        return stop(std::move(failure));
    }
    work.frames_done += static_cast<int64_t>(count);
    progress_ = static_cast<double>(work.frames_done) / static_cast<double>(frames);
    if (work.frames_done == frames) {
        stop(work.file.finish());
    }
}

void WavRender::stop(Failure failure) {
    work_.reset();
    report(failure, "render", path_);
    failure_ = std::move(failure);
}

} // namespace wh
