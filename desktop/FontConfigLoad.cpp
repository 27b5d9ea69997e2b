#include "desktop/FontConfigLoad.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace desktop {

FontConfigLoad::FontConfigLoad() {
    // FcInit is safe from any thread; a second call, Qt's, returns the configuration read here.
    // Without a thread (a process at its limit) Qt reads it itself, a little later: nothing lost.
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

FontConfigLoad::~FontConfigLoad() {
    wait();
}

void FontConfigLoad::wait() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace desktop
