// The pad's thread: SDL's events polled without waiting on a device, the steering's repeats
// timed, and each press handed to the object's own thread.
#include "gamepad/Gamepad.h"

#include "gamepad/PadLog.h"
#include "sdl/SdlLoader.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>
#include <utility>

namespace gamepad {

namespace {

// How often the pad's thread looks at SDL's queue. SDL offers no wait on a pad without a video
// subsystem, and every look wakes a thread, which costs the game CPU (docs/performance.md): so
// the thread looks often only while the player uses a pad, so that each press and let-go shows
// within a frame; less often while a pad lies idle, so the first press still shows within a few
// frames; and seldom without a pad, where only a pad plugged in is waited for.
inline constexpr auto kPollInUse = std::chrono::milliseconds(10);
inline constexpr auto kInUseFor = std::chrono::seconds(2); // after the last press, let-go or move
inline constexpr auto kPollIdle = std::chrono::milliseconds(50);
inline constexpr auto kPollWithoutPad = std::chrono::milliseconds(250);

std::optional<PadButton> buttonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::East;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    default:
        return std::nullopt;
    }
}

std::optional<SteeringSource> dpadOf(Uint8 button) {
    if (button == SDL_CONTROLLER_BUTTON_DPAD_LEFT)
        return SteeringSource::DpadLeft;
    if (button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
        return SteeringSource::DpadRight;
    return std::nullopt;
}

} // namespace

Gamepad::Gamepad(RepeatPace pace, QObject* parent) : QObject(parent), pace_(pace) {}

Gamepad::~Gamepad() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void Gamepad::start() {
    if (std::exchange(started_, true))
        return;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "glim: no gamepads: their thread cannot be started (%s)\n",
                     e.code().message().c_str());
    }
}

void Gamepad::deliver(void (Gamepad::*signal)()) {
    QMetaObject::invokeMethod(this, signal, Qt::QueuedConnection);
}

void Gamepad::deliver(PadButton button) {
    QMetaObject::invokeMethod(
        this, [this, button] { emit pressed(button); }, Qt::QueuedConnection);
}

void Gamepad::run() {
    const sdl::Core* core = sdl::core();
    const sdl::Controllers* pads = sdl::controllers();
    // SDL must leave the game's signals alone; the window's own activation decides what counts.
    if (core) {
        core->SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
        core->SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_OVERRIDE);
    }
    if (!core || !pads || core->InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        qCDebug(lcPad, "no pads: %s", !core || !pads ? "SDL2 cannot be loaded" : core->GetError());
        if (pads)
            pads->TLSCleanup();
        return;
    }
    Steering steering(pace_);
    std::set<SDL_JoystickID> open;
    std::map<SDL_JoystickID, StickHeld> stick;
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastUse{};
    bool firstLook = true;

    auto steer = [&](SDL_JoystickID pad, SteeringSource source, bool held) {
        if (const auto step = steering.set(pad, source, held, Clock::now()))
            deliver(*step);
    };

    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        SDL_Event e;
        while (pads->PollEvent(&e)) {
            switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* c = pads->GameControllerOpen(e.cdevice.which)) {
                    const SDL_JoystickID id = pads->JoystickInstanceID(pads->GameControllerGetJoystick(c));
                    // SDL may announce a pad twice at its start; each open holds a reference.
                    if (open.insert(id).second) {
                        qCDebug(lcPad, "pad %d added", static_cast<int>(id));
                        deliver(&Gamepad::padAdded);
                    } else {
                        pads->GameControllerClose(c);
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (open.erase(e.cdevice.which)) {
                    if (SDL_GameController* c = pads->GameControllerFromInstanceID(e.cdevice.which))
                        pads->GameControllerClose(c);
                    steering.letGo(e.cdevice.which);
                    stick.erase(e.cdevice.which);
                    qCDebug(lcPad, "pad %d removed", static_cast<int>(e.cdevice.which));
                    deliver(&Gamepad::padRemoved);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                lastUse = Clock::now();
                const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                if (const auto source = dpadOf(e.cbutton.button))
                    steer(e.cbutton.which, *source, down);
                else if (const auto button = buttonOf(e.cbutton.button); button && down) {
                    qCDebug(lcPad, "pad %d button %d", static_cast<int>(e.cbutton.which),
                            static_cast<int>(e.cbutton.button));
                    deliver(*button);
                }
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                    // A stick trembling about its middle is no use of the pad.
                    if (std::abs(e.caxis.value) >= kStickLetGo)
                        lastUse = Clock::now();
                    StickHeld& held = stick[e.caxis.which];
                    held = stickAt(e.caxis.value, held);
                    steer(e.caxis.which, SteeringSource::StickLeft, held.left);
                    steer(e.caxis.which, SteeringSource::StickRight, held.right);
                }
                break;
            default:
                break;
            }
        }
        if (firstLook) {
            // The pads SDL found plugged in came in as events of the first look.
            qCDebug(lcPad, "pads at the start: %d", static_cast<int>(open.size()));
            firstLook = false;
        }
        const auto now = Clock::now();
        if (const auto step = steering.repeat(now))
            deliver(*step);
        const auto period = open.empty()                ? kPollWithoutPad
                            : now - lastUse < kInUseFor ? kPollInUse
                                                        : kPollIdle;
        auto until = now + period;
        if (const auto next = steering.nextRepeat(); next && *next < until)
            until = *next;
        lock.lock();
        wake_.wait_until(lock, until, [this] { return stopping_; });
    }
    lock.unlock();
    for (SDL_JoystickID id : open)
        if (SDL_GameController* c = pads->GameControllerFromInstanceID(id))
            pads->GameControllerClose(c);
    core->QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // SDL keeps data of its own (the last error's text) for each thread that called it, and frees
    // it by itself only for the threads it started.
    pads->TLSCleanup();
}

} // namespace gamepad
