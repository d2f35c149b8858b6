#include "playback/synthesizer.hpp"

#include "editing/arithmetic.hpp"

#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include <fluidsynth.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

using namespace godot;

namespace wh {

namespace {

constexpr float unity_gain = 1.0f;
/// A reset would select a preset on every channel, and unpack its samples, whether or not it sounds.
constexpr int keep_presets = 0;

/// Left and right.
constexpr size_t outputs_per_group = 2;
/// Left and right of the reverb, then of the chorus.
constexpr size_t effects_per_group = 4;

/// A value beyond `int` has to stay out of range instead of wrapping into it.
int narrow(int64_t value) {
    return saturating_cast<int>(value);
}

void print_fluid_line(int level, const String& text) {
    UtilityFunctions::print("[fluidsynth] [level=", level, "] ", text);
}

/// FluidSynth says the same thing once for each of a burst of refused notes, and printing it took longer
/// than the notes. A burst is a line that comes again, alone, within `burst_gap` of its last coming: the
/// log gets its first line, and one with the count when a different line comes, when a pause ends it, or
/// when a synthesizer goes. Any thread that drives a synthesizer may log.
class FluidLog {
public:
    void line(int level, const char* message) {
        const std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        const bool repeated = level == level_ && text_ == message && now - last_ < burst_gap;
        last_ = now;
        if (repeated) {
            ++repeats_;
            return;
        }
        print_repeats();
        level_ = level;
        text_ = message;
        print_fluid_line(level, String::utf8(message));
    }

    void end_burst() {
        const std::lock_guard lock(mutex_);
        print_repeats();
    }

private:
    static constexpr std::chrono::seconds burst_gap{1};

    void print_repeats() {
        if (repeats_ > 0) {
            print_fluid_line(level_, String::utf8(text_.c_str()) + " (" + String::num_int64(repeats_) +
                                         " more times)");
            repeats_ = 0;
        }
    }

    std::mutex mutex_;
    int level_ = -1;
    std::string text_;
    int64_t repeats_ = 0; ///< Of `text_`, since it was printed.
    std::chrono::steady_clock::time_point last_;
};

FluidLog fluid_log;

void synth_fluid_log(int level, const char* message, void*) {
    if (fluid_log_is_muted()) {
        return;
    }
    fluid_log.line(level, message);
}

} // namespace

// Its debug messages, a few for each preset and sample that a render unpacks, are for its own developers.
void install_fluid_log() {
    for (int level = FLUID_PANIC; level < FLUID_DBG; ++level) {
        fluid_set_log_function(level, synth_fluid_log, nullptr);
    }
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

void Synthesizer::Deleter::operator()(fluid_settings_t* settings) const {
    delete_fluid_settings(settings);
}

void Synthesizer::Deleter::operator()(fluid_synth_t* synth) const {
    delete_fluid_synth(synth);
}

Synthesizer::Synthesizer() : settings_(new_fluid_settings()) {}

Synthesizer::~Synthesizer() {
    // The loader calls the live synthesizer until it ends; what either says as it goes still belongs to a
    // burst.
    loader_.reset();
    synth_.reset();
    fluid_log.end_burst();
}

std::unique_ptr<Synthesizer> Synthesizer::create_live() {
    std::unique_ptr<Synthesizer> live(new Synthesizer);
    if (!live->start(synth_channel_count)) {
        return nullptr;
    }
    live->loader_ = SampleLoader::create(live->handle());
    return live->loader_ ? std::move(live) : nullptr;
}

std::unique_ptr<Synthesizer> Synthesizer::create_offline(size_t groups) {
    std::unique_ptr<Synthesizer> offline(new Synthesizer);
    fluid_settings_setstr(offline->settings_.get(), "player.timing-source", "sample");
    fluid_settings_setint(offline->settings_.get(), "synth.lock-memory", 0);
    return offline->start(groups) ? std::move(offline) : nullptr;
}

bool Synthesizer::start(size_t groups) {
    if (!settings_) {
        return false;
    }
    groups_ = groups;
    fluid_settings_setint(settings_.get(), "synth.audio-channels", static_cast<int>(groups));
    fluid_settings_setint(settings_.get(), "synth.audio-groups", static_cast<int>(groups));
    fluid_settings_setint(settings_.get(), "synth.midi-channels", static_cast<int>(synth_channel_count));
    fluid_settings_setint(settings_.get(), "synth.effects-groups", static_cast<int>(groups));
    fluid_settings_setint(settings_.get(), "synth.dynamic-sample-loading", 1);
    synth_.reset(new_fluid_synth(settings_.get()));
    if (!synth_) {
        return false;
    }
    fluid_synth_set_gain(handle(), unity_gain);
    for (size_t group = 0; group < groups; ++group) {
        switch_effects(group, false);
    }
    return true;
}

// FluidSynth takes paths in UTF-8 on every system. The live one leaves the channels' presets to the loader;
// on an offline one a channel selects only when it is told to, so that none unpacks the samples of a preset
// that it never sounds, as FluidSynth's reset would for bank 0, program 0 on every channel.
bool Synthesizer::load_soundfont(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    const std::string utf8(name.begin(), name.end());
    const auto replace = [&] {
        const int id = fluid_synth_sfload(handle(), utf8.c_str(), keep_presets);
        if (id == FLUID_FAILED) {
            return false;
        }
        if (soundfont_) {
            fluid_synth_sfunload(handle(), fluid_sfont_get_id(soundfont_), keep_presets);
        }
        soundfont_ = fluid_synth_get_sfont_by_id(handle(), id);
        return true;
    };
    return loader_ ? loader_->replace_soundfont(utf8, replace) : replace();
}

const char* Synthesizer::preset_name(int64_t bank, int64_t program) const {
    fluid_preset_t* preset = fluid_sfont_get_preset(soundfont_, narrow(bank), narrow(program));
    return preset ? fluid_preset_get_name(preset) : nullptr;
}

void Synthesizer::start_presets() {
    fluid_sfont_iteration_start(soundfont_);
}

std::optional<PresetNumber> Synthesizer::next_preset() {
    fluid_preset_t* preset = fluid_sfont_iteration_next(soundfont_);
    if (!preset) {
        return std::nullopt;
    }
    return PresetNumber{fluid_preset_get_banknum(preset), fluid_preset_get_num(preset)};
}

void Synthesizer::note_on(int64_t channel, int64_t key, int64_t velocity) {
    send({ChannelMessage::Kind::NoteOn, narrow(channel), narrow(key), narrow(velocity)});
}

void Synthesizer::note_off(int64_t channel, int64_t key) {
    send({ChannelMessage::Kind::NoteOff, narrow(channel), narrow(key)});
}

void Synthesizer::channel_control_change(int64_t channel, int64_t controller, int64_t value) {
    send({ChannelMessage::Kind::ControlChange, narrow(channel), narrow(controller), narrow(value)});
}

void Synthesizer::pitch_bend(int64_t channel, int64_t value) {
    send({ChannelMessage::Kind::PitchBend, narrow(channel), narrow(value)});
}

void Synthesizer::send(const ChannelMessage& message) {
    if (loader_) {
        loader_->send(message);
    } else {
        send_to(handle(), message);
    }
}

// A bank is heard only from the next program change, which the loader makes.
void Synthesizer::bank_select(int64_t channel, int64_t bank) {
    fluid_synth_bank_select(handle(), narrow(channel), narrow(bank));
}

void Synthesizer::program_change(int64_t channel, int64_t program) {
    const auto index = static_cast<uint64_t>(channel);
    if (loader_ && index < synth_channel_count) {
        loader_->program_change(channel, narrow(program));
    } else {
        fluid_synth_program_change(handle(), narrow(channel), narrow(program));
    }
}

void Synthesizer::load_presets(const ChannelSet& channels) {
    std::vector<ChannelToLoad> at_once;
    for (size_t channel = 0; channel < channels.size(); ++channel) {
        if (channels[channel]) {
            at_once.push_back({static_cast<int64_t>(channel), 0});
        }
    }
    load_presets(at_once);
}

void Synthesizer::load_presets(std::span<const ChannelToLoad> channels) {
    if (loader_) {
        loader_->load(channels);
    }
}

void Synthesizer::load_presets(const std::vector<PresetChoice>& presets) {
    if (loader_) {
        loader_->load(presets);
    }
}

bool Synthesizer::wait_for_presets(std::chrono::milliseconds most) {
    return !loader_ || loader_->wait_until_loaded(most);
}

bool Synthesizer::has_voices() const {
    return fluid_synth_get_active_voice_count(handle()) > 0;
}

void Synthesizer::switch_effects(size_t group, bool on) {
    fluid_synth_reverb_on(handle(), static_cast<int>(group), on);
    fluid_synth_chorus_on(handle(), static_cast<int>(group), on);
}

// An effects group costs as much when it is silent as when it sounds, and all 128 take a fifth of a core.
void Synthesizer::use_effects_for(const ChannelSet& channels) {
    for (size_t channel = 0; channel < channels.size(); ++channel) {
        if (channels[channel] != channels_with_effects_[channel]) {
            switch_effects(channel % groups_, channels[channel]);
        }
    }
    channels_with_effects_ = channels;
}

bool Synthesizer::render(const ChannelSet& channels, size_t frames, ChannelBlocks& blocks) {
    use_effects_for(channels);
    fill_with_silence(blocks, channels, frames);

    // FluidSynth adds to the buffers that it is given and passes over null ones, so a channel's dry sound and
    // its effects can share one pair.
    std::array<float*, outputs_per_group * synth_channel_count> outputs{};
    std::array<float*, effects_per_group * synth_channel_count> effects{};
    for (size_t channel = 0; channel < channels.size(); ++channel) {
        if (channels[channel]) {
            float** output = &outputs[outputs_per_group * (channel % groups_)];
            float** effect = &effects[effects_per_group * (channel % groups_)];
            output[0] = effect[0] = effect[2] = blocks[channel].left.data();
            output[1] = effect[1] = effect[3] = blocks[channel].right.data();
        }
    }
    if (fluid_synth_process(handle(), static_cast<int>(frames), static_cast<int>(effects_per_group * groups_),
                            effects.data(), static_cast<int>(outputs_per_group * groups_),
                            outputs.data()) != FLUID_OK) {
        UtilityFunctions::print("render error");
        return false;
    }
    return true;
}

} // namespace wh
