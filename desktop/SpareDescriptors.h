// A few open file descriptors kept in reserve for a window the game must show while the process
// has used up its descriptors.
#pragma once

#include <vector>

namespace desktop {

// Qt paints a new X11 window through a shared-memory segment that the X server hands over as a
// file descriptor, and waits for good for one it cannot take: at the limit of open files a new
// window (the box that says a save failed) stays an empty frame that nothing closes. The reserve
// holds descriptors of /dev/null; releasing it before such a window gives the window its
// descriptors, and taking it again afterwards keeps them for the next time.
class SpareDescriptors {
  public:
    // Takes `count` descriptors, or as many as the process can have now.
    explicit SpareDescriptors(int count);
    ~SpareDescriptors();
    SpareDescriptors(const SpareDescriptors&) = delete;
    SpareDescriptors& operator=(const SpareDescriptors&) = delete;

    int held() const { return static_cast<int>(held_.size()); }

    // Gives the reserve back to the process for as long as it lives, and takes it again after.
    class Released {
      public:
        explicit Released(SpareDescriptors& spare);
        ~Released();
        Released(const Released&) = delete;
        Released& operator=(const Released&) = delete;

      private:
        SpareDescriptors& spare_;
    };

  private:
    void take();
    void release();

    int count_;
    std::vector<int> held_;
};

} // namespace desktop
