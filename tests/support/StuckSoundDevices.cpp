// The FIFOs and the socket, made in the test's own folder.
#include "tests/support/StuckSoundDevices.h"
#include "tests/support/WaitUntil.h"

#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace test_support {

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
} // namespace

SoundStandIn::~SoundStandIn() {
    if (fd_ >= 0)
        close(fd_);
}

StalledSoundDevice::StalledSoundDevice(const std::string& folder) : SoundStandIn(folder + "/sound.fifo") {
    if (mkfifo(path_.c_str(), 0600) == 0)
        fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

std::map<std::string, std::string> StalledSoundDevice::environment() const {
    return {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", path_}};
}

bool StalledSoundDevice::stallOnceWritten(std::chrono::milliseconds within) {
    const auto deadline = Clock::now() + within;
    char buffer[4096];
    if (!waitUntil([&] { return read(fd_, buffer, sizeof buffer) > 0; }, within, "the device's first samples",
                   10ms))
        return false;
    // At the device's 44 100 bytes a second, half a second without a change is a writer that
    // no longer gets through. Not waitUntil: its last look at the deadline can come sooner than
    // half a second after the one before, and a short gap would pass for a stall.
    for (int before = -1; Clock::now() < deadline; std::this_thread::sleep_for(500ms)) {
        const int now = unread();
        if (now > 0 && now == before)
            return true;
        before = now;
    }
    return false;
}

int StalledSoundDevice::unread() const {
    int bytes = 0;
    return ioctl(fd_, FIONREAD, &bytes) == 0 ? bytes : -1;
}

UnopenedSoundFifo::UnopenedSoundFifo(const std::string& folder) : SoundStandIn(folder + "/unread.fifo") {
    made_ = mkfifo(path_.c_str(), 0600) == 0;
}

std::map<std::string, std::string> UnopenedSoundFifo::environment() const {
    return {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", path_}};
}

SilentSoundServer::SilentSoundServer(const std::string& folder)
    : SoundStandIn(folder + "/pulse.socket"), folder_(folder) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.size() >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return;
    if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 16) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

SilentSoundServer::~SilentSoundServer() {
    unlink(path_.c_str()); // the descriptor is closed after this, with the stand-in
}

std::map<std::string, std::string> SilentSoundServer::environment() const {
    // The client's own files (its cookie, its runtime folder) are kept in the test's folder too.
    return {{"SDL_AUDIODRIVER", "pulseaudio"},
            {"PULSE_SERVER", "unix:" + path_},
            {"PULSE_RUNTIME_PATH", folder_},
            {"PULSE_COOKIE", folder_ + "/cookie"}};
}

} // namespace test_support
