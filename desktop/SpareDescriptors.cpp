// The reserve of descriptors: /dev/null opened for reading, as often as it is to be held.
#include "desktop/SpareDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace desktop {

SpareDescriptors::SpareDescriptors(int count) : count_(count) {
    take();
}

SpareDescriptors::~SpareDescriptors() {
    release();
}

void SpareDescriptors::take() {
    while (held() < count_) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return; // as many as there are; the next take tries again
        held_.push_back(fd);
    }
}

void SpareDescriptors::release() {
    for (const int fd : held_)
        ::close(fd);
    held_.clear();
}

SpareDescriptors::Released::Released(SpareDescriptors& spare) : spare_(spare) {
    spare_.release();
}

SpareDescriptors::Released::~Released() {
    spare_.take();
}

} // namespace desktop
