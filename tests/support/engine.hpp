// A headless engine inside the test's own process. Link the target `test_engine`.
//
//     TestEngine engine({.project_dir = WH_PROJECT_DIR, .extensions = {wren_harmonium_init,
//     wren_nodes_init}}); engine.drag({400, 300}, {480, 300}); engine.key("Ctrl+Z"); engine.frames();
//     EXPECT_THAT(engine.log.errors(), IsEmpty());
//
// Declare it before anything that holds engine objects, so that it is destroyed after them.
#pragma once

#include "core/clock.hpp"
#include "core/log.hpp"
#include "core/text.hpp"
#include "scene/headless_platform.hpp"
#include "scene/key_names.hpp"
#include "scene/runtime.hpp"

#include <godot_cpp/classes/input.hpp>
#include <godot_cpp/classes/time.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wh::test {

struct EngineOptions {
    /// Empty for an empty temporary folder.
    std::filesystem::path project_dir;
    /// In place of the project's main scene; "" for none.
    std::optional<std::string> main_scene;
    /// Entry functions, in place of the project's shared libraries.
    std::vector<GDExtensionInitializationFunction> extensions;
    /// Otherwise the clock stands still between `frames` and `advance`.
    bool real_clock = false;
    /// Off, to put files in place first and call `start` oneself.
    bool start = true;
    /// Off, each event is delivered as it is given, so that a test can look at once. On, the engine's default
    /// stands until the project changes it: the events wait for the next frame and motions merge.
    bool accumulated_input = false;
};

class TestEngine {
public:
    static constexpr uint64_t frame_usec = 16'667;

    explicit TestEngine(EngineOptions options = {}) : options_(std::move(options)) {
        std::string name = std::filesystem::temp_directory_path() / "wren-test-XXXXXX";
        require(mkdtemp(name.data()), "can't make a temporary folder");
        temp_dir_ = name;
        if (options_.project_dir.empty()) {
            options_.project_dir = temp_dir_ / "project";
            std::filesystem::create_directory(options_.project_dir);
        }
        std::filesystem::create_directory(user_dir());
        if (!options_.real_clock) {
            host::set_clock(godot::Time::get_singleton()->get_ticks_usec());
        }
        if (options_.start) {
            require(start(), "the engine did not start");
        }
    }

    ~TestEngine() {
        stop();
        host::resume_clock();
        std::filesystem::current_path(working_dir_);
        std::filesystem::remove_all(temp_dir_);
    }

    /// Starts the engine and runs its first frame. After `stop` it starts again with the same folders.
    bool start() {
        runtime_ = host::Runtime::start(
            platform_, {project_dir(), user_dir(), {}, options_.extensions, options_.main_scene});
        if (runtime_) {
            if (!options_.accumulated_input) {
                godot::Input::get_singleton()->set_use_accumulated_input(false);
            }
            runtime_->frame();
        }
        return runtime_ != nullptr;
    }
    void stop() { runtime_.reset(); }

    const std::filesystem::path& temp_dir() const { return temp_dir_; }
    const std::filesystem::path& project_dir() const { return options_.project_dir; }
    std::filesystem::path user_dir() const { return temp_dir_ / "user"; }
    /// Writes a file under `temp_dir`, where "user/" is user:// and "project/" the temporary res://.
    std::filesystem::path write_file(const std::filesystem::path& name, std::string_view bytes) const {
        std::ofstream(temp_dir_ / name, std::ios::binary) << bytes;
        return temp_dir_ / name;
    }

    host::Runtime& runtime() const { return *runtime_; }
    godot::Window& root() const { return runtime_->root(); }
    /// The first node of that name; null if there is none, or it is of another class.
    template <typename T = godot::Node>
    T* find(const godot::String& name) const {
        return godot::Object::cast_to<T>(root().find_child(name, true, false));
    }
    /// Makes a node under `parent`, or under the root. Its class is an engine's or has been registered.
    template <typename T>
    T* add(godot::Node* parent = nullptr) const {
        T* node = memnew(T);
        (parent ? parent : &root())->add_child(node);
        return node;
    }

    /// Each frame is a sixtieth of a second after the last.
    void frames(int count = 1) {
        for (int frame = 0; frame < count; ++frame) {
            if (options_.real_clock) {
                platform_.wait_for_frame();
            } else {
                advance(frame_usec);
            }
            runtime_->frame();
            if (records_sound) {
                sound.insert(sound.end(), platform_.last_sound().begin(), platform_.last_sound().end());
            }
        }
    }
    /// Moves the clock on without a frame.
    void advance(uint64_t usec) { host::advance_clock(usec); }

    /// For single presses and releases, the wheel, gestures and held modifiers.
    host::InputDevices& input() const { return runtime_->input(); }
    void click(godot::Vector2 position, godot::MouseButton button = godot::MOUSE_BUTTON_LEFT) {
        input().move(position);
        input().click(button);
    }
    void drag(godot::Vector2 from, godot::Vector2 to, godot::MouseButton button = godot::MOUSE_BUTTON_LEFT) {
        input().move(from);
        input().press(button);
        input().move((from + to) / 2);
        input().move(to);
        input().release(button);
    }
    /// For example "Ctrl+Shift+Z".
    void key(const godot::String& name) {
        const std::optional<godot::Key> code = host::key_from_text(name);
        require(code.has_value(), "there is no such key");
        input().tap(*code);
    }
    void type(std::string_view utf8) { input().type(host::from_utf8(utf8)); }
    void midi(std::initializer_list<uint8_t> message) { input().midi({message.begin(), message.size()}); }
    /// Chooses the path in the engine's file dialog that is open, or else in the next dialog of either kind,
    /// in a deferred call. A native dialog without an answer is cancelled; the engine's stays open.
    void answer(const std::filesystem::path& path) { host::services().file_dialogs.answer(path); }

    /// The engine's file dialog that is open, if any.
    static godot::FileDialog* open_file_dialog() { return host::services().file_dialogs.open_dialog(); }
    /// Off at the start, as on a machine without a display. On, it stands for a desktop that has them.
    void offer_native_file_dialogs(bool offered) { platform_.native_file_dialogs = offered; }
    /// The Dummy driver at the start, as with --headless.
    void use_sound_driver(host::SoundDriver driver) { platform_.sound = std::move(driver); }

    /// The title, tooltip, cursor, cancelled native dialogs and number of redraws, as of the last frame.
    const host::HeadlessPlatform::Shown& shown() const { return platform_.shown(); }
    const host::Canvas& canvas() const { return host::services().canvas; }
    /// The `DrawText` or `DrawImage` commands on the canvas, back to front, moved to the window's
    /// coordinates.
    template <typename Command>
    std::vector<Command> drawn() const {
        std::vector<Command> found;
        for (const host::Canvas::Layer& layer : canvas().layers()) {
            for (const host::DrawCommand& command : layer.item->commands) {
                if (const Command* wanted = std::get_if<Command>(&command)) {
                    found.push_back(placed(*wanted, layer.transform));
                }
            }
        }
        return found;
    }
    /// Texts that follow each other on one baseline, each beginning where the last ends, read as one, as the
    /// characters of a text drawn one by one do.
    std::vector<std::string> drawn_texts() const {
        std::vector<std::string> texts;
        godot::Vector2 end;
        for (const host::DrawText& text : drawn<host::DrawText>()) {
            const float width = host::services().platform.text_width(*text.face, text.size, text.text);
            if (texts.empty() || !text.position.is_equal_approx(end)) {
                texts.emplace_back();
            }
            texts.back() += host::to_utf8(text.text);
            end = text.position + godot::Vector2(width, 0);
        }
        return texts;
    }
    /// Three for each triangle on the canvas, back to front, in the window's coordinates and not clipped.
    std::vector<host::Vertex> drawn_vertices() const {
        std::vector<host::Vertex> vertices;
        for (const host::Canvas::Layer& layer : canvas().layers()) {
            for (const uint32_t index : layer.item->indices) {
                const host::Vertex& vertex = layer.item->vertices[index];
                vertices.push_back({layer.transform.xform(vertex.position), vertex.color});
            }
        }
        return vertices;
    }

    /// What has been printed and reported, also during shut-down.
    host::LogCapture log;
    /// While this is set, `frames` appends what the sound output drains to `sound`.
    bool records_sound = false;
    std::vector<godot::Vector2> sound;

private:
    void require(bool condition, const char* complaint) const {
        if (!condition) {
            for (const std::string& error : log.errors()) {
                std::fprintf(stderr, "%s\n", error.c_str());
            }
            CRASH_NOW_MSG(complaint);
        }
    }
    static host::DrawText placed(host::DrawText text, const godot::Transform2D& transform) {
        text.position = transform.xform(text.position);
        return text;
    }
    static host::DrawImage placed(host::DrawImage image, const godot::Transform2D& transform) {
        image.rect = transform.xform(image.rect);
        return image;
    }

    EngineOptions options_;
    std::filesystem::path working_dir_ = std::filesystem::current_path();
    std::filesystem::path temp_dir_;
    host::HeadlessPlatform platform_;
    std::unique_ptr<host::Runtime> runtime_;
};

} // namespace wh::test
