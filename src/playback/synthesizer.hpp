// One FluidSynth synthesizer with its settings and its soundfont. It renders groups of MIDI channels apart,
// each with a reverb and a chorus of its own.
//
// FluidSynth serialises the messages, so any thread may send them, and it drops those that are out of range.
// One thread at a time may render, and one at a time may load or look into the soundfont.
//
// Both load a preset's samples only once a channel selects it, as a big soundfont takes seconds to unpack
// whole. The live one also puts each selection off until its channel next sounds a note or it is asked to
// load, so that neither loading a soundfont nor loading a song waits for samples that may never sound, and
// has its samples loaded aside (see `SampleLoader`), so that no caller waits for another channel's samples.
#pragma once

#include "playback/audio.hpp"
#include "playback/sample_loader.hpp"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_sfont_t;
struct _fluid_synth_t;

namespace wh {

struct PresetNumber {
    int32_t bank = 0;
    int32_t program = 0;
};

class Synthesizer {
public:
    ~Synthesizer();

    /// One with a group for each channel. Null if FluidSynth can't create it.
    static std::unique_ptr<Synthesizer> create_live();
    /// One with fewer groups, and faster for it. Channel c sounds in group c modulo `groups`.
    static std::unique_ptr<Synthesizer> create_offline(size_t groups);

    /// `path` is the system's. The new soundfont replaces the old one only once it has loaded.
    bool load_soundfont(const std::filesystem::path& path);
    bool has_soundfont() const { return soundfont_ != nullptr; }

    /// These three need a soundfont. The name is null for a preset that it lacks.
    const char* preset_name(int64_t bank, int64_t program) const;
    void start_presets();
    std::optional<PresetNumber> next_preset();

    void note_on(int64_t channel, int64_t key, int64_t velocity);
    void note_off(int64_t channel, int64_t key);
    void bank_select(int64_t channel, int64_t bank);
    void program_change(int64_t channel, int64_t program);
    /// Starts to load, aside, the samples of what the program changes of the last `channels` asked for, so
    /// that their next notes need not wait. Live only; the caller does not wait.
    void load_presets(const ChannelSet& channels);
    /// The same, in the order of `channels`: those that are to sound first.
    void load_presets(std::span<const ChannelToLoad> channels);
    /// Starts to load, aside, the samples of `presets`, which another synthesizer of the same soundfont then
    /// selects without unpacking them again. Live only; the caller does not wait.
    void load_presets(const std::vector<PresetChoice>& presets);
    /// Waits until the live one has loaded all that it was asked to, for at most `most`. False if it has not.
    bool wait_for_presets(std::chrono::milliseconds most);
    void channel_control_change(int64_t channel, int64_t controller, int64_t value);
    void pitch_bend(int64_t channel, int64_t value);

    /// True from a note-on until that note has died away, not counting its reverb.
    bool has_voices() const;

    /// Renders the next `frames` of `channels`, at most one to a group, into `blocks`. Each gets all that
    /// sounds in its group. Reverb and chorus run for those groups only. Prints "render error" when it fails.
    bool render(const ChannelSet& channels, size_t frames, ChannelBlocks& blocks);

    _fluid_synth_t* handle() const { return synth_.get(); }

private:
    struct Deleter {
        void operator()(_fluid_hashtable_t* settings) const;
        void operator()(_fluid_synth_t* synth) const;
    };

    Synthesizer();
    bool start(size_t groups);
    void send(const ChannelMessage& message);
    void switch_effects(size_t group, bool on);
    void use_effects_for(const ChannelSet& channels);

    // In this order, as the settings must outlive the synthesizer.
    std::unique_ptr<_fluid_hashtable_t, Deleter> settings_;
    std::unique_ptr<_fluid_synth_t, Deleter> synth_;
    _fluid_sfont_t* soundfont_ = nullptr;

    size_t groups_ = 0;
    ChannelSet channels_with_effects_;

    /// Live only, and last, as it sends to `synth_`.
    std::unique_ptr<SampleLoader> loader_;
};

/// Sends FluidSynth's messages, which are process-wide, to the engine's output, but for its debug messages.
void install_fluid_log();

} // namespace wh
