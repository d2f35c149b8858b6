/*
 * Registers engine classes and keeps one instance of each server in AllServers for as long as a
 * Servers object lives. The constructor registers the classes, then creates the servers and makes
 * them known to Engine by their class names; the destructor takes the servers away again. The
 * get_singleton functions read the pointers that these two steps set and clear, so they give null
 * outside that time.
 */
#include "scene/servers.hpp"

#include "core/runtime.hpp"

#include <godot_cpp/classes/accept_dialog.hpp>
#include <godot_cpp/classes/audio_server.hpp>
#include <godot_cpp/classes/audio_stream_generator.hpp>
#include <godot_cpp/classes/audio_stream_generator_playback.hpp>
#include <godot_cpp/classes/audio_stream_player.hpp>
#include <godot_cpp/classes/audio_stream_wav.hpp>
#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/confirmation_dialog.hpp>
#include <godot_cpp/classes/display_server.hpp>
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/input.hpp>
#include <godot_cpp/classes/input_event_key.hpp>
#include <godot_cpp/classes/input_event_midi.hpp>
#include <godot_cpp/classes/line_edit.hpp>
#include <godot_cpp/classes/menu_bar.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/physics_server2d.hpp>
#include <godot_cpp/classes/physics_server3d.hpp>
#include <godot_cpp/classes/popup_menu.hpp>
#include <godot_cpp/classes/rendering_server.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/scene_tree_timer.hpp>
#include <godot_cpp/classes/shortcut.hpp>
#include <godot_cpp/classes/style_box.hpp>
#include <godot_cpp/classes/system_font.hpp>
#include <godot_cpp/classes/texture2d.hpp>

#include <utility>

using namespace godot;

namespace {

// A server missing from AllServers keeps null here for good, so a new one has to be added to that
// list.
template <typename Server>
Server* instance = nullptr;

template <typename... Server>
struct ServerList {
    // The servers are all made before the first is registered with Engine. The folds run from left
    // to right, so AudioServer comes first and ResourceLoader last.
    static void create() {
        ((instance<Server> = memnew(Server)), ...);
        (Engine::get_singleton()->register_singleton(Server::get_class_static(), instance<Server>), ...);
    }

    // Names go before objects, so that Engine isn't left with a freed server. The exchange clears
    // the pointer before the delete, so a destructor that asks for its own singleton gets null.
    static void destroy() {
        (Engine::get_singleton()->unregister_singleton(Server::get_class_static()), ...);
        (memdelete(std::exchange(instance<Server>, nullptr)), ...);
    }
};

using AllServers = ServerList<AudioServer, DisplayServer, Input, PhysicsServer2D, PhysicsServer3D,
                              RenderingServer, ResourceLoader>;

} // namespace

host::Servers::Servers() {
    register_engine_classes<AcceptDialog, Button, AudioStreamGenerator, AudioStreamGeneratorPlayback,
                            AudioStreamPlayer, AudioStreamWAV, ConfirmationDialog, InputEventKey,
                            InputEventMIDI, LineEdit, MenuBar, PackedScene, PopupMenu, SceneState, SceneTree,
                            SceneTreeTimer, Shortcut, StyleBox, StyleBoxFlat, SystemFont, Texture2D>();
    AllServers::create();
}

host::Servers::~Servers() {
    AllServers::destroy();
}

AudioServer* AudioServer::get_singleton() {
    return instance<AudioServer>;
}

DisplayServer* DisplayServer::get_singleton() {
    return instance<DisplayServer>;
}

Input* Input::get_singleton() {
    return instance<Input>;
}

PhysicsServer2D* PhysicsServer2D::get_singleton() {
    return instance<PhysicsServer2D>;
}

PhysicsServer3D* PhysicsServer3D::get_singleton() {
    return instance<PhysicsServer3D>;
}

RenderingServer* RenderingServer::get_singleton() {
    return instance<RenderingServer>;
}

ResourceLoader* ResourceLoader::get_singleton() {
    return instance<ResourceLoader>;
}
