// Holds off the screen saver, on desktops that offer it.
#pragma once

#include <QDBusPendingReply>

namespace host {

class ScreenKeptOn {
public:
    ScreenKeptOn();
    ScreenKeptOn(const ScreenKeptOn&) = delete;
    ScreenKeptOn& operator=(const ScreenKeptOn&) = delete;
    ~ScreenKeptOn();

private:
    QDBusPendingReply<uint> cookie_;
};

} // namespace host
