// XRandR switching between the recorded desktop mode and the game's, and the guardian's start
// and release around it.
#include "display/X11Platform.h"

#include "display/Guardian.h"

#include <system_error>

namespace display {

namespace {

// One guardian for the whole process, whichever platform object is in use: it stands for the
// screen, not for the object.
GuardianLink& guardian() {
    static GuardianLink link;
    return link;
}

ScreenCaps capsOf(const ScreenReading& reading) {
    return {reading.mode.modeWidth, reading.mode.modeHeight, reading.depth, reading.refresh};
}

} // namespace

X11Platform::~X11Platform() {
    guardianStarted();
    if (guardianStartedAhead_)
        guardian().release();
}

void X11Platform::prepareSwitch(std::int32_t width, std::int32_t height) {
    guardianStarted();
    preparedScreen_ = std::make_unique<RandrScreen>(displayName_);
    preparedReading_ = preparedScreen_->read();
    if (!preparedReading_) {
        preparedScreen_.reset();
        return;
    }
    // A screen that already shows the size is not switched (see changeDisplaySettings), and
    // needs no guardian. Only the guardian's start goes to the thread: Xlib stays on this one.
    const RecordedMode& now = preparedReading_->mode;
    const bool alreadyThatSize = now.modeWidth == width && now.modeHeight == height;
    if (switchingAllowed_ && !alreadyThatSize && !guardian().isRunning() &&
        preparedScreen_->offers(ModeWish{width, height, std::nullopt, std::nullopt})) {
        // Without a thread for it (a process at its limit) the switch starts the guardian itself.
        try {
            guardianStarting_ =
                std::thread([display = preparedScreen_->displayName(), mode = preparedReading_->mode] {
                    guardian().start(display, mode);
                });
            guardianStartedAhead_ = true;
        } catch (const std::system_error&) {
        }
    }
}

void X11Platform::guardianStarted() {
    if (guardianStarting_.joinable())
        guardianStarting_.join();
    if (guardianStartedAhead_ && !guardian().isRunning())
        guardianStartedAhead_ = false; // it could not start; the game plays on without one
}

ScreenCaps X11Platform::screenCaps() {
    if (preparedReading_) {
        desktop_ = preparedReading_->mode;
        const ScreenCaps caps = capsOf(*preparedReading_);
        preparedReading_.reset();
        return caps;
    }
    RandrScreen screen{displayName_};
    const auto reading = screen.read();
    if (!reading) {
        desktop_.reset();
        return {};
    }
    desktop_ = reading->mode;
    return capsOf(*reading);
}

std::optional<OutputPlace> X11Platform::gameMonitor() {
    RandrScreen screen{displayName_};
    const auto reading = screen.read();
    if (!reading)
        return std::nullopt;
    const RecordedMode& m = reading->mode;
    return OutputPlace{reading->outputName, m.x, m.y, m.modeWidth, m.modeHeight};
}

std::int32_t X11Platform::changeDisplaySettings(DevModeBytes& devMode, std::uint32_t) {
    guardianStarted();
    // The connection read for the desktop's mode serves the first switch; later ones open their own.
    std::unique_ptr<RandrScreen> firstScreen = std::move(preparedScreen_);
    if (!switchingAllowed_)
        return DISP_CHANGE_FAILED;
    const DevMode wanted = DevMode::fromBytes(devMode);
    if ((wanted.dmFields & (DM_PELSWIDTH | DM_PELSHEIGHT)) != (DM_PELSWIDTH | DM_PELSHEIGHT))
        return DISP_CHANGE_BADMODE;
    std::optional<RandrScreen> opened;
    RandrScreen& screen = firstScreen ? *firstScreen : opened.emplace(displayName_);
    if (!screen.isOpen())
        return DISP_CHANGE_FAILED;
    const auto width = static_cast<std::int32_t>(wanted.dmPelsWidth);
    const auto height = static_cast<std::int32_t>(wanted.dmPelsHeight);

    if (desktop_ && width == desktop_->modeWidth && height == desktop_->modeHeight) {
        const std::int32_t result = screen.restore(*desktop_);
        if (result == DISP_CHANGE_SUCCESSFUL) {
            guardian().release();
            guardianStartedAhead_ = false;
            switchedDisplay_.reset();
        }
        return result;
    }

    ModeWish wish{width, height, std::nullopt, std::nullopt};
    if (wanted.dmFields & DM_DISPLAYFREQUENCY)
        wish.refreshHz = static_cast<std::int32_t>(wanted.dmDisplayFrequency);
    // A guardian started ahead holds the mode recorded from the same reading as desktop_.
    bool startedHere = guardianStartedAhead_;
    // The guardian starts before the change, so that no moment exists in which the screen is
    // switched and nobody holds the way back. A guardian that cannot start does not stop the game.
    const std::int32_t result = screen.switchTo(wish, [&] {
        if (desktop_ && !guardian().isRunning())
            startedHere = guardian().start(screen.displayName(), *desktop_);
    });
    if (result != DISP_CHANGE_SUCCESSFUL && startedHere)
        guardian().release();
    if (result == DISP_CHANGE_SUCCESSFUL && desktop_)
        switchedDisplay_ = screen.displayName();
    guardianStartedAhead_ = false;
    return result;
}

int X11Platform::guardianLinkFd() {
    // A guardian still starting ahead belongs to its thread until the switch takes it.
    return guardianStarting_.joinable() ? -1 : guardian().fd();
}

bool X11Platform::guardianLinkReadable() {
    if (guardianStarting_.joinable() || !guardian().isRunning())
        return false;
    const bool hadAnswered = guardian().hasAnswered();
    if (guardian().linkReadable())
        return false;
    // Gone while the screen shows the game's mode: a new guardian takes the way back over. One
    // that went without ever answering could not start, and is not tried again and again.
    if (switchedDisplay_ && desktop_ && hadAnswered)
        guardian().startWithoutWaiting(*switchedDisplay_, *desktop_);
    return true;
}

} // namespace display
