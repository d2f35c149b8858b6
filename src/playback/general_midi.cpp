/*
 * Turns a bank and a program number into an instrument's name by indexing a fixed table. The bank
 * decides first, and the program counts only outside the percussion bank. A name's place in the
 * table is its program number from 0, in groups of eight, so an entry put in or moved renames
 * those after it.
 */
#include "playback/general_midi.hpp"

#include "editing/instruments.hpp"

#include <array>
#include <cstddef>

namespace wh {

namespace {

// clang-format off
constexpr std::array<const char*, general_midi_program_count> program_names = {
    // Piano
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1 (Rhodes Piano)", "Electric Piano 2 (Chorused Piano)", "Harpsichord", "Clavinet",
    // Chromatic percussion
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells",
    "Dulcimer (Santur)",
    // Organ
    "Drawbar Organ (Hammond)", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ",
    "Accordion (French)", "Harmonica", "Tango Accordion (Band neon)",
    // Guitar
    "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
    "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar harmonics",
    // Bass
    "Acoustic Bass", "Electric Bass (fingered)", "Electric Bass (picked)", "Fretless Bass", "Slap Bass 1",
    "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    // Strings
    "Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp",
    "Timpani",
    // Ensemble
    "String Ensemble 1 (strings)", "String Ensemble 2 (slow strings)", "SynthStrings 1", "SynthStrings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    // Brass
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section", "SynthBrass 1",
    "SynthBrass 2",
    // Reed
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet",
    // Pipe
    "Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    // Synth lead
    "Lead 1 (square wave)", "Lead 2 (sawtooth wave)", "Lead 3 (calliope)", "Lead 4 (chiffer)",
    "Lead 5 (charang)", "Lead 6 (voice solo)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
    // Synth pad
    "Pad 1 (new age Fantasia)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir space voice)",
    "Pad 5 (bowed glass)", "Pad 6 (metallic pro)", "Pad 7 (halo)", "Pad 8 (sweep)",
    // Synth effects
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)", "FX 5 (brightness)",
    "FX 6 (goblins)", "FX 7 (echoes, drops)", "FX 8 (sci-fi, star theme)",
    // Ethnic
    "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bag pipe", "Fiddle", "Shanai",
    // Percussive
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drum",
    "Reverse Cymbal",
    // Sound effects
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter", "Applause",
    "Gunshot",
};
// clang-format on

} // namespace

// Every path returns a string literal, which lives as long as the program does and must not be
// freed. Neither argument needs to be checked beforehand.
const char* general_midi_name(int64_t bank, int64_t program) {
    // This comes before the range check, so in the percussion bank even program -1 or 500 gives
    // "Percussion".
    if (bank == percussion_bank) {
        return "Percussion";
    }
    // Programs run from 0 to 127, and 128 is already one past the table. The test is made on the
    // signed number, because the cast below would turn -1 into a huge index.
    const bool exists = program >= 0 && program < general_midi_program_count;
    // Program 40, for example, comes after five groups of eight and gives "Violin".
    return exists ? program_names[static_cast<size_t>(program)] : "Error";
}

} // namespace wh
