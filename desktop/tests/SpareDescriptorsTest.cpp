// The reserve of descriptors at the process's limit of open files: given back while released, so
// that what needs a descriptor then gets one, and taken again afterwards.
#include "desktop/SpareDescriptors.h"

#include <gtest/gtest.h>

#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace desktop {
namespace {

int openNull() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// The process's limit of open files set so that it has no descriptor number free, or a few, for
// one case.
class AtTheLimitOfOpenFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before_), 0);
        leaveFree(0);
    }
    void TearDown() override { ::setrlimit(RLIMIT_NOFILE, &before_); }

    // The limit just past the `free`-th number not open now: exactly that many can be opened.
    void leaveFree(int free) {
        int number = 0;
        for (int found = 0;; ++number) {
            const bool open = ::fcntl(number, F_GETFD) != -1;
            if (!open && found++ == free)
                break;
        }
        const rlimit at{rlim_t(number), before_.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &at), 0);
    }

  private:
    rlimit before_{};
};

TEST_F(AtTheLimitOfOpenFiles, TheReserveIsGivenBackWhileReleasedAndTakenAgainAfter) {
    leaveFree(2); // room for the reserve, and no more
    SpareDescriptors spare(2);
    ASSERT_EQ(spare.held(), 2);
    EXPECT_LT(openNull(), 0) << "a descriptor was free beside the reserve";
    std::vector<int> taken;
    {
        const SpareDescriptors::Released released(spare);
        EXPECT_EQ(spare.held(), 0);
        for (int i = 0; i < 2; ++i)
            taken.push_back(openNull());
        EXPECT_GE(taken[0], 0);
        EXPECT_GE(taken[1], 0);
        for (const int fd : taken)
            ::close(fd);
    }
    EXPECT_EQ(spare.held(), 2) << "the reserve was not taken again";
    EXPECT_LT(openNull(), 0);
}

TEST_F(AtTheLimitOfOpenFiles, AReserveThatFindsNoRoomHoldsWhatItCanAndTakesTheRestLater) {
    leaveFree(1);
    SpareDescriptors spare(2);
    EXPECT_EQ(spare.held(), 1);
    leaveFree(1); // one more beside the one it holds

    { const SpareDescriptors::Released released(spare); }
    EXPECT_EQ(spare.held(), 2);
}

} // namespace
} // namespace desktop
