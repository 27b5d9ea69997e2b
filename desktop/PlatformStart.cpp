// A message handler installed around the application object's construction.
#include "desktop/PlatformStart.h"

#include <QString>
#include <QtGlobal>
#include <mutex>
#include <string>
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

void duringStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(watchMutex);
    if (type == QtFatalMsg) {
        // Qt is in the middle of building the application object: nothing of the program may run
        // on, so no exit handlers either.
        writeAll("glim: cannot open a window on " + watchedTarget +
                 ": no platform of Qt's could start there\n");
        ::_exit(1);
    }
    // The context holds bare pointers, so its texts are copied to outlast this call.
    held.push_back({type, orEmpty(context.file), context.line, orEmpty(context.function),
                    orEmpty(context.category), text});
}

} // namespace

void watchPlatformStart(const std::string& target) {
    const std::lock_guard lock(watchMutex);
    watchedTarget = target;
    previousHandler = qInstallMessageHandler(duringStart);
}

void platformStarted() {
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(watchMutex);
        qInstallMessageHandler(previousHandler);
        // Swapped out so that the replay runs without the mutex.
        messages.swap(held);
    }
    for (const HeldMessage& m : messages) {
        const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                         m.function.empty() ? nullptr : m.function.c_str(),
                                         m.category.empty() ? nullptr : m.category.c_str());
        // Null means Qt's default handling; qt_message_output reaches it only because duringStart
        // is already uninstalled.
        if (previousHandler)
            previousHandler(m.type, context, m.text);
        else
            qt_message_output(m.type, context, m.text);
    }
}

} // namespace desktop
