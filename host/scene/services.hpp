// The state that the scene classes share while a `Runtime` lives.
#pragma once

#include "scene/canvas.hpp"
#include "scene/file_dialogs.hpp"
#include "scene/input_router.hpp"
#include "scene/menus.hpp"
#include "scene/mixer.hpp"
#include "scene/platform.hpp"
#include "scene/resources.hpp"
#include "scene/widgets.hpp"

namespace host {

struct Services {
    explicit Services(Platform& platform);
    ~Services();

    Platform& platform;
    godot::SceneTree* tree = nullptr;
    Canvas canvas;
    Mixer mixer;
    InputRouter input;
    Menus menus;
    Widgets widgets;
    FileDialogs file_dialogs;
    Resources resources;
};

bool is_running();
Services& services();

} // namespace host
