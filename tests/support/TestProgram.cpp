// The steps a test program adds, kept in the order of their static objects, and their run.
#include "tests/support/TestProgram.h"

#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace test_support {

namespace {

// Function-local so that the static objects of any translation unit can add to them first.
std::vector<ProgramStep>& steps() {
    static std::vector<ProgramStep> all;
    return all;
}

ApplicationMaker& application() {
    static ApplicationMaker make;
    return make;
}

} // namespace

bool addProgramStep(ProgramStep step) {
    steps().push_back(std::move(step));
    return true;
}

bool chooseApplication(ApplicationMaker make) {
    application() = std::move(make);
    return true;
}

int runProgram(int& argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests))
        for (const ProgramStep& step : steps())
            if (step.beforeApplication && !step.beforeApplication()) {
                std::fprintf(stderr, "the test program could not prepare its cases\n");
                return 1;
            }
    int result = 0;
    {
        const std::shared_ptr<void> owner = application() ? application()(argc, argv) : nullptr;
        for (const ProgramStep& step : steps())
            if (step.withApplication)
                step.withApplication();
        result = RUN_ALL_TESTS();
        for (auto step = steps().rbegin(); step != steps().rend(); ++step)
            if (step->afterCases)
                step->afterCases();
    }
    for (auto step = steps().rbegin(); step != steps().rend(); ++step)
        if (step->atEnd)
            step->atEnd();
    return result;
}

} // namespace test_support
