// The desktop's guard, its socket, and the exchange between a second start and the first game.
#include "desktop/OneGame.h"

#include "desktop/StartRequest.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

// The first game answers a later start's request (StartRequest.h) with this byte.
inline constexpr char kToFront = 'F';
inline constexpr auto kRetryEvery = std::chrono::milliseconds(10);
// Starts that may wait in the socket's queue while the game draws a frame.
inline constexpr int kWaitingStarts = 128;

// Characters that are safe in a name; anything else becomes '_'.
std::string nameSafe(const std::string& text) {
    std::string safe = text;
    for (char& c : safe) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == ':';
        if (!plain)
            c = '_';
    }
    return safe;
}

// A socket's name holds 107 bytes; the user's number and the kind of desktop come before this part.
inline constexpr std::size_t kLongestPart = 80;

// `text` as it is when it fits, else a checksum of it (64-bit FNV-1a, in hex) and its last part.
std::string shortened(const std::string& text) {
    if (text.size() <= kLongestPart)
        return text;
    std::uint64_t sum = 14695981039346656037ull;
    for (const unsigned char c : text)
        sum = (sum ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum));
    return std::string(hex) + "-" + text.substr(text.size() - (kLongestPart - 17));
}

// An abstract address: a zero byte, then the name, not terminated; its length counts the name only.
struct AbstractAddress {
    sockaddr_un address{};
    socklen_t length = 0;

    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address); }
};

std::optional<AbstractAddress> abstractAddress(const std::string& name) {
    AbstractAddress a;
    if (name.empty() || name.size() + 1 > sizeof a.address.sun_path)
        return std::nullopt;
    a.address.sun_family = AF_UNIX;
    std::memcpy(a.address.sun_path + 1, name.data(), name.size());
    a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return a;
}

// Whether the process at the other end of a connected socket runs as this user.
bool peerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == geteuid();
}

std::chrono::milliseconds leftUntil(Clock::time_point deadline) {
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                    std::chrono::milliseconds(0));
}

enum class Holder {
    NotListening, // gone, or bound and not yet listening
    Stranger,     // another user's socket: never believed
    Answered,     // a game of the user's came to the front
    Silent,       // a game of the user's that did not answer in time
};

// Connects to the holder of the guard, and if it is the user's own asks it to come to the front
// with the activation and waits for its answer.
Holder askHolder(const AbstractAddress& guard, Clock::time_point deadline,
                 const OneGame::Activation& activation) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Holder::Silent;
    // A full queue (a game busy with a flood of starts) is waited in, but only until the deadline:
    // the system bounds a blocking connect by the send timeout.
    const auto left = leftUntil(deadline);
    timeval timeout{static_cast<time_t>(left.count() / 1000),
                    static_cast<suseconds_t>(left.count() % 1000 * 1000)};
    if (left.count() == 0)
        timeout.tv_usec = 1000;
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    int connected = -1;
    while ((connected = connect(fd, guard.get(), guard.length)) != 0 && errno == EINTR) {
    }
    if (connected != 0) {
        const int error = errno;
        close(fd);
        return error == EAGAIN || error == EWOULDBLOCK ? Holder::Silent : Holder::NotListening;
    }
    if (!peerIsThisUser(fd)) {
        close(fd);
        return Holder::Stranger;
    }
    // The connection is the request; the game may answer and hang up before the request arrives
    // (a game that reads no activation answers at once), so a failed send still leaves its answer
    // to be read. The request is far smaller than the socket's buffer: it goes out whole.
    const std::string request = startRequest(activation ? activation() : std::string());
    (void)send(fd, request.data(), request.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    bool answered = false;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(leftUntil(deadline).count()));
        if (ready < 0 && errno == EINTR)
            continue;
        char answer = 0;
        answered = ready > 0 && read(fd, &answer, 1) == 1 && answer == kToFront;
        break;
    }
    close(fd);
    return answered ? Holder::Answered : Holder::Silent;
}

} // namespace

std::optional<std::string> desktopName(const Platform& platform, const char* x11Display,
                                       const char* waylandDisplay, const char* runtimeDir) {
    if (platform.kind() == Platform::Kind::X11) {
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
        return "x11-" + nameSafe(name);
    }
    if (platform.kind() == Platform::Kind::Wayland) {
        std::string socket = waylandDisplay && *waylandDisplay ? waylandDisplay : "wayland-0";
        if (socket.front() != '/' && runtimeDir && *runtimeDir)
            socket = std::string(runtimeDir) + "/" + socket;
        return "wayland-" + shortened(nameSafe(socket));
    }
    return std::nullopt;
}

std::string guardName(uid_t user, const std::string& desktop) {
    return "glim-" + std::to_string(user) + "-" + desktop;
}

OneGame OneGame::alone() {
    return OneGame{};
}

OneGame OneGame::claim(const std::string& name, std::chrono::milliseconds answerTimeout,
                       const Activation& activation) {
    OneGame game;
    game.role_ = Role::Unguarded;
    const auto guard = abstractAddress(name);
    if (!guard)
        return game;
    const auto deadline = Clock::now() + answerTimeout;
    for (;;) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return game;
        if (bind(fd, guard->get(), guard->length) == 0) {
            if (listen(fd, kWaitingStarts) != 0) {
                close(fd);
                return game;
            }
            game.listenFd_ = fd;
            game.role_ = Role::First;
            return game;
        }
        const int bindError = errno;
        close(fd);
        if (bindError != EADDRINUSE)
            return game;
        // Held: the holder may be between its bind and its listen, so a refused connection is
        // tried again until the deadline; the bind too, in case the holder ends meanwhile.
        switch (askHolder(*guard, deadline, activation)) {
        case Holder::Answered:
            game.role_ = Role::SecondAnswered;
            return game;
        case Holder::Silent:
            game.role_ = Role::SecondSilent;
            return game;
        case Holder::Stranger:
            return game;
        case Holder::NotListening:
            break;
        }
        // Still bound and never listening: whose it is cannot be told, so it is not believed.
        if (Clock::now() >= deadline)
            return game;
        std::this_thread::sleep_for(kRetryEvery);
    }
}

// A start taken from the socket whose request is still on its way: it is read as its bytes come,
// and finished once the request is whole, the start hangs up, or kRequestWait has passed.
struct OneGame::Unfinished {
    int fd = -1;
    std::string bytes;
    QSocketNotifier* notifier = nullptr; // deleted later: it may be the one calling
    QTimer* wait = nullptr;
};

namespace {

// Reads what a start has sent so far without waiting; true once it has hung up. A request is
// small: anything beyond what the longest one takes is left unread.
bool takeWhatArrived(int fd, std::string& bytes) {
    char chunk[kLongestActivation + 2];
    while (bytes.size() <= kLongestActivation + 1) {
        const ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            bytes.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n == 0;
    }
    return false;
}

void answer(int start) {
    // Never blocks: a start that has gone meanwhile simply misses its answer.
    (void)send(start, &kToFront, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    close(start);
}

} // namespace

OneGame::OneGame(OneGame&& other) noexcept
    : role_(other.role_), listenFd_(other.listenFd_), bringToFront_(std::move(other.bringToFront_)),
      notifier_(std::move(other.notifier_)), unfinished_(std::move(other.unfinished_)) {
    other.listenFd_ = -1;
}

OneGame::~OneGame() {
    notifier_.reset();
    for (const auto& start : unfinished_) {
        delete start->notifier;
        delete start->wait;
        close(start->fd);
    }
    if (listenFd_ >= 0)
        close(listenFd_);
}

void OneGame::serve(BringToFront bringToFront) {
    bringToFront_ = std::move(bringToFront);
    if (listenFd_ < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { answerWaitingStarts(); });
}

void OneGame::answerWaitingStarts() {
    if (listenFd_ < 0)
        return;
    std::array<int, kStartsPerTurn> starts{};
    int own = 0;
    std::string activation;
    for (int taken = 0; taken < kStartsPerTurn;) {
        const int start = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (start < 0) {
            if (errno == EINTR)
                continue;
            break; // EAGAIN: nobody else waits
        }
        ++taken;
        // Another user's start has no say over this game's window.
        if (!peerIsThisUser(start)) {
            close(start);
            continue;
        }
        // The request is taken whole before the answer: a socket closed with unread bytes would
        // reset the start's end before it read the answer.
        std::string bytes;
        const bool ended = takeWhatArrived(start, bytes);
        const ReadRequest request = readStartRequest(bytes, ended);
        if (!request.complete && unfinished_.size() < static_cast<std::size_t>(kStartsPerTurn)) {
            auto waiting = std::make_unique<Unfinished>();
            Unfinished* const unfinished = waiting.get();
            unfinished->fd = start;
            unfinished->bytes = std::move(bytes);
            unfinished->notifier = new QSocketNotifier(start, QSocketNotifier::Read);
            QObject::connect(unfinished->notifier, &QSocketNotifier::activated, [this, unfinished] {
                const bool hungUp = takeWhatArrived(unfinished->fd, unfinished->bytes);
                if (readStartRequest(unfinished->bytes, hungUp).complete)
                    finish(unfinished, hungUp);
            });
            unfinished->wait = new QTimer;
            unfinished->wait->setSingleShot(true);
            QObject::connect(unfinished->wait, &QTimer::timeout,
                             [this, unfinished] { finish(unfinished, true); });
            unfinished->wait->start(kRequestWait);
            unfinished_.push_back(std::move(waiting));
            continue;
        }
        if (!request.activation.empty())
            activation = request.activation; // the newest start's counts
        starts[static_cast<std::size_t>(own++)] = start;
    }
    if (own > 0 && bringToFront_)
        bringToFront_(activation);
    for (int i = 0; i < own; ++i)
        answer(starts[static_cast<std::size_t>(i)]);
}

void OneGame::finish(Unfinished* start, bool ended) {
    const ReadRequest request = readStartRequest(start->bytes, ended);
    start->notifier->setEnabled(false);
    start->notifier->deleteLater();
    start->wait->stop();
    start->wait->deleteLater();
    const int fd = start->fd;
    std::erase_if(unfinished_, [start](const auto& waiting) { return waiting.get() == start; });
    if (bringToFront_)
        bringToFront_(request.activation);
    answer(fd);
}

} // namespace desktop
