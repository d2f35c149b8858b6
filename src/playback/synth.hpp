// The software synthesizer as the rest of the editor sees it: its soundfont, the names of its instruments,
// the thread that feeds the engine's audio stream, the meters and the WAV render. Main thread only, unless
// said.
#pragma once

#include "playback/wav_render.hpp"

#include <godot_cpp/classes/audio_stream_generator_playback.hpp>
#include <godot_cpp/classes/audio_stream_player.hpp>
#include <godot_cpp/classes/audio_stream_wav.hpp>
#include <godot_cpp/classes/mutex.hpp>
#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/thread.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/mutex_lock.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2.hpp>
#include <godot_cpp/variant/vector2i.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace wh {

class LiveMix;
class Synthesizer;

/// A render of the song, for which the live audio pauses. See `Synth::start_render`.
class SongRender {
public:
    /// Holds `audio_mutex` until destroyed.
    SongRender(const godot::Mutex& audio_mutex, const godot::String& path,
               const std::filesystem::path& soundfont, Synthesizer* live);
    /// Lets the live audio go on, with its echo started afresh.
    ~SongRender();

    bool is_running() const { return wav_.is_running(); }
    void step() { wav_.step(); }
    double progress() const { return wav_.progress(); }
    const Failure& failure() const { return wav_.failure(); }
    /// Of the file, with its extension.
    const godot::String& path() const { return wav_.path(); }

private:
    godot::MutexLock pause_;
    WavRender wav_;
};

class Synth : public godot::Object {
    GDCLASS(Synth, godot::Object)

public:
    Synth();
    ~Synth() override;

    /// Creates the synthesizer and starts the audio thread, which feeds the generator stream that `player`
    /// plays. Either argument may be null, and `player` may be freed at any time. The model must be
    /// initialised.
    bool setup(godot::AudioStreamPlayer* player, const godot::Ref<godot::AudioStreamWAV>& click);

    /// Ends the audio thread and deletes the synthesizer. Playback must have been shut down before.
    void shutdown();

    /// Moves the audio thread on to the player's present stream, should that have started or changed.
    void follow_stream_player();

    /// `path` is any path that the engine can open. When it returns false, the loaded soundfont stays.
    bool load_soundfont(const godot::String& path);

    /// As it was given to load_soundfont; empty when none is loaded.
    godot::String get_current_loaded_soundfont_file_path() const;

    void emit_soundfont_loaded();

    /// The preset's name in the soundfont or, without one, the General MIDI name.
    godot::String get_instrument_name(int64_t bank, int64_t program) const;
    /// The same as 8-bit text, valid until the soundfont is replaced.
    const char* instrument_name_cstr(int64_t bank, int64_t program) const;

    void iterate_available_instruments_start();
    /// (bank, program), or (-1, -1) at the end.
    godot::Vector2i iterate_available_instruments_next();

    /// The largest left and right magnitudes in the last block of audio, linear. Takes no lock.
    godot::Vector2 get_output_peek_master() const;
    /// The same for one MIDI channel; (0, 0) outside 0 to 127.
    godot::Vector2 get_output_peek_on_channel(int64_t channel) const;

    /// Starts to write the whole arrangement as a WAV file, with ".wav" appended if `output_path` lacks that.
    /// Live audio pauses until the render is destroyed, whether it has finished or not, which has to happen
    /// before `shutdown`. A failure is reported to the engine's error log, and neither a failure nor a render
    /// given up touches an earlier file.
    std::unique_ptr<SongRender> start_render(const godot::String& output_path);
    /// The same in one go.
    void render_song(const godot::String& output_path);

    /// The live synthesizer, or null. It may be played from any thread between setup and shutdown.
    Synthesizer* synthesizer() const { return synthesizer_.get(); }

protected:
    static void _bind_methods();

private:
    void audio_thread_loop();
    /// One pass of the audio thread; false ends it.
    bool feed_stream();
    bool has_soundfont() const;

    int32_t gm_program_counter = -1;
    godot::String current_loaded_soundfont_file_path;
    std::unique_ptr<Synthesizer> synthesizer_;
    std::unique_ptr<LiveMix> live_mix_;

    /// The scene frees the node before the window shuts us down, so we keep its instance id, and the audio
    /// thread only ever sees its stream.
    uint64_t stream_player = 0;
    godot::Ref<godot::AudioStreamGeneratorPlayback> stream_;

    godot::Ref<godot::Thread> audio_thread;
    /// Held by the audio thread for each block and by the render throughout. It guards `quit` and `stream_`.
    godot::Ref<godot::Mutex> synth_mutex;
    bool quit = false;
};

/// The singleton; null before the extension is initialised and after it is terminated.
inline Synth* synth = nullptr;

} // namespace wh
