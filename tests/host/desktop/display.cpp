/*
 * Gives each test a virtual X server of its own and points the environment at it before any
 * program connects. Tests then send input with xdotool, ask windows to close over the X protocol
 * and read the screen from the server's frame buffer file. Waiting is polling: a condition is
 * checked again and again, with time passing in between.
 */
#include "display.hpp"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Used both to start the server and to read its frame buffer, where the image size decides how
// many bytes are taken.
constexpr int screen_width = 1400;
constexpr int screen_height = 900;

} // namespace

void DisplayTest::close_windows() {
    // The server is the test's own, so every window on it is the program's. Those that follow the protocol
    // answer; Qt makes a few more than the one that is shown.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // Waits for the server's reply, which xcb allocates with malloc and which therefore goes to
    // `std::free`.
    const auto atom = [&](std::string_view name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void*)> reply(
            xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()),
                nullptr),
            std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    };
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_query_tree_reply_t, void (*)(void*)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), std::free);
    ASSERT_TRUE(tree);
    // Points into the reply, so `tree` must outlive the loop.
    const std::span windows(xcb_query_tree_children(tree.get()),
                            static_cast<size_t>(xcb_query_tree_children_length(tree.get())));
    for (const xcb_window_t window : windows) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        // This pair of atoms asks a window to close as its close button would; the program decides
        // what to do.
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers the message to the client that created the
        // window.
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
    }
    // Requests are buffered, so they have to be flushed before the connection closes.
    xcb_flush(connection);
    xcb_disconnect(connection);
}

void DisplayTest::SetUp() {
    const std::string size = std::to_string(screen_width) + "x" + std::to_string(screen_height);
    // Keys repeat late, so that a tap on a busy machine stays one press.
    server_.emplace("Xvfb -displayfd 1 -ardelay 3000 -nocursor -noreset -nolisten tcp -screen 0 " + size +
                    "x24 -fbdir '" + path("") + "' >'" + path("display") + "' 2>'" + path("server.log") +
                    "'");
    // The final line break shows that the number is complete; the file exists, empty, before that.
    // A content of 7 then makes DISPLAY ":7".
    ASSERT_TRUE(eventually([this] { return contents("display").ends_with('\n'); })) << contents("server.log");

    setenv("DISPLAY", (":" + std::to_string(std::stoi(contents("display")))).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Without scaling, window coordinates and screen pixels are the same.
    setenv("QT_SCALE_FACTOR", "1", 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "absent", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // Keeps caches and settings in the test's folder, away from those of the user.
    for (const char* name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        setenv(name, folder.temp_dir().c_str(), 1);
    }
    // Each of these could tie the program to the session the test was started from, or change its
    // look or input.
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "QT_IM_MODULE", "QT_QPA_PLATFORMTHEME",
                             "QT_SCREEN_SCALE_FACTORS", "SESSION_MANAGER", "WAYLAND_DISPLAY"}) {
        unsetenv(name);
    }
}

// The condition is tried before the first wait and once more after the last. `pass_time` is
// virtual, so a derived fixture can run frames here instead of sleeping.
bool DisplayTest::eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        pass_time();
    }
    return true;
}

void DisplayTest::pass_time() {
    std::this_thread::sleep_for(20ms);
}

// The text goes through a shell, so callers must quote what the shell would interpret.
void DisplayTest::xdotool(const std::string& commands) {
    EXPECT_EQ(std::system(("xdotool " + commands).c_str()), 0) << commands;
}

QImage DisplayTest::screen() const {
    // The server's frame buffer is the end of this file.
    QImage image(screen_width, screen_height, QImage::Format_RGB32);
    std::ifstream file(path("Xvfb_screen0"), std::ios::binary);
    // Counting from the end avoids parsing the header: 1400 * 900 pixels of 4 bytes are the last
    // 5,040,000 bytes.
    file.seekg(-image.sizeInBytes(), std::ios::end);
    file.read(reinterpret_cast<char*>(image.bits()), image.sizeInBytes());
    // Drops the unused fourth byte of each pixel.
    return image.convertToFormat(QImage::Format_RGB888);
}

std::string DisplayTest::contents(const std::string& name) const {
    // A file that does not exist yet gives an empty string, so a wait can begin before the server
    // has written anything.
    std::ifstream file(path(name));
    return {std::istreambuf_iterator<char>(file), {}};
}
