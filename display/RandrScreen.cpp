// XRandR 1.2 reading and switching of the game's output.
#include "display/RandrScreen.h"

#include "display/DisplayPlatform.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>
#include <optional>
#include <vector>

namespace display {

namespace {

// Xlib's default handler ends the process on any X error; while one of our requests is in flight a
// refused request must only turn into a failed switch. Everything runs on the one UI thread.
int xErrors = 0;
// Xlib ignores the handler's return value, so counting is all that happens here;
// ErrorTrap::failed() reads the count later.
int countError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

// Lives around a group of requests. Errors reach the client asynchronously, so each boundary is an
// XSync: it waits until the server has dealt with all requests sent so far. Traps must not
// overlap, since they share the one counter and a new trap sets it to zero.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* d) : display_(d) {
        // Errors of requests sent before the trap must still go to the handler that was in place
        // then, and must not count as ours.
        XSync(display_, False);
        xErrors = 0;
        previous_ = XSetErrorHandler(countError);
    }
    ~ErrorTrap() {
        // Requests still under way must be answered before the old handler returns, or their
        // errors would end the process after all.
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    // Costs a round trip. Without it a request that has no reply could still fail after the
    // question was asked.
    bool failed() {
        XSync(display_, False);
        return xErrors != 0;
    }

  private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

struct ResourcesFree {
    void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
struct OutputFree {
    void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); }
};
struct CrtcFree {
    void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); }
};
using Resources = std::unique_ptr<XRRScreenResources, ResourcesFree>;
using OutputInfo = std::unique_ptr<XRROutputInfo, OutputFree>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, CrtcFree>;

bool isSideways(Rotation r) {
    // Rotation is a bit mask that can carry reflection bits as well, so the quarter turns are
    // tested by mask and not by equality.
    return (r & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

ModeTimings timingsOf(const XRRModeInfo& m) {
    return ModeTimings{m.id,
                       static_cast<std::int32_t>(m.width),
                       static_cast<std::int32_t>(m.height),
                       m.dotClock,
                       m.hTotal,
                       m.vTotal,
                       (m.modeFlags & RR_DoubleScan) != 0,
                       (m.modeFlags & RR_Interlace) != 0};
}

// The result points into `res` and is valid only as long as the owning Resources lives.
const XRRModeInfo* findMode(const XRRScreenResources& res, RRMode id) {
    for (int i = 0; i < res.nmode; ++i)
        if (res.modes[i].id == id)
            return &res.modes[i];
    return nullptr;
}

// The game's output, its CRTC and what the CRTC shows, read in one go.
struct OutputReading {
    RROutput output = None;
    OutputInfo outputInfo;
    CrtcInfo crtcInfo;
};

std::optional<OutputReading> readGameOutput(Display* d, XRRScreenResources* res) {
    const Window root = DefaultRootWindow(d);
    // An output counts as lit only when it is connected, has a CRTC, and that CRTC runs a mode. A
    // connected monitor that is switched off fails one of the last two tests.
    auto lit = [&](RROutput id) -> std::optional<OutputReading> {
        OutputInfo info{XRRGetOutputInfo(d, res, id)};
        if (!info || info->connection != RR_Connected || info->crtc == None)
            return std::nullopt;
        CrtcInfo crtc{XRRGetCrtcInfo(d, res, info->crtc)};
        if (!crtc || crtc->mode == None)
            return std::nullopt;
        return OutputReading{id, std::move(info), std::move(crtc)};
    };
    if (const RROutput primary = XRRGetOutputPrimary(d, root); primary != None)
        if (auto found = lit(primary))
            return found;
    // Holds the first lit output as a fallback while the loop goes on looking for one at the
    // corner.
    std::optional<OutputReading> first;
    for (int i = 0; i < res->noutput; ++i) {
        auto found = lit(res->outputs[i]);
        if (!found)
            continue;
        if (found->crtcInfo->x == 0 && found->crtcInfo->y == 0)
            return found;
        if (!first)
            first = std::move(found);
    }
    return first;
}

} // namespace

// A change worked out but not yet made. findTarget() fills it from the current configuration,
// restore() from a recorded one, and apply() carries it out.
struct RandrScreen::Target {
    RRCrtc crtc = None;
    RRMode mode = None;
    std::int32_t x = 0;
    std::int32_t y = 0;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;
    Size shown; // the CRTC's size on the screen, rotation applied
    // The screen is made just large enough for every lit CRTC. When that is the recorded desktop's
    // size, its recorded physical size is announced; otherwise the dots per millimetre are kept.
    std::optional<Size> recordedScreen;
    Size recordedMm;
};

RandrScreen::RandrScreen(const std::string& displayName) {
    display_ = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display_)
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    const bool usable = XRRQueryExtension(display_, &eventBase, &errorBase) &&
                        XRRQueryVersion(display_, &major, &minor) &&
                        (major > 1 || (major == 1 && minor >= 2));
    if (!usable) {
        // A null display_ is the mark of a screen that cannot be used: isOpen() tests it, and the
        // other methods return early on it.
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

RandrScreen::~RandrScreen() {
    if (display_)
        XCloseDisplay(display_);
}

std::string RandrScreen::displayName() const {
    return display_ ? DisplayString(display_) : std::string{};
}

std::optional<ScreenReading> RandrScreen::read() {
    if (!display_)
        return std::nullopt;
    ErrorTrap trap{display_};
    Resources res{XRRGetScreenResourcesCurrent(display_, DefaultRootWindow(display_))};
    if (!res)
        return std::nullopt;
    auto game = readGameOutput(display_, res.get());
    if (!game || trap.failed())
        return std::nullopt;
    const XRRCrtcInfo& crtc = *game->crtcInfo;
    const XRRModeInfo* mode = findMode(*res, crtc.mode);
    if (!mode)
        return std::nullopt;

    const int screen = DefaultScreen(display_);
    ScreenReading reading;
    RecordedMode& m = reading.mode;
    reading.outputName.assign(game->outputInfo->name, static_cast<std::size_t>(game->outputInfo->nameLen));
    m.crtc = game->outputInfo->crtc;
    m.mode = crtc.mode;
    m.x = crtc.x;
    m.y = crtc.y;
    m.rotation = crtc.rotation;
    m.outputs.assign(crtc.outputs, crtc.outputs + crtc.noutput);
    // A CRTC reports its size with rotation applied: a 1920 x 1080 mode turned by 90 degrees is
    // recorded as 1080 x 1920. ModeWish counts the same way, so restore() can pass these numbers
    // on unswapped.
    m.modeWidth = static_cast<std::int32_t>(crtc.width);
    m.modeHeight = static_cast<std::int32_t>(crtc.height);
    m.screenWidth = DisplayWidth(display_, screen);
    m.screenHeight = DisplayHeight(display_, screen);
    m.screenMmWidth = DisplayWidthMM(display_, screen);
    m.screenMmHeight = DisplayHeightMM(display_, screen);
    reading.depth = DefaultDepth(display_, screen);
    reading.refresh = wholeHertz(refreshRate(timingsOf(*mode)));
    return reading;
}

std::int32_t RandrScreen::switchTo(const ModeWish& wish, const std::function<void()>& justBefore) {
    Target target;
    const std::int32_t found = findTarget(wish, target);
    if (found != DISP_CHANGE_SUCCESSFUL)
        return found;
    // Runs only when there is a mode to switch to, but apply() can still fail afterwards, so the
    // callback is no sign of success. The test is needed because calling an empty std::function
    // throws.
    if (justBefore)
        justBefore();
    return apply(target);
}

// Runs the same search as switchTo() and drops the result. True means a mode exists, not that the
// server would accept the change.
bool RandrScreen::offers(const ModeWish& wish) {
    Target target;
    return findTarget(wish, target) == DISP_CHANGE_SUCCESSFUL;
}

std::int32_t RandrScreen::findTarget(const ModeWish& wish, Target& target) {
    if (!display_)
        return DISP_CHANGE_FAILED;
    ErrorTrap trap{display_};
    Resources res{XRRGetScreenResourcesCurrent(display_, DefaultRootWindow(display_))};
    if (!res)
        return DISP_CHANGE_FAILED;
    auto game = readGameOutput(display_, res.get());
    if (!game || trap.failed())
        return DISP_CHANGE_FAILED;

    // Keeps the output's own order, because pickMode() settles ties by taking the first match.
    // Mode ids without an entry in the resources are left out.
    std::vector<ModeTimings> offered;
    for (int i = 0; i < game->outputInfo->nmode; ++i)
        if (const XRRModeInfo* m = findMode(*res, game->outputInfo->modes[i]))
            offered.push_back(timingsOf(*m));
    const XRRCrtcInfo& crtc = *game->crtcInfo;
    const bool sideways = isSideways(crtc.rotation);
    const auto chosen = pickMode(offered, wish, sideways);
    if (!chosen)
        return DISP_CHANGE_BADMODE;

    target.crtc = game->outputInfo->crtc;
    target.mode = chosen->id;
    target.x = crtc.x;
    target.y = crtc.y;
    target.rotation = crtc.rotation;
    target.outputs.assign(crtc.outputs, crtc.outputs + crtc.noutput);
    // Mode sizes are unrotated, while the screen has to hold what is shown: a 640 x 480 mode on an
    // output turned by 90 degrees takes up 480 x 640.
    target.shown = sideways ? Size{chosen->height, chosen->width} : Size{chosen->width, chosen->height};
    return DISP_CHANGE_SUCCESSFUL;
}

std::int32_t RandrScreen::restore(const RecordedMode& recorded) {
    if (!display_)
        return DISP_CHANGE_FAILED;
    Target target;
    target.crtc = recorded.crtc;
    target.mode = recorded.mode;
    target.x = recorded.x;
    target.y = recorded.y;
    target.rotation = static_cast<Rotation>(recorded.rotation);
    target.outputs.assign(recorded.outputs.begin(), recorded.outputs.end());
    target.shown = {recorded.modeWidth, recorded.modeHeight};
    target.recordedScreen = Size{recorded.screenWidth, recorded.screenHeight};
    target.recordedMm = {recorded.screenMmWidth, recorded.screenMmHeight};
    // Turning another output off makes xrandr move the remaining ones to the corner; the recorded
    // place would then leave a stretch of the screen that no monitor shows.
    {
        // The inner block ends this trap before apply() sets up its own.
        ErrorTrap trap{display_};
        Resources res{XRRGetScreenResourcesCurrent(display_, DefaultRootWindow(display_))};
        CrtcInfo now{res ? XRRGetCrtcInfo(display_, res.get(), recorded.crtc) : nullptr};
        // A CRTC that is dark or cannot be read keeps the recorded position.
        if (now && now->mode != None && !trap.failed()) {
            target.x = now->x;
            target.y = now->y;
        }
    }
    if (apply(target) == DISP_CHANGE_SUCCESSFUL)
        return DISP_CHANGE_SUCCESSFUL;
    // The recorded mode or CRTC is gone (a monitor was swapped meanwhile): the nearest thing is a
    // mode of the same size and rate on whatever output shows the game now.
    Resources res{XRRGetScreenResourcesCurrent(display_, DefaultRootWindow(display_))};
    // Stays empty when the server no longer lists the recorded mode; the wish then goes by size
    // alone.
    std::optional<std::int32_t> hz;
    if (res)
        if (const XRRModeInfo* m = findMode(*res, recorded.mode))
            hz = wholeHertz(refreshRate(timingsOf(*m)));
    return switchTo(ModeWish{recorded.modeWidth, recorded.modeHeight, recorded.mode, hz});
}

// Order matters: read the configuration under the grab, grow the screen if needed, set the CRTC,
// then shrink. Each early return comes before the first change, so it leaves the screen as it was.
std::int32_t RandrScreen::apply(const Target& target) {
    Display* d = display_;
    const Window root = DefaultRootWindow(d);
    const int screen = DefaultScreen(d);
    ErrorTrap trap{d};
    // Keeps other clients from changing the configuration between the reading below and the change
    // that relies on it.
    XGrabServer(d);
    // Declared after the trap and so destroyed before it: the trap's closing XSync then sends the
    // ungrab to the server instead of leaving it in Xlib's buffer.
    struct Ungrab {
        Display* d;
        ~Ungrab() { XUngrabServer(d); }
    } ungrab{d};

    Resources res{XRRGetScreenResourcesCurrent(d, root)};
    if (!res)
        return DISP_CHANGE_FAILED;
    std::vector<Rect> others;
    bool crtcKnown = false;
    for (int i = 0; i < res->ncrtc; ++i) {
        if (res->crtcs[i] == target.crtc) {
            crtcKnown = true;
            // The target's new rectangle goes to planScreen() separately; its old one must not
            // hold the screen large.
            continue;
        }
        CrtcInfo other{XRRGetCrtcInfo(d, res.get(), res->crtcs[i])};
        if (other && other->mode != None)
            others.push_back({other->x, other->y, static_cast<std::int32_t>(other->width),
                              static_cast<std::int32_t>(other->height)});
    }
    // Ids from a recording may have gone stale. Stopping here lets restore() move on to its
    // fallback with nothing changed.
    if (!crtcKnown || !findMode(*res, target.mode))
        return DISP_CHANGE_FAILED;

    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    if (!XRRGetScreenSizeRange(d, root, &minW, &minH, &maxW, &maxH))
        return DISP_CHANGE_FAILED;
    const Size current{DisplayWidth(d, screen), DisplayHeight(d, screen)};
    // Wanting 0 x 0 lets the lit CRTCs alone decide the size. With 640 x 480 at (0, 0) and another
    // monitor of 1920 x 1080 at (1920, 0), the screen has to be 3840 x 1080.
    const auto plan =
        planScreen(current, {0, 0}, {target.x, target.y, target.shown.width, target.shown.height}, others,
                   {minW, minH}, {maxW, maxH});
    if (!plan)
        return DISP_CHANGE_FAILED;

    // Keep the screen's dots per millimetre unless the recorded desktop's size is being put back.
    const Size currentMm{DisplayWidthMM(d, screen), DisplayHeightMM(d, screen)};
    auto mmFor = [&](Size px) {
        if (target.recordedScreen && px == *target.recordedScreen)
            return target.recordedMm;
        // Multiplies before dividing to keep precision in whole numbers: 640 px on a screen of
        // 1920 px and 508 mm gives 640 * 508 / 1920 = 169 mm. A zero size yields 0 instead of a
        // division by zero.
        return Size{current.width ? px.width * currentMm.width / current.width : 0,
                    current.height ? px.height * currentMm.height / current.height : 0};
    };

    // The server refuses a CRTC that reaches outside the screen, so growth has to come first.
    if (!(plan->before == current)) {
        const Size mm = mmFor(plan->before);
        XRRSetScreenSize(d, root, plan->before.width, plan->before.height, mm.width, mm.height);
    }
    // A copy, because XRRSetCrtcConfig takes a pointer to non-const and `target` is const.
    auto outputs = target.outputs;
    const Status status =
        XRRSetCrtcConfig(d, res.get(), target.crtc, CurrentTime, target.x, target.y, target.mode,
                         target.rotation, outputs.data(), static_cast<int>(outputs.size()));
    // On success shrink to the final size; on a refusal take back the growth made for it.
    const Size last = status == RRSetConfigSuccess ? plan->after : current;
    // Going from 1920 x 1080 to 640 x 480 on a single monitor, `before` equals the current size
    // and the shrink happens here. On the way back the growth was done above and nothing is left
    // to do.
    if (!(last == plan->before)) {
        const Size mm = status == RRSetConfigSuccess ? mmFor(last) : currentMm;
        XRRSetScreenSize(d, root, last.width, last.height, mm.width, mm.height);
    }
    // XRRSetScreenSize returns no status, so a refused resize shows up only through the trap.
    const bool failed = trap.failed();
    return status == RRSetConfigSuccess && !failed ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
}

} // namespace display
