// What a test program runs around its cases beyond the headless defaults that main() sets: the
// application object its cases need, and servers started before that object. Each is added by a
// static object in the program's own sources (or an entry of this library), and main() runs them
// in the order they were added.
#pragma once

#include <functional>
#include <memory>

namespace test_support {

struct ProgramStep {
    // Before the application object is made, and not when the cases are only listed (listing
    // starts no server). False ends the program with a failure before any case runs.
    std::function<bool()> beforeApplication;
    // With the application object made, before the first case.
    std::function<void()> withApplication;
    // After the last case, while the application object still exists.
    std::function<void()> afterCases;
    // Once the application object is gone (servers it was connected to go last).
    std::function<void()> atEnd;
};

// Returns true, so that a program can write `const bool added = addProgramStep({...});`.
bool addProgramStep(ProgramStep step);

// The application object main() makes for the cases; an entry of this library chooses it
// (glim_add_test's APPLICATION). Its owner is type-erased so that a program without Qt links none.
using ApplicationMaker = std::function<std::shared_ptr<void>(int& argc, char** argv)>;
bool chooseApplication(ApplicationMaker make);

// Run by main() only.
int runProgram(int& argc, char** argv);

} // namespace test_support
