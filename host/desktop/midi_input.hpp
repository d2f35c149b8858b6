// Listens to every MIDI input that is there when it is made. Without a MIDI system it says so.
#pragma once

#include "scene/input_devices.hpp"

#include <QObject>

#include <memory>
#include <vector>

class RtMidiIn;

namespace host {

/// Messages reach `devices` through the main thread's event loop, without waiting for a frame.
class MidiInput : private QObject {
public:
    explicit MidiInput(InputDevices& devices);
    ~MidiInput() override;

private:
    bool open_ports();
    void open_port(unsigned number);
    /// Runs on a port's own thread.
    static void receive(double time, std::vector<unsigned char>* message, void* self);

    InputDevices& devices_;
    std::vector<std::unique_ptr<RtMidiIn>> ports_;
};

} // namespace host
