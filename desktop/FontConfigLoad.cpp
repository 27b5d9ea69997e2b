#include "desktop/FontConfigLoad.h"

#include <fontconfig/fontconfig.h>

namespace desktop {

FontConfigLoad::FontConfigLoad() {
    // FcInit is safe from any thread; a second call, Qt's, returns the configuration read here.
    thread_ = std::thread([] { FcInit(); });
}

FontConfigLoad::~FontConfigLoad() {
    wait();
}

void FontConfigLoad::wait() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace desktop
