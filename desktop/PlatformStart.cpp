// A message handler installed around the application object's construction.
#include "desktop/PlatformStart.h"

#include <QString>
#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace desktop {
namespace {

// Between the two public calls, each non-fatal Qt message is copied into a list under a mutex
// instead of being written, while a fatal one ends the process on the spot. The second call puts
// the earlier handler back and replays the list through it in order of arrival. The calls belong
// in a pair, watch first, since the second reinstalls what the first saved.
struct HeldMessage {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

std::mutex watchMutex;
std::string watchedTarget;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

// How long Qt's start may take once the display has answered. It takes a fraction of a second; a
// start that fails for want of memory can instead wait for good (Qt's X11 platform, giving up on a
// connection it could not complete, waits for its reader thread, which waits on that connection).
inline constexpr auto kStartLimit = std::chrono::seconds(15);
std::condition_variable startFinished;
bool started = false;
std::thread startWatch;

void writeAll(const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
        if (n <= 0)
            return;
        written += static_cast<std::size_t>(n);
    }
}

// Qt may leave a context's pointers null, which std::string cannot be built from;
// platformStarted() turns empty back into null.
std::string orEmpty(const char* text) {
    return text ? text : "";
}

// Qt's warning for a thread it could not start: "QThread::start: Thread creation error (why)".
constexpr char kNoThread[] = "QThread::start: Thread creation error";

// Why, when `text` is that warning: the system's words in its brackets.
std::optional<std::string> threadRefusal(const QString& text) {
    if (!text.startsWith(QLatin1String(kNoThread)))
        return std::nullopt;
    QString why = text.mid(int(sizeof kNoThread) - 1).trimmed();
    if (why.startsWith(u'(') && why.endsWith(u')'))
        why = why.mid(1, why.size() - 2);
    return why.toStdString();
}

// Ends the process at once with `line` on standard error and exit code 1: the caller is inside
// Qt, which cannot go on, so nothing of the program may run on, no exit handlers either.
[[noreturn]] void endWith(const std::string& line) {
    writeAll("glim: " + line + "\n");
    ::_exit(1);
}

void duringStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(watchMutex);
    if (type == QtFatalMsg)
        endWith("cannot open a window on " + watchedTarget + ": no platform of Qt's could start there");
    // Without its thread Qt's connection to the display never hears from it: no window would
    // ever show.
    if (const auto why = threadRefusal(text))
        endWith("cannot open a window on " + watchedTarget + ": Qt cannot start a thread it needs (" + *why +
                ")");
    held.push_back({type, orEmpty(context.file), context.line, orEmpty(context.function),
                    orEmpty(context.category), text});
}

// Qt's words, in either of its two forms, for a connection to the X server that xcb closed because
// an allocation failed (XCB_CONN_CLOSED_MEM_INSUFFICIENT, 3), after which Qt ends the program
// blaming the server.
bool isConnectionOutOfMemory(const QString& text) {
    return text.startsWith(QLatin1String("The X11 connection broke")) &&
           (text.contains(QLatin1String("(error 3)")) || text.contains(QLatin1String("(code 3)")));
}

void afterStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg)
        endWith("cannot go on: " + text.toStdString());
    if (isConnectionOutOfMemory(text))
        endWith("cannot go on: out of memory (the connection to the display closed for want of it)");
    // A thread Qt could not start is one it waits for later (its D-Bus connection, at the first
    // caption of a control, waits for good): the game would hang instead of playing.
    if (const auto why = threadRefusal(text))
        endWith("cannot go on: Qt cannot start a thread it needs (" + *why + ")");
    previousHandler(type, context, text);
}

} // namespace

void watchPlatformStart(const std::string& target) {
    const std::lock_guard lock(watchMutex);
    watchedTarget = target;
    started = false;
    previousHandler = qInstallMessageHandler(duringStart);
    try {
        startWatch = std::thread([] {
            std::unique_lock lock(watchMutex);
            if (!startFinished.wait_for(lock, kStartLimit, [] { return started; }))
                endWith("cannot open a window on " + watchedTarget + ": Qt's start did not finish within " +
                        std::to_string(kStartLimit.count()) + " s");
        });
    } catch (const std::system_error&) {
        // No thread to be had: the start goes unwatched, as it would be without the limit.
    }
}

void platformStarted() {
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(watchMutex);
        qInstallMessageHandler(afterStart);
        messages.swap(held);
        started = true;
    }
    startFinished.notify_all();
    if (startWatch.joinable())
        startWatch.join();
    for (const HeldMessage& m : messages) {
        const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                         m.function.empty() ? nullptr : m.function.c_str(),
                                         m.category.empty() ? nullptr : m.category.c_str());
        previousHandler(m.type, context, m.text);
    }
}

} // namespace desktop
