// The engine on the desktop platform inside the test's own process, with one control that fills the window.
#pragma once

#include "desktop/desktop_platform.hpp"
#include "display.hpp"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/input_event.hpp>

#include <QApplication>
#include <QWidget>

/// Writes down the input that it gets, and the signals that are connected to `hear`.
class Listener : public godot::Control {
    GDCLASS(Listener, godot::Control)

public:
    void _gui_input(const godot::Ref<godot::InputEvent>& event) override;
    void hear(const godot::Variant& value) { heard.push_back(host::to_utf8(value.stringify())); }
    void hear_dialog(bool, const godot::Variant& paths, int32_t) { hear(paths); }

    std::vector<std::string> heard;

protected:
    static void _bind_methods() {}
};

class DesktopTest : public DisplayTest {
protected:
    using Lines = std::vector<std::string>;

    void SetUp() override;
    void TearDown() override;
    void pass_time() override;
    /// Runs once the X server's variables are set, before Qt and SDL read them.
    virtual void change_environment() {}

    template <typename T>
    T* add(godot::Node* parent) {
        T* node = memnew(T);
        parent->add_child(node);
        return node;
    }

    /// Waits for the listener to hear `last`, and takes all that it has heard.
    Lines heard_until(const std::string& last);
    QImage screenshot();

    std::unique_ptr<host::Platform> platform;
    std::unique_ptr<host::Runtime> runtime;
    Listener* listener = nullptr;
    QWidget* window = nullptr;
};
