/*
 * Runs the live synthesizer for the editor and lends its audio lock to song renders. `setup`
 * builds the synthesizer, then the mix on top of it, then the thread that renders blocks into the
 * player's generator stream; `shutdown` undoes this in reverse. The audio thread takes
 * `synth_mutex` for each pass, so a `SongRender`, which keeps that mutex for its whole life,
 * silences live sound until it is destroyed. `synthesizer_` also tells whether setup succeeded,
 * and the instrument queries fall back to General MIDI without a soundfont.
 */
#include "playback/synth.hpp"

#include "common/class_reference.hpp"
#include "common/file_replacement.hpp"
#include "common/report.hpp"
#include "playback/general_midi.hpp"
#include "playback/live_mix.hpp"
#include "playback/synthesizer.hpp"

#include <godot_cpp/classes/audio_stream_playback.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/core/mutex_lock.hpp>
#include <godot_cpp/core/object.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

using namespace godot;

namespace wh {

namespace {

constexpr int32_t pause_between_blocks_msec = 1;
/// With nothing to synthesize, waking up is all that the thread costs. This is still well within one of the
/// engine's own blocks.
constexpr int32_t pause_while_quiet_msec = 4;

// The audio thread may write between the two loads, so left and right can come from different
// blocks; a meter can bear that.
Vector2 to_vector(const Peak& peak) {
    return {peak.left.load(std::memory_order_relaxed), peak.right.load(std::memory_order_relaxed)};
}

} // namespace

void Synth::_bind_methods() {
    describe_class(get_class_static(), "The built-in soundfont synthesizer, which plays the song.",
                   "The singleton [code]Synth[/code] plays what [code]MIDIOutServer[/code] sends it with the "
                   "song's soundfont, mixes in the delay and renders the song to a WAV file.");
    const auto bind = [](const MethodDefinition& definition, auto method, const char* text) {
        bind_described<Synth>(definition, method, text);
    };
    bind(D_METHOD("get_instrument_name", "bank", "instrument_id"), &Synth::get_instrument_name,
         "Returns the name of the preset [param instrument_id] of [param bank] in the loaded soundfont or, "
         "without one, its General MIDI name.");
    bind(D_METHOD("iterate_available_instruments_start"), &Synth::iterate_available_instruments_start,
         "Starts a walk over the presets of the loaded soundfont, which "
         "[method iterate_available_instruments_next] takes one step at a time.");
    bind(D_METHOD("iterate_available_instruments_next"), &Synth::iterate_available_instruments_next,
         "Returns the next preset of the walk as (bank, program), or (-1, -1) at its end.");
    bind(D_METHOD("get_output_peek_master"), &Synth::get_output_peek_master,
         "Returns the largest left and right magnitudes of the mix in the last block of sound, linear.");
    bind(D_METHOD("get_output_peek_on_channel", "channel"), &Synth::get_output_peek_on_channel,
         "Returns the largest left and right magnitudes of MIDI channel [param channel] in the last block of "
         "sound, linear.");
    bind(D_METHOD("emit_soundfont_loaded"), &Synth::emit_soundfont_loaded,
         "Emits [signal soundfont_loaded].");
    ClassDB::bind_method(D_METHOD("get_current_loaded_soundfont_file_path"),
                         &Synth::get_current_loaded_soundfont_file_path);
    bind(D_METHOD("render_song", "output_path"), &Synth::render_song,
         "Renders the whole arrangement to the WAV file [param output_path], with [code].wav[/code] added if "
         "it "
         "lacks that, and returns when it is written. A failure prints one error line and leaves an earlier "
         "file as it was.");

    // The empty setter name makes the property read-only to scripts.
    ADD_PROPERTY(PropertyInfo(Variant::STRING, "current_loaded_soundfont_file_path"), "",
                 "get_current_loaded_soundfont_file_path");
    describe_property(get_class_static(), "current_loaded_soundfont_file_path", "String",
                      "The soundfont file that is loaded, as it was given; empty when none is.");
    ADD_SIGNAL(MethodInfo("soundfont_loaded"));
    describe_signal(get_class_static(), "soundfont_loaded", "Emitted when a soundfont has been loaded.");
}

Synth::Synth() {
    // Created here and not in `setup`, as `start_render` locks it even when there is no
    // synthesizer.
    synth_mutex.instantiate();
}

Synth::~Synth() {
    shutdown();
}

// May be called again, as it shuts down first. When it returns false, no thread runs and
// `synthesizer_` is null, so the other methods act as they do before any setup.
bool Synth::setup(AudioStreamPlayer* player, const Ref<AudioStreamWAV>& click) {
    shutdown();
    // Comes before the synthesizer, so that what FluidSynth says while creating it goes through
    // our log too.
    install_fluid_log();
    synthesizer_ = Synthesizer::create_live();
    if (!synthesizer_) {
        return false;
    }
    // Holds the click's bytes while the mix is built from the span below; without a click the span
    // is empty.
    const PackedByteArray pcm = click.is_valid() ? click->get_data() : PackedByteArray();
    live_mix_ =
        std::make_unique<LiveMix>(*synthesizer_, std::span(pcm.ptr(), static_cast<size_t>(pcm.size())));
    restart_live_echo();

    // No object has the id 0, so looking it up gives null, as it does for a player that has been
    // freed.
    stream_player = player ? player->get_instance_id() : 0;
    follow_stream_player();

    // An earlier `shutdown` leaves this true, and the new thread would end at its first pass.
    quit = false;
    audio_thread.instantiate();
    audio_thread->start(callable_mp(this, &Synth::audio_thread_loop), Thread::PRIORITY_NORMAL);
    return true;
}

// Does nothing before a successful `setup` or when called twice, so the destructor and `setup` can
// both call it freely.
void Synth::shutdown() {
    if (!synthesizer_) {
        return;
    }
    {
        // Released before the wait below: the audio thread needs this mutex to see `quit`, and
        // holding it while joining would deadlock.
        const MutexLock lock(*synth_mutex.ptr());
        quit = true;
    }
    audio_thread->wait_to_finish();
    stream_player = 0;
    stream_.unref();
    // The mix was built on the synthesizer, so it goes first, and both go only once the thread
    // that uses them has ended.
    live_mix_.reset();
    synthesizer_.reset();
    // Otherwise, after a new `setup`, `load_soundfont` would take the same path for loaded already
    // and leave the new synthesizer without it.
    current_loaded_soundfont_file_path = String();
}

void Synth::follow_stream_player() {
    auto* player = Object::cast_to<AudioStreamPlayer>(ObjectDB::get_instance(stream_player));
    Ref<AudioStreamGeneratorPlayback> stream;
    // Asking a player that isn't playing for its playback makes the engine log an error. A
    // playback that isn't a generator's leaves `stream` null as well.
    if (player && player->has_stream_playback()) {
        stream = player->get_stream_playback();
    }
    // The audio thread never reassigns `stream_`, so comparing needs no lock; only the change
    // does.
    if (stream != stream_) {
        const MutexLock lock(*synth_mutex.ptr());
        stream_ = stream;
    }
}

void Synth::audio_thread_loop() {
    while (feed_stream()) {
        // Sleeps with the mutex released, which gives the main thread its chance to take it.
        // `live_mix_` can be read without the lock, as it is reset only after this thread has been
        // joined.
        OS::get_singleton()->delay_msec(live_mix_->is_quiet() ? pause_while_quiet_msec
                                                              : pause_between_blocks_msec);
    }
}

bool Synth::feed_stream() {
    const MutexLock lock(*synth_mutex.ptr());
    if (quit) {
        return false;
    }
    // Comes before the check for room, so that the mix follows the song even while there is no
    // stream or its buffer is full.
    live_mix_->follow_song();
    const int32_t room = stream_.is_valid() ? stream_->get_frames_available() : 0;
    if (room <= 0) {
        return true;
    }
    const std::span<const StereoFrame> block = live_mix_->render(static_cast<size_t>(room));
    for (const StereoFrame& frame : block) {
        stream_->push_frame(Vector2(frame.left, frame.right));
    }
    // An empty block, though there was room, ends the thread until the next `setup`.
    return !block.empty();
}

bool Synth::load_soundfont(const String& path) {
    // Compares the path only, so a file that changed on disk is not read again, and
    // `soundfont_loaded` is not emitted.
    if (path == current_loaded_soundfont_file_path) {
        return true;
    }
    if (!synthesizer_) {
        return false;
    }
    if (!FileAccess::file_exists(path)) {
        report(UtilityFunctions::error_string(ERR_FILE_NOT_FOUND), "load", path);
        return false;
    }
    UtilityFunctions::print("loading soundfont: ", path);
    if (!synthesizer_->load_soundfont(system_path(path))) {
        report("FluidSynth can't read it as a soundfont", "load", path);
        return false;
    }
    // Set only after success, so a failed load keeps the old path, and before the signal, so that
    // its listeners read the new one.
    current_loaded_soundfont_file_path = path;
    emit_soundfont_loaded();
    return true;
}

bool Synth::has_soundfont() const {
    return synthesizer_ && synthesizer_->has_soundfont();
}

String Synth::get_current_loaded_soundfont_file_path() const {
    return current_loaded_soundfont_file_path;
}

void Synth::emit_soundfont_loaded() {
    emit_signal("soundfont_loaded");
}

String Synth::get_instrument_name(int64_t bank, int64_t program) const {
    return instrument_name_cstr(bank, program);
}

const char* Synth::instrument_name_cstr(int64_t bank, int64_t program) const {
    if (!has_soundfont()) {
        return general_midi_name(bank, program);
    }
    // Null when the soundfont has no such preset.
    const char* name = synthesizer_->preset_name(bank, program);
    return name ? name : "ERROR";
}

void Synth::iterate_available_instruments_start() {
    // The position of the walk is kept here or in the soundfont, so only one walk can be under way
    // at a time.
    gm_program_counter = -1;
    if (has_soundfont()) {
        synthesizer_->start_presets();
    }
}

Vector2i Synth::iterate_available_instruments_next() {
    if (has_soundfont()) {
        if (const std::optional<PresetNumber> preset = synthesizer_->next_preset()) {
            return {preset->bank, preset->program};
        }
    } else if (gm_program_counter + 1 < general_midi_program_count) {
        // From -1, the calls give (0, 0), (0, 1) and so on. After the last program the counter
        // stays put, so further calls keep returning (-1, -1).
        return {0, ++gm_program_counter};
    }
    return {-1, -1};
}

Vector2 Synth::get_output_peek_master() const {
    return live_mix_ ? to_vector(live_mix_->output_peek_master) : Vector2();
}

Vector2 Synth::get_output_peek_on_channel(int64_t channel) const {
    // A negative channel becomes a huge index, so the one comparison below rejects it too.
    const auto index = static_cast<size_t>(channel);
    return live_mix_ && index < synth_channel_count ? to_vector(live_mix_->output_peek_channels[index])
                                                    : Vector2();
}

// `pause_` is declared before `wav_`, so the mutex is locked before the render is set up and
// released only after it is gone.
SongRender::SongRender(const Mutex& audio_mutex, const String& path, const std::filesystem::path& soundfont,
                       Synthesizer* live)
    : pause_(audio_mutex), wav_(path, soundfont, live) {}

SongRender::~SongRender() {
    // Runs before the members are destroyed, so the audio thread is still locked out while the
    // echo restarts.
    restart_live_echo();
}

std::unique_ptr<SongRender> Synth::start_render(const String& output_path) {
    // The comparison minds the case: "take" becomes "take.wav", and "take.WAV" becomes
    // "take.WAV.wav".
    const String path = output_path.get_extension() == "wav" ? output_path : output_path + String(".wav");
    return std::make_unique<SongRender>(*synth_mutex.ptr(), path,
                                        has_soundfont() ? system_path(current_loaded_soundfont_file_path)
                                                        : std::filesystem::path(),
                                        synthesizer_.get());
}

void Synth::render_song(const String& output_path) {
    // Blocks the calling thread throughout; live audio goes on when this pointer is destroyed at
    // the return.
    const std::unique_ptr<SongRender> render = start_render(output_path);
    while (render->is_running()) {
        render->step();
    }
}

} // namespace wh
