// The desktop's lock, its socket, and the exchange between a second start and the first game.
#include "ui/OneGame.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace ui {

namespace {

using Clock = std::chrono::steady_clock;

// A second start asks with this byte and the first game answers with it.
inline constexpr char kToFront = 'F';
inline constexpr auto kRetryEvery = std::chrono::milliseconds(10);

// Characters that are safe in a file name; anything else becomes '_'.
std::string fileSafe(const std::string& text) {
    std::string safe = text;
    for (char& c : safe) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == ':';
        if (!plain)
            c = '_';
    }
    return safe;
}

// A folder that is the user's own and closed to everyone else, as the lock needs it.
bool isPrivateFolder(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool fitsSocketAddress(const std::string& path) {
    return path.size() < sizeof(sockaddr_un::sun_path);
}

sockaddr_un socketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// Connects to the first game's socket, asks it to come to the front and waits for its answer.
// Nothing when nobody listens (yet); otherwise whether the answer came in time.
std::optional<bool> askFirstGame(const std::string& socketPath, Clock::time_point deadline) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    const sockaddr_un address = socketAddress(socketPath);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return std::nullopt;
    }
    // The connection is the request; the game may answer and hang up before this byte arrives,
    // so a failed send still leaves its answer to be read.
    (void)send(fd, &kToFront, 1, MSG_NOSIGNAL);
    bool answered = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        char answer = 0;
        answered = ready > 0 && read(fd, &answer, 1) == 1 && answer == kToFront;
        break;
    }
    close(fd);
    return answered;
}

} // namespace

std::optional<std::string> desktopName(const std::string& qtPlatform, const char* x11Display,
                                       const char* waylandDisplay) {
    if (qtPlatform == "xcb") {
        if (!x11Display || !*x11Display)
            return std::nullopt;
        std::string name = x11Display;
        // ":0.1" and ":0" are the same display; only the number before the screen counts.
        if (const auto colon = name.rfind(':'); colon != std::string::npos) {
            if (const auto dot = name.find('.', colon); dot != std::string::npos)
                name.erase(dot);
        }
        if (name.rfind("unix:", 0) == 0)
            name.erase(0, 4);
        return "x11-" + fileSafe(name);
    }
    if (qtPlatform.rfind("wayland", 0) == 0)
        return "wayland-" + fileSafe(waylandDisplay && *waylandDisplay ? waylandDisplay : "wayland-0");
    return std::nullopt;
}

std::optional<std::string> lockFolder(const char* runtimeDir, const std::string& tmp) {
    if (runtimeDir && runtimeDir[0] == '/' && isPrivateFolder(runtimeDir))
        return std::string{runtimeDir};
    const std::string own = tmp + "/glim-" + std::to_string(geteuid());
    // Made with no rights for anyone else; one that exists must be a folder of the user's alone,
    // not a link or a folder someone else prepared.
    if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!isPrivateFolder(own))
        return std::nullopt;
    return own;
}

OneGame OneGame::alone() {
    return OneGame{};
}

OneGame OneGame::claim(const std::string& folder, const std::string& desktop,
                       std::chrono::milliseconds answerTimeout) {
    OneGame game;
    const std::string base = folder + "/glim-" + desktop;
    const std::string lockPath = base + ".lock";
    game.socketPath_ = base + ".socket";
    game.lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (game.lockFd_ < 0 || !fitsSocketAddress(game.socketPath_)) {
        game.role_ = Role::Alone;
        return game;
    }

    const auto deadline = Clock::now() + answerTimeout;
    for (;;) {
        if (flock(game.lockFd_, LOCK_EX | LOCK_NB) == 0) {
            // The lock is ours, so a socket file left here is a dead game's: it goes.
            unlink(game.socketPath_.c_str());
            game.listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            const sockaddr_un address = socketAddress(game.socketPath_);
            if (game.listenFd_ < 0 ||
                bind(game.listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                listen(game.listenFd_, 8) != 0) {
                // Later starts cannot reach this game, but they still see the lock and do not play.
                if (game.listenFd_ >= 0)
                    close(game.listenFd_);
                game.listenFd_ = -1;
            }
            game.role_ = Role::First;
            return game;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            game.role_ = Role::Alone;
            return game;
        }
        // Held: the holder may be between its lock and its listen, so an unreachable socket is
        // tried again until the deadline; the lock too, in case the holder ends meanwhile.
        if (const auto answered = askFirstGame(game.socketPath_, deadline)) {
            game.role_ = *answered ? Role::SecondAnswered : Role::SecondSilent;
            break;
        }
        if (Clock::now() >= deadline) {
            game.role_ = Role::SecondSilent;
            break;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
    close(game.lockFd_);
    game.lockFd_ = -1;
    game.socketPath_.clear();
    return game;
}

OneGame::OneGame(OneGame&& other) noexcept
    : role_(other.role_), lockFd_(other.lockFd_), listenFd_(other.listenFd_),
      socketPath_(std::move(other.socketPath_)), bringToFront_(std::move(other.bringToFront_)),
      notifier_(std::move(other.notifier_)) {
    other.lockFd_ = -1;
    other.listenFd_ = -1;
    other.socketPath_.clear();
}

OneGame::~OneGame() {
    notifier_.reset();
    if (listenFd_ >= 0) {
        // Still ours while the lock is held: the next game would remove it anyway.
        unlink(socketPath_.c_str());
        close(listenFd_);
    }
    if (lockFd_ >= 0)
        close(lockFd_);
}

void OneGame::serve(std::function<void()> bringToFront) {
    bringToFront_ = std::move(bringToFront);
    if (listenFd_ < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { answerWaitingStarts(); });
}

void OneGame::answerWaitingStarts() {
    if (listenFd_ < 0)
        return;
    for (;;) {
        const int start = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (start < 0) {
            if (errno == EINTR)
                continue;
            return; // EAGAIN: nobody else waits
        }
        // The request is the connection itself. Its byte is taken if it is there: a socket closed
        // with unread bytes would reset the start's end before it read the answer.
        char request = 0;
        (void)recv(start, &request, 1, MSG_DONTWAIT);
        if (bringToFront_)
            bringToFront_();
        // Never blocks: a start that has gone meanwhile simply misses its answer.
        (void)send(start, &kToFront, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        close(start);
    }
}

} // namespace ui
