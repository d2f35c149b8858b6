#include "playback/sample_loader.hpp"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>
#include <utility>

namespace wh {

namespace {

constexpr int32_t no_program = -1;
constexpr int keep_presets = 0;
constexpr int reset_presets = 1;
constexpr int no_soundfont = -1;

/// It never sounds, so it needs a single group, no effects and the least voices, which take 2.7 MB at the
/// default.
constexpr int own_groups = 1;
constexpr int own_voices = 1;

/// At most so many helpers share out a preset's samples.
constexpr size_t most_helpers = 8;
/// So many load their shares at once. More take longer each, as they contend, and quitting waits for those
/// that load.
constexpr size_t helpers_loading_at_once = 4;
/// A preset of so many packed bytes, about 40 ms of unpacking, waits for the helpers to load their shares,
/// which takes about as long, and is then shared out.
constexpr uint64_t shared_cost = 512 * 1024;
/// One of so many is shared out once the helpers are there: it takes longer alone than to start them.
constexpr uint64_t least_shared_cost = 64 * 1024;
/// The flag of a sample kept in a device's memory rather than in the file, which FluidSynth leaves unread.
constexpr uint16_t sample_in_device_memory = 0x8000;
constexpr size_t sample_type_at = SampleHeaders::sample_header_size - 2;

/// One fewer than the processors, so that the window and the audio go on.
size_t helper_count() {
    const size_t processors = std::thread::hardware_concurrency();
    const size_t count = std::min(most_helpers, processors > 1 ? processors - 1 : 0);
    return count > 1 ? count : 0;
}

/// The sample headers of a helper's share: each sample that is not its own is marked as kept in a device's
/// memory. The type is little-endian, so the flag lies in its second byte.
SampleHeaders share_of(const SampleHeaders& headers, size_t helper, size_t helpers) {
    SampleHeaders share = headers;
    for (size_t sample = 0; sample < share.sample_count(); ++sample) {
        if (sample % helpers != helper) {
            share.records[sample * SampleHeaders::sample_header_size + sample_type_at + 1] |=
                std::byte{sample_in_device_memory >> 8U};
        }
    }
    return share;
}

/// The loading thread's `cancelled_`, which FluidSynth's reads look at.
thread_local const std::atomic<bool>* cancelled_here = nullptr;
/// While the loading thread calls its own synthesizer.
thread_local bool own_calls_here = false;
/// While a helper loads its soundfont: the sample headers that it reads in place of the file's.
thread_local const SampleHeaders* share_here = nullptr;

bool is_cancelled_here() {
    return cancelled_here && cancelled_here->load(std::memory_order_relaxed);
}

/// Marks the calls on the loader's own synthesizer, whose messages the live one repeats where they matter.
class OwnCalls {
public:
    OwnCalls() { own_calls_here = true; }
    ~OwnCalls() { own_calls_here = false; }
    OwnCalls(const OwnCalls&) = delete;
    OwnCalls& operator=(const OwnCalls&) = delete;
};

// FluidSynth's own file access, but that once the load is given up the file no longer opens and a read
// gives zeros, so that the preset in hand ends within a sample: the decoder refuses such a sample at once,
// and the synthesizer that would hold it goes with the loader. A read that failed instead would leave
// FluidSynth's decoder to ask for a block of minus two bytes. Paths are UTF-8.
void* open_file(const char* path) {
    return is_cancelled_here() ? nullptr : open_for_reading(path);
}

fluid_long_long_t tell_file(void* file);

/// Lays the bytes of `share` that fall within `count` bytes from `offset` over `buffer`.
void lay_over(std::byte* buffer, uint64_t offset, uint64_t count, const SampleHeaders& share) {
    const uint64_t start = std::max(offset, share.offset);
    const uint64_t end = std::min(offset + count, share.offset + share.records.size());
    if (start < end) {
        std::memcpy(buffer + (start - offset), share.records.data() + (start - share.offset), end - start);
    }
}

int read_file(void* buffer, fluid_long_long_t count, void* file) {
    if (is_cancelled_here()) {
        std::memset(buffer, 0, static_cast<size_t>(count));
        return FLUID_OK;
    }
    const fluid_long_long_t offset = share_here ? tell_file(file) : 0;
    if (std::fread(buffer, static_cast<size_t>(count), 1, static_cast<FILE*>(file)) != 1 || offset < 0) {
        return FLUID_FAILED;
    }
    if (share_here) {
        lay_over(static_cast<std::byte*>(buffer), static_cast<uint64_t>(offset), static_cast<uint64_t>(count),
                 *share_here);
    }
    return FLUID_OK;
}

int seek_file(void* file, fluid_long_long_t offset, int origin) {
#ifdef _WIN32
    const int result = _fseeki64(static_cast<FILE*>(file), offset, origin);
#else
    const int result = fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), origin);
#endif
    return result == 0 ? FLUID_OK : FLUID_FAILED;
}

fluid_long_long_t tell_file(void* file) {
#ifdef _WIN32
    return _ftelli64(static_cast<FILE*>(file));
#else
    return ftello(static_cast<FILE*>(file));
#endif
}

int close_file(void* file) {
    return std::fclose(static_cast<FILE*>(file)) == 0 ? FLUID_OK : FLUID_FAILED;
}

// A soundfont of no presets, for a file that our reader fails to load.
const char* name_of_nothing(fluid_sfont_t*) {
    return "";
}

fluid_preset_t* no_preset(fluid_sfont_t*, int, int) {
    return nullptr;
}

void start_no_presets(fluid_sfont_t*) {}

fluid_preset_t* next_of_no_presets(fluid_sfont_t*) {
    return nullptr;
}

int free_nothing(fluid_sfont_t* nothing) {
    delete_fluid_sfont(nothing);
    return 0;
}

fluid_sfont_t* load_nothing(fluid_sfloader_t*, const char*) {
    return new_fluid_sfont(name_of_nothing, no_preset, start_no_presets, next_of_no_presets, free_nothing);
}

/// A synthesizer that never sounds, whose soundfonts load through the file access above. Null if FluidSynth
/// can't make it.
///
/// Where our reader fails, it takes a soundfont of no presets, and tries none of the synthesizer's own
/// loaders: the live synthesizer tries those on the same file at the same time, and one of them reads files
/// that are not soundfonts through a library that two threads must not call at once.
fluid_synth_t* new_loading_synthesizer(fluid_settings_t* settings) {
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_sfloader_t* nothing = synth ? new_fluid_sfloader(load_nothing, delete_fluid_sfloader) : nullptr;
    fluid_sfloader_t* reader = nothing ? new_fluid_defsfloader(settings) : nullptr;
    if (!reader) {
        if (nothing) {
            delete_fluid_sfloader(nothing);
        }
        delete_fluid_synth(synth);
        return nullptr;
    }
    fluid_sfloader_set_callbacks(reader, open_file, read_file, seek_file, tell_file, close_file);
    // The last added is tried first.
    fluid_synth_add_sfloader(synth, nothing);
    fluid_synth_add_sfloader(synth, reader);
    return synth;
}

/// Selects on the channel of the live one, which resolves the bank and the drums as the live one does.
/// Pinned, the preset's samples stay for as long as the soundfont.
void select_and_pin_on(fluid_synth_t* synth, int soundfont_id, const PresetChoice& choice) {
    fluid_synth_bank_select(synth, choice.channel, choice.bank);
    fluid_synth_program_change(synth, choice.channel, choice.program);
    if (fluid_preset_t* preset = fluid_synth_get_channel_preset(synth, choice.channel)) {
        fluid_synth_pin_preset(synth, soundfont_id, fluid_preset_get_banknum(preset),
                               fluid_preset_get_num(preset));
    }
}

/// Runs `work` on a thread for each helper from `first` to before `end` at once, as the loading thread's own
/// calls.
template <typename Work>
void on_helpers(size_t first, size_t end, const std::atomic<bool>& cancelled, Work work) {
    std::vector<std::thread> threads;
    threads.reserve(end - first);
    for (size_t helper = first; helper < end; ++helper) {
        threads.emplace_back([&cancelled, &work, helper] {
            cancelled_here = &cancelled;
            const OwnCalls own;
            work(helper);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

} // namespace

void send_to(fluid_synth_t* synth, const ChannelMessage& message) {
    switch (message.kind) {
    case ChannelMessage::Kind::NoteOn:
        fluid_synth_noteon(synth, message.channel, message.first, message.second);
        return;
    case ChannelMessage::Kind::NoteOff:
        fluid_synth_noteoff(synth, message.channel, message.first);
        return;
    case ChannelMessage::Kind::ControlChange:
        fluid_synth_cc(synth, message.channel, message.first, message.second);
        return;
    case ChannelMessage::Kind::PitchBend:
        fluid_synth_pitch_bend(synth, message.channel, message.first);
        return;
    }
}

bool fluid_log_is_muted() {
    return own_calls_here || is_cancelled_here();
}

void SampleLoader::Deleter::operator()(fluid_settings_t* settings) const {
    delete_fluid_settings(settings);
}

void SampleLoader::Deleter::operator()(fluid_synth_t* synth) const {
    delete_fluid_synth(synth);
}

SampleLoader::SampleLoader(fluid_synth_t* live) : live_(live), settings_(new_fluid_settings()) {
    for (ChannelState& channel : channels_) {
        channel.program = no_program;
    }
}

std::unique_ptr<SampleLoader> SampleLoader::create(fluid_synth_t* live) {
    std::unique_ptr<SampleLoader> loader(new SampleLoader(live));
    return loader->start() ? std::move(loader) : nullptr;
}

// It resolves banks, drums and missing presets as the live one does, and so selects the same presets.
bool SampleLoader::start() {
    if (!settings_) {
        return false;
    }
    fluid_settings_setint(settings_.get(), "synth.midi-channels", static_cast<int>(synth_channel_count));
    fluid_settings_setint(settings_.get(), "synth.audio-channels", own_groups);
    fluid_settings_setint(settings_.get(), "synth.audio-groups", own_groups);
    fluid_settings_setint(settings_.get(), "synth.effects-groups", own_groups);
    fluid_settings_setint(settings_.get(), "synth.reverb.active", 0);
    fluid_settings_setint(settings_.get(), "synth.chorus.active", 0);
    fluid_settings_setint(settings_.get(), "synth.polyphony", own_voices);
    fluid_settings_setint(settings_.get(), "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings_.get(), "synth.lock-memory", 0);
    own_.reset(new_loading_synthesizer(settings_.get()));
    if (!own_) {
        return false;
    }
    thread_ = std::thread(&SampleLoader::run, this);
    return true;
}

SampleLoader::~SampleLoader() {
    if (!thread_.joinable()) {
        return;
    }
    cancelled_ = true;
    {
        const std::scoped_lock lock(mutex_);
        quitting_ = true;
    }
    work_.notify_one();
    thread_.join();
    if (helpers_loading_.joinable()) {
        helpers_loading_.join();
    }
    // Each takes a few milliseconds to let its soundfont go.
    on_helpers(0, helpers_.size(), cancelled_, [this](size_t index) { helpers_[index].synth.reset(); });
}

// Ours loads its copy beside the live one's load, during which no channel selects. If the live one's fails,
// ours is to have the one that the live one keeps.
bool SampleLoader::replace_soundfont(const std::string& utf8_path, const std::function<bool()>& replace) {
    {
        const std::scoped_lock lock(mutex_);
        soundfont_to_load_ = utf8_path;
        live_replacing_ = true;
    }
    work_.notify_one();
    const bool replaced = replace();
    const std::scoped_lock lock(mutex_);
    live_replacing_ = false;
    work_.notify_one();
    if (!replaced) {
        soundfont_to_load_ = own_soundfont_ == live_soundfont_ ? std::string() : live_soundfont_;
        return false;
    }
    live_soundfont_ = utf8_path;
    // Each channel keeps its program, to be found again in the new soundfont; one that was never given one
    // has FluidSynth's own.
    for (size_t channel = 0; channel < synth_channel_count; ++channel) {
        ChannelState& state = channels_[channel];
        if (state.program == no_program) {
            int soundfont_id = 0;
            int bank = 0;
            int program = 0;
            fluid_synth_get_program(live_, static_cast<int>(channel), &soundfont_id, &bank, &program);
            state.program = program;
        }
        state.requested = state.requested || state.in_use;
        state.loaded.clear();
    }
    return true;
}

// A program whose samples are there selects at once: it takes FluidSynth a few microseconds.
void SampleLoader::program_change(int64_t channel, int32_t program) {
    const auto index = static_cast<uint64_t>(channel);
    if (index >= synth_channel_count) {
        return;
    }
    const std::scoped_lock lock(mutex_);
    ChannelState& state = channels_[index];
    const std::pair<int32_t, int32_t> preset{live_bank(channel), program};
    if (state.held.empty() && std::ranges::find(state.loaded, preset) != state.loaded.end()) {
        fluid_synth_program_change(live_, static_cast<int>(channel), program);
        state.program = no_program;
        state.requested = false;
    } else {
        state.program = program;
    }
}

// Once a note waits, what follows it on the channel waits too, so that a pedal or a note-off keeps its place.
void SampleLoader::send(const ChannelMessage& message) {
    const auto index = static_cast<uint64_t>(message.channel);
    if (index < synth_channel_count) {
        const std::scoped_lock lock(mutex_);
        ChannelState& state = channels_[index];
        if (state.program != no_program &&
            (message.kind == ChannelMessage::Kind::NoteOn || !state.held.empty())) {
            state.held.push_back(message);
            request(message.channel);
            return;
        }
    }
    send_to(live_, message);
}

// A channel asked for again moves to its new place. Those of one moment share a place.
void SampleLoader::load(std::span<const ChannelToLoad> channels) {
    const std::scoped_lock lock(mutex_);
    std::optional<int64_t> moment;
    for (const ChannelToLoad& each : channels) {
        if (static_cast<uint64_t>(each.channel) < synth_channel_count) {
            if (moment != each.first_play) {
                moment = each.first_play;
                ++asks_;
            }
            ChannelState& state = channels_[static_cast<size_t>(each.channel)];
            state.requested = false;
            request(each.channel, asks_);
        }
    }
}

void SampleLoader::load(const std::vector<PresetChoice>& presets) {
    const std::scoped_lock lock(mutex_);
    for (const PresetChoice& preset : presets) {
        if (preset.channel >= 0 && static_cast<size_t>(preset.channel) < synth_channel_count &&
            std::ranges::find(presets_to_load_, preset) == presets_to_load_.end()) {
            presets_to_load_.push_back(preset);
        }
    }
    if (!presets_to_load_.empty()) {
        work_.notify_one();
    }
}

bool SampleLoader::wait_until_loaded(std::chrono::milliseconds most) {
    std::unique_lock lock(mutex_);
    return loaded_.wait_for(lock, most, [this] { return !has_work(); });
}

// Under `mutex_`.
void SampleLoader::request(int64_t channel) {
    const ChannelState& state = channels_[static_cast<size_t>(channel)];
    if (state.program != no_program && !state.requested) {
        request(channel, ++asks_);
    }
}

// Under `mutex_`.
void SampleLoader::request(int64_t channel, uint64_t asked) {
    ChannelState& state = channels_[static_cast<size_t>(channel)];
    if (state.program != no_program && !state.requested) {
        state.requested = true;
        state.asked = asked;
        work_.notify_one();
    }
}

void SampleLoader::run() {
    cancelled_here = &cancelled_;
    std::unique_lock lock(mutex_);
    while (true) {
        work_.wait(lock, [this] { return quitting_ || has_work(); });
        if (quitting_) {
            return;
        }
        if (!soundfont_to_load_.empty()) {
            const std::string path = soundfont_to_load_;
            own_soundfont_ = path;
            lock.unlock();
            PresetCosts costs = load_own_soundfont(path);
            lock.lock();
            // Unless another came meanwhile.
            if (soundfont_to_load_ == path) {
                soundfont_to_load_.clear();
                costs_ = std::move(costs);
            }
        } else if (next_channel() >= 0 ? !load_channel(lock, next_channel()) : !load_preset(lock)) {
            return;
        }
        loaded_.notify_all();
    }
}

// Under `mutex_`.
bool SampleLoader::has_work() const {
    return !soundfont_to_load_.empty() ||
           (!live_replacing_ && (next_channel() >= 0 || !presets_to_load_.empty()));
}

// A channel whose notes wait comes first, and of several the one asked for first; of those asked for at
// once, the cheapest. Under `mutex_`.
int64_t SampleLoader::next_channel() const {
    int64_t next = -1;
    const auto sooner = [this](size_t channel, size_t than) {
        const ChannelState& state = channels_[channel];
        const ChannelState& other = channels_[than];
        const auto place = std::pair(state.held.empty(), state.asked);
        const auto other_place = std::pair(other.held.empty(), other.asked);
        return place != other_place ? place < other_place : cost_of(channel) < cost_of(than);
    };
    for (size_t channel = 0; channel < synth_channel_count; ++channel) {
        const ChannelState& state = channels_[channel];
        if (state.program != no_program && state.requested &&
            (next < 0 || sooner(channel, static_cast<size_t>(next)))) {
            next = static_cast<int64_t>(channel);
        }
    }
    return next;
}

// A preset that the file doesn't list costs as much as any, so that it keeps its channel's place. Under
// `mutex_`.
uint64_t SampleLoader::cost_of(size_t channel) const {
    if (costs_.empty()) {
        return 0;
    }
    return listed_cost(live_bank(static_cast<int64_t>(channel)), channels_[channel].program)
        .value_or(std::numeric_limits<uint64_t>::max());
}

// Under `mutex_`, or on the loading thread, the only one that changes `costs_`.
std::optional<uint64_t> SampleLoader::listed_cost(int32_t bank, int32_t program) const {
    const auto found = costs_.find({bank, program});
    return found != costs_.end() ? std::optional(found->second) : std::nullopt;
}

// The helpers then load their shares beside what ours unpacks meanwhile. Gives the costs of the new one's
// presets.
PresetCosts SampleLoader::load_own_soundfont(const std::string& utf8_path) {
    const OwnCalls own;
    if (helpers_loading_.joinable()) {
        helpers_loading_.join();
    }
    const int id = fluid_synth_sfload(own_.get(), utf8_path.c_str(), keep_presets);
    if (own_soundfont_id_ != no_soundfont) {
        fluid_synth_sfunload(own_.get(), own_soundfont_id_, keep_presets);
    }
    own_soundfont_id_ = id == FLUID_FAILED ? no_soundfont : id;
    // With no soundfont left to select from, their channels let go of what they selected.
    for (Helper& helper : helpers_) {
        if (helper.soundfont_id != no_soundfont) {
            fluid_synth_sfunload(helper.synth.get(), helper.soundfont_id, reset_presets);
            helper.soundfont_id = no_soundfont;
        }
    }
    helpers_done_ = false;
    SoundfontHeaders headers =
        own_soundfont_id_ != no_soundfont ? read_soundfont_headers(utf8_path) : SoundfontHeaders{};
    if (headers.samples.sample_count() > 0 && helper_count() > 0) {
        helpers_.resize(helper_count());
        helpers_loading_ =
            std::thread(&SampleLoader::load_helpers_soundfont, this, utf8_path, std::move(headers.samples));
    }
    return std::move(headers.costs);
}

// Each loads its share at once with the others. If one fails, ours unpacks alone.
void SampleLoader::load_helpers_soundfont(const std::string& utf8_path, const SampleHeaders& samples) {
    const auto load_share = [&](size_t index) {
        Helper& helper = helpers_[index];
        if (!helper.synth) {
            helper.synth.reset(new_loading_synthesizer(settings_.get()));
        }
        if (helper.synth) {
            const SampleHeaders share = share_of(samples, index, helpers_.size());
            share_here = &share;
            const int id = fluid_synth_sfload(helper.synth.get(), utf8_path.c_str(), keep_presets);
            share_here = nullptr;
            helper.soundfont_id = id == FLUID_FAILED ? no_soundfont : id;
        }
    };
    for (size_t first = 0; first < helpers_.size() && !cancelled_; first += helpers_loading_at_once) {
        on_helpers(first, std::min(first + helpers_loading_at_once, helpers_.size()), cancelled_, load_share);
    }
    helpers_done_.store(true, std::memory_order_release);
}

// Whether the helpers have their shares, once they are done loading them or, if `wait`, after waiting.
bool SampleLoader::helpers_ready(bool wait) {
    if (helpers_loading_.joinable() && (wait || helpers_done_.load(std::memory_order_acquire))) {
        helpers_loading_.join();
    }
    return !helpers_loading_.joinable() && !helpers_.empty() &&
           std::ranges::all_of(helpers_,
                               [](const Helper& helper) { return helper.soundfont_id != no_soundfont; });
}

// Selects on our synthesizer, unpacking the samples, and then on the live one, unless the program, the bank
// or the soundfont changed meanwhile: then it goes round again. False once the loader is to end.
bool SampleLoader::load_channel(std::unique_lock<std::mutex>& lock, int64_t channel) {
    const int32_t program = channels_[static_cast<size_t>(channel)].program;
    lock.unlock();
    const int32_t bank = live_bank(channel);
    select_and_pin({static_cast<int32_t>(channel), bank, program});
    lock.lock();
    if (quitting_) {
        return false;
    }
    ChannelState& state = channels_[static_cast<size_t>(channel)];
    if (state.program != program || !soundfont_to_load_.empty() || live_bank(channel) != bank) {
        return true;
    }
    fluid_synth_program_change(live_, static_cast<int>(channel), program);
    state.program = no_program;
    state.requested = false;
    state.in_use = true;
    if (std::ranges::find(state.loaded, std::pair{bank, program}) == state.loaded.end()) {
        state.loaded.emplace_back(bank, program);
    }
    for (const ChannelMessage& message : std::exchange(state.held, {})) {
        send_to(live_, message);
    }
    return true;
}

// A preset that is asked for again selects at once, as its samples are there. False once the loader is to
// end.
bool SampleLoader::load_preset(std::unique_lock<std::mutex>& lock) {
    const PresetChoice preset = presets_to_load_.front();
    lock.unlock();
    select_and_pin(preset);
    lock.lock();
    // Only this thread takes them off.
    presets_to_load_.erase(presets_to_load_.begin());
    return !quitting_;
}

// Of a preset shared out, each helper pins its share; one that the file doesn't list is left to ours. On the
// loading thread, without `mutex_`.
void SampleLoader::select_and_pin(const PresetChoice& choice) {
    const uint64_t cost = listed_cost(choice.bank, choice.program).value_or(0);
    if (cost >= least_shared_cost && helpers_ready(cost >= shared_cost)) {
        on_helpers(0, helpers_.size(), cancelled_, [this, &choice](size_t index) {
            select_and_pin_on(helpers_[index].synth.get(), helpers_[index].soundfont_id, choice);
        });
    } else {
        const OwnCalls own;
        select_and_pin_on(own_.get(), own_soundfont_id_, choice);
    }
}

int32_t SampleLoader::live_bank(int64_t channel) const {
    int soundfont_id = 0;
    int bank = 0;
    int program = 0;
    fluid_synth_get_program(live_, static_cast<int>(channel), &soundfont_id, &bank, &program);
    return bank;
}

} // namespace wh
