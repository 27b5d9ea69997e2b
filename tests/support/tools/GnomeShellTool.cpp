// glim_test_gnome_shell: the tests' hands in a headless GNOME Shell session, on its session bus. One
// process for the whole session, since its keyboard is a RemoteDesktop session's, which unplugs
// the only keyboard when it ends (every window then loses the focus). Commands on standard input,
// one a line; each answer ends with a line holding a single ".":
//   keys K...   K is an X keysym name: tapped, "+K" pressed, "-K" released, "sleep:MS"
//   eval CODE   the shell's Eval (the shell runs in unsafe mode); answers the string CODE returns
//   shot FILE   the whole screen as a PNG file through the shell's Screenshot interface
//   quit
// It says "ready" (or "error: ..." and ends) once its keyboard is plugged in, which it waits for
// up to a minute while the shell starts.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include "KeySteps.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void answer(const QString& text) {
    std::cout << text.toStdString() << "\n.\n" << std::flush;
}

const QString kShell = QStringLiteral("org.gnome.Shell");

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answer(QStringLiteral("error: no session bus"));
        return 1;
    }
    // The shell's Screenshot interface answers only callers of a name it knows.
    bus.registerService(QStringLiteral("org.gnome.Screenshot"));
    QDBusInterface remote(QStringLiteral("org.gnome.Mutter.RemoteDesktop"),
                          QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                          QStringLiteral("org.gnome.Mutter.RemoteDesktop"), bus);
    // The shell's interfaces come up one after the other as it starts.
    QDBusReply<QDBusObjectPath> path = remote.call(QStringLiteral("CreateSession"));
    for (int tries = 0; !path.isValid() && tries < 600; ++tries) {
        QThread::msleep(100);
        path = remote.call(QStringLiteral("CreateSession"));
    }
    if (!path.isValid()) {
        answer(QStringLiteral("error: RemoteDesktop.CreateSession: ") + path.error().message());
        return 1;
    }
    QDBusInterface session(QStringLiteral("org.gnome.Mutter.RemoteDesktop"), path.value().path(),
                           QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), bus);
    const QDBusMessage started = session.call(QStringLiteral("Start"));
    if (started.type() == QDBusMessage::ErrorMessage) {
        answer(QStringLiteral("error: RemoteDesktop.Session.Start: ") + started.errorMessage());
        return 1;
    }
    const auto key = [&](KeySym sym, bool down) {
        session.call(QStringLiteral("NotifyKeyboardKeysym"), uint(sym), down);
    };
    // The first key after the keyboard is plugged in is lost; this one is nobody's.
    key(XK_Shift_L, true);
    key(XK_Shift_L, false);
    QDBusInterface shell(kShell, QStringLiteral("/org/gnome/Shell"), kShell, bus);
    answer(QStringLiteral("ready"));

    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line);
        const QString verb = command.section(QLatin1Char(' '), 0, 0);
        const QString rest = command.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("quit"))
            break;
        if (verb == QLatin1String("keys")) {
            const QString unknown = playKeys(rest, [&](const QString& name, bool down) {
                const KeySym sym = XStringToKeysym(name.toLatin1().constData());
                if (sym != NoSymbol)
                    key(sym, down);
                return sym != NoSymbol;
            });
            answer(unknown.isEmpty() ? QStringLiteral("ok")
                                     : QStringLiteral("error: unknown keys") + unknown);
        } else if (verb == QLatin1String("eval")) {
            const QDBusMessage reply = shell.call(QStringLiteral("Eval"), rest);
            const QList<QVariant> values = reply.arguments();
            if (reply.type() == QDBusMessage::ErrorMessage || values.size() != 2 || !values[0].toBool()) {
                answer(QStringLiteral("error: ") +
                       (values.size() == 2 ? values[1].toString() : reply.errorMessage()));
                continue;
            }
            // The shell hands back JSON; a string is unquoted, anything else stays as it came.
            const QJsonDocument wrapped = QJsonDocument::fromJson("[" + values[1].toString().toUtf8() + "]");
            const QJsonValue value = wrapped.array().at(0);
            answer(value.isString() ? value.toString() : values[1].toString());
        } else if (verb == QLatin1String("shot")) {
            QDBusInterface screenshot(kShell, QStringLiteral("/org/gnome/Shell/Screenshot"),
                                      QStringLiteral("org.gnome.Shell.Screenshot"), bus);
            const QDBusMessage reply = screenshot.call(QStringLiteral("Screenshot"), false, false, rest);
            const bool saved = reply.type() != QDBusMessage::ErrorMessage && !reply.arguments().isEmpty() &&
                               reply.arguments().at(0).toBool();
            answer(saved ? QStringLiteral("ok") : QStringLiteral("error: ") + reply.errorMessage());
        } else {
            answer(QStringLiteral("error: unknown command ") + verb);
        }
    }
    session.call(QStringLiteral("Stop"));
    return 0;
}
