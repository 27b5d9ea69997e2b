// Preloaded into the real game (LD_PRELOAD) by the tests of a process at its limits, set by its
// environment before main() runs:
//   GLIM_TEST_REFUSED_THREAD=LIBRARY:N  the N-th thread started through the library whose file
//     name holds LIBRARY ("libstdc++" for std::thread, "libQt6Core" for QThread) is refused with
//     EAGAIN, as a process at its limit of memory or threads is refused one;
//   GLIM_TEST_ADDRESS_SPACE_KB=K  the process's address space is limited to K KiB, as by
//     `ulimit -v K` before it started.
// Both settings are taken out of the environment, so the programs the game starts run as usual.
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/resource.h>

namespace {

// Plain data only: this runs before any constructor of the library's own objects would.
char refusedLibrary[64];
int refusedNumber = 0;
std::atomic<int> started{0};

__attribute__((constructor)) void readSettings() {
    if (const char* refused = std::getenv("GLIM_TEST_REFUSED_THREAD")) {
        const char* colon = std::strrchr(refused, ':');
        const std::size_t length = colon ? std::size_t(colon - refused) : 0;
        if (colon && length < sizeof refusedLibrary) {
            std::memcpy(refusedLibrary, refused, length);
            refusedNumber = std::atoi(colon + 1);
        }
    }
    if (const char* limit = std::getenv("GLIM_TEST_ADDRESS_SPACE_KB")) {
        const rlim_t bytes = rlim_t(std::strtoull(limit, nullptr, 10)) * 1024;
        const rlimit address{bytes, bytes};
        setrlimit(RLIMIT_AS, &address);
    }
    unsetenv("GLIM_TEST_REFUSED_THREAD");
    unsetenv("GLIM_TEST_ADDRESS_SPACE_KB");
    unsetenv("LD_PRELOAD");
}

bool calledFrom(const void* address, const char* library) {
    Dl_info info{};
    return dladdr(address, &info) != 0 && info.dli_fname && std::strstr(info.dli_fname, library);
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*),
                              void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (refusedNumber > 0 && calledFrom(__builtin_return_address(0), refusedLibrary) &&
        started.fetch_add(1) + 1 == refusedNumber)
        return EAGAIN;
    return real(thread, attributes, run, argument);
}
