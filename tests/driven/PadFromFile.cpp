// The pad's thread: plugged in through the game's own SDL, then the file read as it grows.
#include "PadFromFile.h"

#include "sdl/SdlLoader.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace driven {

namespace {

using namespace std::chrono_literals;

// How often the file is looked at for new lines.
inline constexpr auto kFileLook = 10ms;
// However busy the machine, the game's pad thread reads SDL many times a second; a line it has not
// read by then is given up, and the next one carried out.
inline constexpr auto kReadWithin = 20s;

} // namespace

PadFromFile::PadFromFile(std::string linesFile) : linesFile_(std::move(linesFile)) {
    thread_ = std::thread([this] { run(); });
}

PadFromFile::~PadFromFile() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void PadFromFile::plugIn() {
    const sdl::Core* core = sdl::core();
    sdl_ = virtualJoysticks();
    if (!core || !sdl_)
        return;
    // As the game's own threads start SDL: SIGINT and SIGTERM keep ending the game, which SDL's
    // event subsystem would otherwise turn into events nobody reads.
    core->SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    if (core->InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return;
    joysticksStarted_ = true;
    SDL_VirtualJoystickDesc desc = standardControllerDescription("Glim measuring pad");
    index_ = sdl_->AttachVirtualEx(&desc);
    if (index_ >= 0)
        joystick_ = sdl_->Open(index_);
}

void PadFromFile::run() {
    plugIn();
    // A FIFO never holds the thread.
    const int file = linesFile_.empty() ? -1 : ::open(linesFile_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::string pending;
    std::unique_lock lock(mutex_);
    // A pad that is never pressed costs the game nothing more than a pad lying idle.
    if (file < 0)
        wake_.wait(lock, [this] { return stopping_; });
    while (!stopping_) {
        lock.unlock();
        char buffer[256];
        for (ssize_t n; file >= 0 && (n = ::read(file, buffer, sizeof buffer)) > 0;)
            pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            carryOut(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        lock.lock();
        wake_.wait_for(lock, kFileLook, [this] { return stopping_; });
    }
    lock.unlock();
    if (file >= 0)
        ::close(file);
    if (joystick_) {
        sdl_->Close(joystick_);
        sdl_->DetachVirtual(index_);
    }
    if (joysticksStarted_)
        sdl::core()->QuitSubSystem(SDL_INIT_JOYSTICK);
    if (sdl_)
        sdl_->TLSCleanup();
}

template <typename Seen> bool PadFromFile::waitUntilRead(Seen seen) {
    const auto giveUp = std::chrono::steady_clock::now() + kReadWithin;
    std::unique_lock lock(mutex_);
    while (!seen()) {
        if (stopping_ || std::chrono::steady_clock::now() >= giveUp)
            return false;
        wake_.wait_for(lock, 1ms, [this] { return stopping_; });
    }
    return true;
}

// SDL sees a button go down and up only across two of its reads: each line waits for its own.
void PadFromFile::carryOut(const std::string& line) {
    if (!joystick_)
        return;
    if (line == "out") {
        sdl_->Close(joystick_);
        joystick_ = nullptr;
        sdl_->DetachVirtual(index_);
        return;
    }
    std::istringstream words(line);
    std::string name;
    std::string value;
    words >> name >> value;
    if (const SDL_GameControllerAxis a = sdl_->AxisFromString(name.c_str());
        a != SDL_CONTROLLER_AXIS_INVALID) {
        const auto position = static_cast<Sint16>(std::strtol(value.c_str(), nullptr, 10));
        sdl_->SetAxis(joystick_, a, position);
        waitUntilRead([&] { return sdl_->GetAxis(joystick_, a) == position; });
    } else if (const SDL_GameControllerButton b = sdl_->ButtonFromString(name.c_str());
               b != SDL_CONTROLLER_BUTTON_INVALID) {
        const Uint8 state = value == "down" ? SDL_PRESSED : SDL_RELEASED;
        sdl_->SetButton(joystick_, b, state);
        waitUntilRead([&] { return sdl_->GetButton(joystick_, b) == state; });
    }
}

} // namespace driven
