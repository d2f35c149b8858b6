// A window that starts hidden and emits `popup_hide` when it closes.
#pragma once

#include <godot_cpp/classes/window.hpp>

namespace godot {

class Popup : public Window {
    ENGINE_CLASS(Popup, Window)

public:
    Popup() { hide(); }

protected:
    static void _bind_methods();
    void _notification(int what);
};

} // namespace godot
