#include "ui/FontConfigLoad.h"

#ifdef GLIM_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace ui {

FontConfigLoad::FontConfigLoad() {
#ifdef GLIM_HAVE_FONTCONFIG
    // FcInit is safe from any thread; a second call, Qt's, returns the configuration read here.
    thread_ = std::thread([] { FcInit(); });
#endif
}

FontConfigLoad::~FontConfigLoad() {
    wait();
}

void FontConfigLoad::wait() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace ui
