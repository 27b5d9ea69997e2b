// glim_test_kwin: the tests' hands in a headless KWin session: a keyboard through KWin's fake input,
// activation tokens as the desktop's own launcher gets them, KWin's scripting and its
// screenshots. One process for the whole session; commands on standard input, one a line; each
// answer ends with a line holding a single ".":
//   keys K...       K is an X keysym name (Return, Tab, Alt_L, a ...): tapped, "+K" pressed,
//                   "-K" released, "sleep:MS"
//   token APPID     an activation token for a program to start, as plasmashell's launcher asks
//                   for one: a client of KWin's window management, which KWin grants tokens to
//   script CODE     runs CODE as a KWin script, in which report(text) answers text
//   shot FILE W H   the screen's W x H pixels from its top-left corner as a PNG file
//   quit
// It says "ready" (or "error: ..." and ends) once it has KWin's fake input.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QVariantMap>

#include <wayland-client.h>

#include "KeySteps.h"

#include "fake-input-client-protocol.h"
#include "plasma-window-management-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// The flush is needed because the caller waits for the "." line, and output to a pipe would
// otherwise stay in the buffer. An empty text still gives an empty line before the ".".
void answer(const QString& text) {
    std::cout << text.toStdString() << "\n.\n" << std::flush;
}

// The evdev codes of the keys the tests press.
int keyCode(const QString& name) {
    // A letter's place in the string plus 16 is its code, and the underscores fill the codes
    // between the letter rows: q is at 0 and gives 16, a at 14 gives 30, z at 28 gives 44. An
    // underscore as a name never gets here, since it is not a lowercase letter.
    static const QString letters = QStringLiteral("qwertyuiop____asdfghjkl_____zxcvbnm");
    if (name.size() == 1 && name.front().isLower()) {
        const auto at = letters.indexOf(name.front());
        return at < 0 ? -1 : 16 + static_cast<int>(at);
    }
    static const std::pair<const char*, int> keys[] = {
        {"Escape", 1}, {"Tab", 15},    {"Return", 28}, {"Control_L", 29}, {"Shift_L", 42},
        {"Alt_L", 56}, {"space", 57},  {"F1", 59},     {"F4", 62},        {"Up", 103},
        {"Left", 105}, {"Right", 106}, {"Down", 108},  {"Super_L", 125},
    };
    for (const auto& [key, code] : keys)
        if (name == QLatin1String(key))
            return code;
    // The keys command reads a negative code as an unknown name and reports it instead of sending
    // a key.
    return -1;
}

// Filled by global() while main waits for the registry's first round trip; a pointer stays null if
// the compositor does not offer that interface.
struct Globals {
    org_kde_kwin_fake_input* fakeInput = nullptr;
    org_kde_plasma_window_management* windowManagement = nullptr;
    xdg_activation_v1* activation = nullptr;
};

// Called once for each interface the compositor announces, with data pointing at main's Globals.
// The fake input is bound at the announced version but at most 4, because asking for more than the
// compositor announced is a protocol error.
void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    const std::string which = interface;
    if (which == org_kde_kwin_fake_input_interface.name)
        globals->fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, std::min(version, 4u)));
    else if (which == org_kde_plasma_window_management_interface.name)
        globals->windowManagement = static_cast<org_kde_plasma_window_management*>(
            wl_registry_bind(registry, name, &org_kde_plasma_window_management_interface, 1));
    else if (which == xdg_activation_v1_interface.name)
        globals->activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

// Does nothing, but must exist: libwayland calls through the listener's slot when a global is
// removed, and a null slot would end the process.
void globalGone(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistry{global, globalGone};

// data is the QString of the token command in main, whose loop ends once this has filled it.
void tokenDone(void* data, xdg_activation_token_v1*, const char* token) {
    *static_cast<QString*>(data) = QString::fromUtf8(token);
}

const xdg_activation_token_v1_listener kToken{tokenDone};

// The other end of report(): KWin's scripts call it over the session bus.
class Reports : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.glim.test.Reports")
  public:
    // Grows only while events are processed, since calls from the bus reach this thread's object
    // through the event loop. runScript empties it before each script.
    QStringList texts;
  public slots:
    // main exports only scriptable slots, so without Q_SCRIPTABLE the bus would not see this one.
    // Its name and the interface name above must match the callDBus line that runScript writes.
    Q_SCRIPTABLE void report(const QString& text) { texts << text; }
};

// Both the name main registers and the address written into each script; report() finds this
// process only if the two agree.
const QString kService = QStringLiteral("org.glim.test.KWinTool");

// Puts the definition of report() and then the code in a temporary file, has KWin load and start
// it, and answers what arrives in reports. The serial keeps file and plugin names apart from run
// to run.
QString runScript(QDBusConnection& bus, Reports& reports, const QString& code, int serial) {
    const QString path = QDir::temp().filePath(
        QStringLiteral("glim-kwin-script-%1-%2.js").arg(QCoreApplication::applicationPid()).arg(serial));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("error: no script file");
    // String(text) makes each argument a D-Bus string, which the slot's signature needs: report(5)
    // arrives as "5".
    file.write(QStringLiteral("function report(text) { callDBus(\"%1\", \"/\", \"org.glim.test.Reports\", "
                              "\"report\", String(text)); }\n")
                   .arg(kService)
                   .toUtf8());
    file.write(code.toUtf8());
    file.close();
    QDBusInterface scripting(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                             QStringLiteral("org.kde.kwin.Scripting"), bus);
    const QString plugin = QStringLiteral("glimtest%1").arg(serial);
    // Drops texts that came in after an earlier script's answer, so that they do not end this
    // wait.
    reports.texts.clear();
    const QDBusMessage loaded = scripting.call(QStringLiteral("loadScript"), path, plugin);
    QString result;
    if (loaded.type() == QDBusMessage::ErrorMessage) {
        result = QStringLiteral("error: loadScript: ") + loaded.errorMessage();
    } else {
        // Loading alone does not run the script.
        scripting.call(QStringLiteral("start"));
        QElapsedTimer waited;
        waited.start();
        // Ends at the first report, together with others delivered in the same round of events; a
        // script with several lines to tell should join them into one report.
        while (reports.texts.isEmpty() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        result = reports.texts.isEmpty() ? QStringLiteral("error: the script did not report within 10 s")
                                         : reports.texts.join(QLatin1Char('\n'));
        // Done after a timeout too, so that a silent script does not stay loaded in KWin for the
        // rest of the session.
        scripting.call(QStringLiteral("unloadScript"), plugin);
    }
    QFile::remove(path);
    return result;
}

// KWin writes the bare pixels into a pipe and describes them in its D-Bus reply, so both are
// awaited side by side. The sizes are uint because Qt builds the call's signature from the C++
// types, and CaptureArea takes unsigned sizes.
QString screenshot(QDBusConnection& bus, const QString& out, uint width, uint height) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return QStringLiteral("error: no pipe");
    QDBusInterface shots(QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                         QStringLiteral("org.kde.KWin.ScreenShot2"), bus);
    QVariantMap options;
    options[QStringLiteral("include-cursor")] = false;
    options[QStringLiteral("native-resolution")] = true;
    // Asynchronous so that the pipe is emptied while the reply is outstanding: 640 x 480 pixels of
    // 4 bytes are 1228800 bytes, far more than a pipe usually holds. QDBusUnixFileDescriptor
    // duplicates the descriptor.
    QDBusPendingCall call = shots.asyncCall(QStringLiteral("CaptureArea"), 0, 0, width, height, options,
                                            QVariant::fromValue(QDBusUnixFileDescriptor(pipeFds[1])));
    // As long as this process keeps its own write end open, read() cannot report the end of the
    // data.
    close(pipeFds[1]);
    // An empty pipe then gives -1 instead of blocking, which lets the loop process events and
    // check its time limit.
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    QByteArray data;
    // Bytes to expect, or -1 until the reply has told stride and height.
    qint64 wanted = -1;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        char chunk[65536];
        ssize_t n = 0;
        while ((n = read(pipeFds[0], chunk, sizeof chunk)) > 0)
            data.append(chunk, n);
        // Zero means that every write end is closed; -1, usually an empty pipe, goes on waiting.
        if (n == 0)
            break;
        if (wanted < 0 && call.isFinished()) {
            if (call.isError())
                break;
            const QVariantMap reply = qdbus_cast<QVariantMap>(call.reply().arguments().value(0));
            wanted = qint64(reply.value(QStringLiteral("stride")).toInt()) *
                     reply.value(QStringLiteral("height")).toInt();
        }
        // A second way out, for when all the bytes are here but some copy of the write end is
        // still open.
        if (wanted >= 0 && data.size() >= wanted)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    close(pipeFds[0]);
    // The end of the data can be seen before the reply, and the reply is needed for the error and
    // the picture's layout.
    call.waitForFinished();
    if (call.isError())
        return QStringLiteral("error: ") + call.error().message();
    const QVariantMap reply = qdbus_cast<QVariantMap>(call.reply().arguments().value(0));
    const QImage image(
        reinterpret_cast<const uchar*>(data.constData()), reply.value(QStringLiteral("width")).toInt(),
        reply.value(QStringLiteral("height")).toInt(), reply.value(QStringLiteral("stride")).toInt(),
        QImage::Format(reply.value(QStringLiteral("format")).toInt()));
    return image.copy().save(out) ? QStringLiteral("ok") : QStringLiteral("error: the picture was not saved");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Reports reports;
    if (!bus.isConnected() || !bus.registerService(kService) ||
        !bus.registerObject(QStringLiteral("/"), &reports, QDBusConnection::ExportScriptableSlots)) {
        answer(QStringLiteral("error: the session bus is not to be had"));
        return 1;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        answer(QStringLiteral("error: no Wayland display"));
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &globals);
    // The announcements have been handled when this returns, so the pointers can be tested.
    wl_display_roundtrip(display);
    if (!globals.fakeInput || !globals.activation) {
        answer(QStringLiteral("error: KWin offers no fake input or no activation"));
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(globals.fakeInput, "glim tests", "keys of the game's tests");
    // Has KWin handle the authentication before "ready" invites the first key.
    wl_display_roundtrip(display);
    answer(QStringLiteral("ready"));

    int serial = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line);
        const QString verb = command.section(QLatin1Char(' '), 0, 0);
        // Keeps the spaces inside the rest: "script a b" leaves "a b".
        const QString rest = command.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("quit"))
            break;
        if (verb == QLatin1String("keys")) {
            const QString unknown = playKeys(rest, [&](const QString& name, bool down) {
                const int code = keyCode(name);
                if (code < 0)
                    return false;
                org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, code, down ? 1 : 0);
                // Requests wait in the client's buffer; without the flush a press would not go out
                // before the pause that playKeys makes after it.
                wl_display_flush(display);
                // By the time "ok" is answered, the compositor has handled the last release.
                if (!down)
                    wl_display_roundtrip(display);
                return true;
            });
            answer(unknown.isEmpty() ? QStringLiteral("ok")
                                     : QStringLiteral("error: unknown keys") + unknown);
        } else if (verb == QLatin1String("token")) {
            QString token;
            xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(globals.activation);
            // The listener writes into token, so token must outlive the request, which is
            // destroyed below.
            xdg_activation_token_v1_add_listener(request, &kToken, &token);
            if (!rest.isEmpty())
                xdg_activation_token_v1_set_app_id(request, rest.toUtf8().constData());
            xdg_activation_token_v1_commit(request);
            // The token may come later than the first round trip; a negative result means the
            // connection failed and ends the wait.
            while (token.isEmpty() && wl_display_roundtrip(display) >= 0) {
            }
            xdg_activation_token_v1_destroy(request);
            answer(token.isEmpty() ? QStringLiteral("error: no token") : token);
        } else if (verb == QLatin1String("script")) {
            answer(runScript(bus, reports, rest, ++serial));
        } else if (verb == QLatin1String("shot")) {
            // FILE cannot contain a space, as exactly three parts are accepted.
            const QStringList parts = rest.split(QLatin1Char(' '));
            answer(parts.size() == 3 ? screenshot(bus, parts[0], parts[1].toUInt(), parts[2].toUInt())
                                     : QStringLiteral("error: shot FILE W H"));
        } else {
            answer(QStringLiteral("error: unknown command ") + verb);
        }
    }
    wl_display_disconnect(display);
    return 0;
}

#include "KWinTool.moc"
