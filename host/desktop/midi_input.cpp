/*
 * Opens the system's MIDI inputs, each with an `RtMidiIn` of its own, and passes their messages to
 * the engine's devices. RtMidi calls `receive` on its own thread, and a queued call carries the
 * bytes to the thread of this object. A port listens for as long as it is in `ports_`.
 */
#include "desktop/midi_input.hpp"

#include "desktop/quiet_errors.hpp"

#include <QCoreApplication>
#include <RtMidi.h>

#include <iostream>

namespace host {
namespace {

std::unique_ptr<RtMidiIn> connect_to_system() {
    return std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, QCoreApplication::applicationName().toStdString());
}

} // namespace

MidiInput::MidiInput(InputDevices& devices) : devices_(devices) {
    if (!open_ports()) {
        std::cerr << "There is no MIDI system, so MIDI input is off." << std::endl;
    }
}

// Defined here because the header only declares `RtMidiIn`, and destroying the ports needs the
// whole type.
MidiInput::~MidiInput() = default;

bool MidiInput::open_ports() {
    const QuietErrors quiet;
    try {
        // This connection serves only to count. No ports at all is still a success.
        const unsigned count = connect_to_system()->getPortCount();
        for (unsigned number = 0; number < count; ++number) {
            open_port(number);
        }
        return true;
    } catch (const RtMidiError&) {
        return false;
    }
}

void MidiInput::open_port(unsigned number) {
    std::unique_ptr<RtMidiIn> port = connect_to_system();
    // Set before the port opens, so that no early message lands in RtMidi's queue instead.
    port->setCallback(receive, this);
    try {
        port->openPort(number);
        ports_.push_back(std::move(port));
    } catch (const RtMidiError&) {
        // Another program has this one to itself, or it was just unplugged. The others may still work.
    }
}

void MidiInput::receive(double, std::vector<unsigned char>* message, void* self) {
    auto* input = static_cast<MidiInput*>(self);
    // Copies the bytes, as the vector is RtMidi's and does not outlast the callback. Qt drops
    // calls still queued when `input` is destroyed.
    QMetaObject::invokeMethod(
        input, [input, bytes = *message] { input->devices_.midi(bytes); }, Qt::QueuedConnection);
}

} // namespace host
