// Reads the system's font configuration early, beside the application's own start.
#pragma once

#include <thread>

namespace desktop {

// The first control that measures text makes Qt read the font configuration (some sixty files
// and the font caches), a large part of the start to the first window (docs/performance.md,
// "What the start's choices saved"). Read on a thread of its own from before the application
// connects to the display, it is ready by the time the windows are built; Qt then finds it loaded.
// Without fontconfig this does nothing.
class FontConfigLoad {
  public:
    FontConfigLoad();
    ~FontConfigLoad();
    FontConfigLoad(const FontConfigLoad&) = delete;
    FontConfigLoad& operator=(const FontConfigLoad&) = delete;

    // Returns once the configuration is read. Call it before the first control is made.
    void wait();

  private:
    std::thread thread_;
};

} // namespace desktop
