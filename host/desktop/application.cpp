#include "desktop/application.hpp"

#include "desktop/look.hpp"

#include <QOpenGLContext>
#include <malloc.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <iostream>

namespace host {
namespace {

void explain(const char* problem) {
    std::cerr << program_invocation_short_name << ": " << problem
              << "; use --headless to run without a window" << std::endl;
}

/// Qt warns of each way to a display that it tries, and aborts when none is left.
void handle_start_message(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtFatalMsg) {
        explain("can't open a display");
        std::_Exit(EXIT_FAILURE);
    }
}

/// A software renderer frees megabytes after each frame. Were they given back to the system, faulting them in
/// again could take longer than the drawing.
void keep_freed_memory() {
    constexpr int kept_bytes = 32 << 20;
    mallopt(M_TRIM_THRESHOLD, kept_bytes);
    mallopt(M_MMAP_THRESHOLD, kept_bytes);
}

} // namespace

std::unique_ptr<QApplication> start_application() {
    // Qt keeps both, and is given no options: the command line is the engine's.
    static int argument_count = 1;
    static char* arguments[] = {program_invocation_short_name, nullptr};

    const QtMessageHandler usual_handler = qInstallMessageHandler(handle_start_message);
    auto application = std::make_unique<QApplication>(argument_count, arguments);
    const bool has_open_gl = QOpenGLContext().create();
    qInstallMessageHandler(usual_handler);
    if (!has_open_gl) {
        explain("the display has no OpenGL");
        return nullptr;
    }
    // Qt has adopted the user's locale, in which the C library may read and write "0,5".
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    set_up_look();
    keep_freed_memory();
    return application;
}

} // namespace host
