// An instrument's Edit button: its preset in the soundfont, and its controller lanes.
#pragma once

#include <godot_cpp/classes/popup_menu.hpp>

#include <cstdint>

namespace wh::nodes {

class InstrumentMenu : public godot::PopupMenu {
    GDCLASS(InstrumentMenu, godot::PopupMenu)

public:
    void open(int64_t instrument);

protected:
    static void _bind_methods();

private:
    void add_presets();
    void add_lanes();
    void on_preset_chosen(int32_t id);
    void on_lane_chosen(int32_t index);

    int64_t instrument_ = 0;
};

} // namespace wh::nodes
