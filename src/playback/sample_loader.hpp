// Loads the samples that the live synthesizer's channels are to sound, on a thread and a FluidSynth
// synthesizer of its own.
//
// FluidSynth keeps the samples that it has unpacked in a cache of the process, keyed by file and sample,
// which every synthesizer that selects a preset draws from. Unpacking takes seconds for a big soundfont, and
// a synthesizer holds its lock throughout, so that its other callers wait: the audio thread, the playback
// thread and the window. Here a loader of our own selects each preset first, under its own lock, and only
// then the live one, which finds the samples in the cache and selects at once.
//
// A preset that takes long is unpacked by several helpers at once, each on a synthesizer of its own, into
// the same cache: each reads the soundfont as if it held only its share of the samples, every sample but
// those being marked as kept in a device's memory, which FluidSynth leaves unread. Each pins its share, and
// the live synthesizer then finds every sample unpacked. The loader reads each new soundfont while the live
// synthesizer reads it too, and the helpers read their shares after that.
//
// Until its samples are there, a channel's notes, controllers and pitch bends are held back in order, and
// sent once it has selected. Other channels go on meanwhile. A channel whose notes wait loads first, and the
// others in the order asked for, which for a song is the order in which its instruments first play. What the
// loader has unpacked stays until the soundfont is replaced, so that a program change back to it selects at
// once.
#pragma once

#include "playback/audio.hpp"
#include "playback/preset_costs.hpp"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace wh {

/// A channel message that FluidSynth may have to wait for.
struct ChannelMessage {
    enum class Kind : uint8_t { NoteOn, NoteOff, ControlChange, PitchBend };

    Kind kind = Kind::NoteOn;
    int32_t channel = 0;
    /// The key, the controller or the bend.
    int32_t first = 0;
    /// The velocity or the controller's value.
    int32_t second = 0;
};

/// What a channel selects: FluidSynth resolves a bank and a program by the channel, as a drum channel
/// takes its presets from the drum bank.
struct PresetChoice {
    int32_t channel = 0;
    int32_t bank = 0;
    int32_t program = 0;

    bool operator==(const PresetChoice&) const = default;
};

/// A channel to load, and when its instrument first plays, in any unit that keeps the order.
struct ChannelToLoad {
    int64_t channel = 0;
    int64_t first_play = 0;
};

/// Hands it to `synth` at once.
void send_to(_fluid_synth_t* synth, const ChannelMessage& message);

/// Whether FluidSynth's messages on this thread are the loader's own, which the live synthesizer gives again
/// where they matter, or come of a load that is being given up.
bool fluid_log_is_muted();

/// Any thread may send; the thread that loads soundfonts also replaces them.
class SampleLoader {
public:
    /// `live` must outlive the loader. Null if FluidSynth can't create a synthesizer.
    static std::unique_ptr<SampleLoader> create(_fluid_synth_t* live);
    /// Gives up a load halfway, so that it costs no more than the preset in hand.
    ~SampleLoader();
    SampleLoader(const SampleLoader&) = delete;
    SampleLoader& operator=(const SampleLoader&) = delete;

    /// Replaces the live synthesizer's soundfont with `replace`, which returns false when it fails, while no
    /// channel selects. Each channel is then to select its program again, from the new soundfont. Only the
    /// thread that sends program changes may call it.
    bool replace_soundfont(const std::string& utf8_path, const std::function<bool()>& replace);

    /// The channel is to select `program` before its next note.
    void program_change(int64_t channel, int32_t program);
    /// Sends it, or holds it back until the channel's samples are there.
    void send(const ChannelMessage& message);

    /// Starts to load what `channels` are to select, so that they need not wait at their next notes: first
    /// for a channel whose notes wait, and otherwise in the order asked, the last asked for last. Channels
    /// that first play at the same moment load the cheapest first, so that only the dear one waits long.
    void load(std::span<const ChannelToLoad> channels);
    /// Starts to load the samples of `presets` for another synthesizer of the same soundfont, which then
    /// finds them unpacked; they stay until the soundfont is replaced. The live channels are not touched.
    void load(const std::vector<PresetChoice>& presets);
    /// Waits until nothing that was asked for is loading, for at most `most`. False if something still is.
    bool wait_until_loaded(std::chrono::milliseconds most);

private:
    struct ChannelState {
        /// What the channel is to select before its next note, or `no_program` once it has.
        int32_t program;
        /// Its samples are to load, as a note waits for them or `load` asked.
        bool requested = false;
        /// When it was last asked for, counted in `asks_`; the lower loads the sooner.
        uint64_t asked = 0;
        /// It selected for us once, and does again after a new soundfont.
        bool in_use = false;
        std::vector<ChannelMessage> held;
        /// The banks and programs whose samples stay, which it selects at once. One soundfont's.
        std::vector<std::pair<int32_t, int32_t>> loaded;
    };

    struct Deleter {
        void operator()(_fluid_hashtable_t* settings) const;
        void operator()(_fluid_synth_t* synth) const;
    };

    explicit SampleLoader(_fluid_synth_t* live);
    bool start();
    void run();
    bool has_work() const;
    int64_t next_channel() const;
    uint64_t cost_of(size_t channel) const;
    std::optional<uint64_t> listed_cost(int32_t bank, int32_t program) const;
    PresetCosts load_own_soundfont(const std::string& utf8_path);
    void load_helpers_soundfont(const std::string& utf8_path, const SampleHeaders& samples);
    bool helpers_ready(bool wait);
    bool load_channel(std::unique_lock<std::mutex>& lock, int64_t channel);
    bool load_preset(std::unique_lock<std::mutex>& lock);
    void select_and_pin(const PresetChoice& preset);
    void request(int64_t channel);
    void request(int64_t channel, uint64_t asked);
    int32_t live_bank(int64_t channel) const;

    _fluid_synth_t* live_;
    // In this order, as the settings must outlive the synthesizer.
    std::unique_ptr<_fluid_hashtable_t, Deleter> settings_;
    std::unique_ptr<_fluid_synth_t, Deleter> own_;
    int own_soundfont_id_ = -1;
    /// Each has ours's soundfont, or none. Used only by the loading thread and the threads it waits for.
    struct Helper {
        std::unique_ptr<_fluid_synth_t, Deleter> synth;
        int soundfont_id = -1;
    };
    std::vector<Helper> helpers_;
    /// Loads the helpers' shares of the soundfont that ours has just loaded.
    std::thread helpers_loading_;
    /// Set by `helpers_loading_` as it ends.
    std::atomic<bool> helpers_done_ = false;

    /// Guards what follows. Never held while samples unpack, so a sender waits only for a selection.
    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable loaded_;
    std::array<ChannelState, synth_channel_count> channels_;
    uint64_t asks_ = 0;
    /// What each preset of the loaded soundfont costs to unpack; empty if its file didn't tell.
    PresetCosts costs_;
    /// Asked for by another synthesizer, after the live channels' own.
    std::vector<PresetChoice> presets_to_load_;
    /// The soundfont that ours is to load; empty once it has.
    std::string soundfont_to_load_;
    /// The last that ours began to load, and the one that the live synthesizer has.
    std::string own_soundfont_;
    std::string live_soundfont_;
    /// While the live synthesizer loads a soundfont, no channel selects.
    bool live_replacing_ = false;
    bool quitting_ = false;
    /// Set before `quitting_`, so that the soundfont no longer opens and a load ends at the preset in hand.
    /// The loading thread reads it inside FluidSynth.
    std::atomic<bool> cancelled_ = false;
    /// Last, as it uses all of the above.
    std::thread thread_;
};

} // namespace wh
