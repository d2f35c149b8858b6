/*
 * Asks the session's screen saver over D-Bus to hold off, without waiting for the answer, and
 * withdraws the request on destruction.
 */
#include "desktop/screen_kept_on.hpp"

#include <QCoreApplication>
#include <QDBusConnection>

namespace host {
namespace {

/// The longest that a desktop which doesn't answer can hold up the window.
constexpr int timeout_msec = 500;

QDBusPendingCall call_screen_saver(const QString& method, const QVariantList& arguments) {
    constexpr const char* service = "org.freedesktop.ScreenSaver";
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, "/org/freedesktop/ScreenSaver", service, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().asyncCall(message, timeout_msec);
}

} // namespace

ScreenKeptOn::ScreenKeptOn()
    : cookie_(call_screen_saver("Inhibit", {QCoreApplication::applicationName(), QString("In use")})) {}

ScreenKeptOn::~ScreenKeptOn() {
    // The answer may still be on its way, and its cookie names the request to withdraw. After an
    // error or a timeout there is no cookie, so nothing is sent.
    cookie_.waitForFinished();
    if (cookie_.isValid()) {
        call_screen_saver("UnInhibit", {cookie_.value()});
    }
}

} // namespace host
