// XRandR switching between the recorded desktop mode and the game's, and the guardian's start
// and release around it.
#include "display/X11Platform.h"

#include "display/Guardian.h"
#include "display/RandrScreen.h"

namespace display {

namespace {

// One guardian for the whole process, whichever platform object is in use: it stands for the
// screen, not for the object.
GuardianLink& guardian() {
    static GuardianLink link;
    return link;
}

} // namespace

ScreenCaps X11Platform::screenCaps() {
    RandrScreen screen{displayName_};
    const auto reading = screen.read();
    if (!reading) {
        desktop_.reset();
        return {};
    }
    desktop_ = reading->mode;
    return {reading->mode.modeWidth, reading->mode.modeHeight, reading->depth, reading->refresh};
}

std::optional<OutputPlace> X11Platform::gameOutput() {
    RandrScreen screen{displayName_};
    const auto reading = screen.read();
    if (!reading)
        return std::nullopt;
    const RecordedMode& m = reading->mode;
    return OutputPlace{reading->outputName, m.x, m.y, m.modeWidth, m.modeHeight};
}

std::int32_t X11Platform::changeDisplaySettings(DevModeBytes& devMode, std::uint32_t) {
    if (!switchingAllowed_)
        return DISP_CHANGE_FAILED;
    const DevMode wanted = DevMode::fromBytes(devMode);
    if ((wanted.dmFields & (DM_PELSWIDTH | DM_PELSHEIGHT)) != (DM_PELSWIDTH | DM_PELSHEIGHT))
        return DISP_CHANGE_BADMODE;
    RandrScreen screen{displayName_};
    if (!screen.isOpen())
        return DISP_CHANGE_FAILED;
    const auto width = static_cast<std::int32_t>(wanted.dmPelsWidth);
    const auto height = static_cast<std::int32_t>(wanted.dmPelsHeight);

    if (desktop_ && width == desktop_->modeWidth && height == desktop_->modeHeight) {
        const std::int32_t result = screen.restore(*desktop_);
        if (result == DISP_CHANGE_SUCCESSFUL)
            guardian().release();
        return result;
    }

    ModeWish wish{width, height, std::nullopt, std::nullopt};
    if (wanted.dmFields & DM_DISPLAYFREQUENCY)
        wish.refreshHz = static_cast<std::int32_t>(wanted.dmDisplayFrequency);
    bool startedHere = false;
    // The guardian starts before the change, so that no moment exists in which the screen is
    // switched and nobody holds the way back. A guardian that cannot start does not stop the game.
    const std::int32_t result = screen.switchTo(wish, [&] {
        if (desktop_ && !guardian().isRunning())
            startedHere = guardian().start(screen.displayName(), *desktop_);
    });
    if (result != DISP_CHANGE_SUCCESSFUL && startedHere)
        guardian().release();
    return result;
}

} // namespace display
