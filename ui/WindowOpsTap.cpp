// The tap's one place, made on first use so that a tap set before main finds it.
#include "ui/WindowOpsTap.h"

namespace ui {

namespace {
WindowOpsTap& installed() {
    static WindowOpsTap tap;
    return tap;
}
} // namespace

void setWindowOpsTap(WindowOpsTap tap) {
    installed() = std::move(tap);
}

std::unique_ptr<game::WindowOps> tapWindowOps(game::WindowOps& window) {
    return installed() ? installed()(window) : nullptr;
}

} // namespace ui
