// An X server of the test's own, with no window manager and no sound device, and ways to work and watch it.
#pragma once

#include "support/engine.hpp"
#include "support/process.hpp"

#include <QImage>
#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string>

using wh::test::Process;

class DisplayTest : public testing::Test {
protected:
    void SetUp() override;

    /// Polls for as long as a very busy machine may need, calling `pass_time` in between.
    bool eventually(const std::function<bool()>& condition);
    virtual void pass_time();

    /// Real pointer and key events, in xdotool's words.
    static void xdotool(const std::string& commands);
    /// Asks every window to close, as a window manager's close button or Alt+F4 does.
    static void close_windows();
    /// What the X server shows. Windows open at its top left.
    QImage screen() const;

    std::string path(const std::string& name) const { return folder.temp_dir() / name; }
    std::string contents(const std::string& name) const;

    /// Never started: it lends its folders and its log.
    wh::test::TestEngine folder{{.real_clock = true, .start = false}};

private:
    std::optional<Process> server_;
};
