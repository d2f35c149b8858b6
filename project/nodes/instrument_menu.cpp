/*
 * Builds an instrument's menu from the song and the synth each time it opens, and turns a choice
 * into a call on the controller. Presets go into one submenu per family, with the bank and program
 * packed into the item's id; the lanes share one submenu, where the id is an index into `lanes`.
 * `open` stores the instrument first, because both the filling and the later choice handlers read
 * it.
 */
#include "nodes/instrument_menu.hpp"

#include "nodes/library.hpp"
#include "nodes/popups.hpp"

#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

using namespace godot;

namespace wh::nodes {
namespace {

constexpr int32_t programs_per_bank = 128;
constexpr int32_t programs_per_family = 8;
// The same number as `programs_per_bank`, but a bank's number and not a count; the two must not be
// merged.
constexpr int32_t drum_bank = 128;

/// The families of General MIDI in program order, then the drum bank.
constexpr std::array families{"Piano",         "Chromatic Percussion",
                              "Organ",         "Guitar",
                              "Bass",          "Strings",
                              "Ensemble",      "Brass",
                              "Reed",          "Pipe",
                              "Synth Lead",    "Synth Pad",
                              "Synth Effects", "Ethnic",
                              "Percussive",    "Sound Effects",
                              "Drum Kits"};

struct Preset {
    int32_t bank;
    int32_t program;

    // Undoes `id()`: bank 8, program 30 packs to 8 * 128 + 30 = 1054, and 1054 gives 8 and 30
    // again. This holds only for programs from 0 to 127.
    static Preset of_id(int32_t id) { return {id / programs_per_bank, id % programs_per_bank}; }
    int32_t id() const { return bank * programs_per_bank + program; }
    bool is_drum_kit() const { return bank == drum_bank; }
    // An index into `families`: program 30 gives 30 / 8 = 3, "Guitar", in whichever bank but the
    // drum bank, which takes the last entry.
    size_t family() const { return is_drum_kit() ? families.size() - 1 : program / programs_per_family; }
};

struct Lane {
    const char* name;
    int64_t controller;
};

// The order matters, as `on_lane_chosen` takes an item's id for an index into this array. Pitch is
// no numbered controller, so it has a value outside MIDI's range of 0 to 127.
constexpr std::array<Lane, 4> lanes{{{"Pitch", -1}, {"Mod Wheel", 1}, {"Expression", 11}, {"Sustain", 64}}};

/// The soundfont's presets by family, each family by bank and program.
std::map<size_t, std::vector<Preset>> available_presets() {
    std::map<size_t, std::vector<Preset>> by_family;
    synth.call("iterate_available_instruments_start");
    for (;;) {
        const Vector2i next = synth.call("iterate_available_instruments_next");
        if (next.x < 0) {
            return by_family;
        }
        const Preset preset{next.x, next.y};
        // A larger program would pass for one of the next bank: bank 0, program 130 has the same
        // id as bank 1, program 2.
        if (preset.program < programs_per_bank) {
            std::vector<Preset>& family = by_family[preset.family()];
            // Inserting at the upper bound keeps the family sorted by id while it grows, whatever
            // order the synth gives.
            family.insert(std::ranges::upper_bound(family, preset.id(), {}, &Preset::id), preset);
        }
    }
}

/// The instrument's lane for that controller, or 0.
int64_t find_lane(int64_t instrument, const Lane& lane) {
    const int64_t count = song.number("Instrument_control_change_graphs_count", instrument);
    for (int64_t index = 0; index < count; ++index) {
        const int64_t graph = song.number("Instrument_control_change_graphs_at", instrument, index);
        if (song.number("ControlChangeGraph_controller_get", graph) == lane.controller) {
            return graph;
        }
    }
    return 0;
}

} // namespace

void InstrumentMenu::open(int64_t instrument) {
    instrument_ = instrument;
    // Frees the submenus of the last opening along with the items.
    clear(true);
    add_presets();
    add_separator();
    add_lanes();
    popup_at_pointer(*this);
}

void InstrumentMenu::add_presets() {
    const int64_t bank = song.number("Instrument_soundfont_bank_get", instrument_);
    const int64_t program = song.number("Instrument_soundfont_program_get", instrument_);
    // The map yields families in index order, and one without presets has no entry and so no
    // submenu.
    for (const auto& [family, presets] : available_presets()) {
        PopupMenu& menu =
            add_submenu(*this, families[family], callable_mp(this, &InstrumentMenu::on_preset_chosen));
        for (const Preset& preset : presets) {
            add_choice(menu, synth.text("get_instrument_name", preset.bank, preset.program), preset.id(),
                       preset.bank == bank && preset.program == program);
        }
    }
}

void InstrumentMenu::add_lanes() {
    PopupMenu& menu =
        add_submenu(*this, "Controller Lanes", callable_mp(this, &InstrumentMenu::on_lane_chosen));
    for (const Lane& lane : lanes) {
        // Without an explicit id an item gets its index as id. Another item placed ahead of these
        // would shift them against `lanes`.
        menu.add_check_item(lane.name);
        menu.set_item_checked(menu.get_item_count() - 1, find_lane(instrument_, lane) != 0);
    }
}

void InstrumentMenu::on_preset_chosen(int32_t id) {
    const Preset preset = Preset::of_id(id);
    controller.call("instrument_choose_preset", instrument_, preset.bank, preset.program);
}

void InstrumentMenu::on_lane_chosen(int32_t index) {
    const Lane& lane = lanes[index];
    // Asks the song again and ignores the item's tick, so the choice toggles the lane as it stands
    // now.
    if (const int64_t graph = find_lane(instrument_, lane)) {
        controller.call("Instrument_control_change_graphs_destroy", instrument_, graph);
    } else {
        controller.call("Instrument_control_change_graphs_create", instrument_, lane.controller);
    }
}

void InstrumentMenu::_bind_methods() {
    ClassDB::bind_method(D_METHOD("open", "instrument"), &InstrumentMenu::open);
}

} // namespace wh::nodes
