// Reading the screen through the real xrandr client.
#include "tests/support/XrandrQuery.h"

#include "tests/support/WaitUntil.h"

#include "tests/support/Subprocess.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace test_support {

namespace {

inline constexpr const char* kXrandr = "/usr/bin/xrandr";
inline constexpr auto kXrandrTimeout = std::chrono::seconds(20);

} // namespace

// Works in one pass over the lines, collecting the outputs that carry a geometry, and then picks
// one of them as the state's main output.
std::optional<XrandrState> parseXrandr(const std::string& text) {
    struct Output {
        XrandrState state;
        bool primary = false;
        bool haveMode = false;
    };
    std::vector<Output> outputs;
    int screenWidth = 0, screenHeight = 0;
    bool haveScreen = false;
    // True while the lines being read belong to the output last pushed. Mode lines rely on it:
    // outputs.back() is only touched when it is set, so the vector is never empty there.
    bool inLitOutput = false;
    std::istringstream lines{text};
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Screen ", 0) == 0) {
            // Fields read with %*d are skipped and not counted, so a result of 2 means that both
            // current sizes were found.
            haveScreen = std::sscanf(line.c_str(), "Screen %*d: minimum %*d x %*d, current %d x %d",
                                     &screenWidth, &screenHeight) == 2;
            continue;
        }
        if (!line.empty() && line[0] != ' ') {
            // An output line: "DUMMY0 connected primary 1024x768+0+0 0mm x 0mm".
            inLitOutput = false;
            std::istringstream words{line};
            Output out;
            std::string connection, word;
            words >> out.state.output >> connection;
            // The flag was cleared above, so the mode lines under an output that is not connected
            // are passed over too.
            if (connection != "connected")
                continue;
            while (words >> word) {
                out.primary = out.primary || word == "primary";
                // The order of the || matters: once "1024x768+0+0" has filled all four fields,
                // sscanf must not run again, or the later word "0mm" would overwrite modeWidth
                // with 0. A connected output without a geometry never reaches 4 and is left out.
                inLitOutput =
                    inLitOutput || std::sscanf(word.c_str(), "%dx%d+%d+%d", &out.state.modeWidth,
                                               &out.state.modeHeight, &out.state.x, &out.state.y) == 4;
            }
            if (inLitOutput)
                outputs.push_back(out);
            continue;
        }
        if (!inLitOutput)
            continue;
        // A mode line: "   1024x768      60.00*+  70.07"; the starred rate is the one shown.
        std::istringstream words{line};
        std::string name, rate;
        words >> name;
        while (words >> rate) {
            if (rate.find('*') != std::string::npos) {
                outputs.back().state.modeName = name;
                // stod stops at the first character that is no part of a number, so "60.00*+"
                // gives 60.
                outputs.back().state.refresh = std::stod(rate);
                outputs.back().haveMode = true;
            }
        }
    }
    if (!haveScreen)
        return std::nullopt;
    const Output* chosen = nullptr;
    // The first output with a starred mode is taken, and only a primary one replaces it. With
    // DUMMY0 plain and DUMMY1 primary the choice is DUMMY1; with no primary it stays DUMMY0.
    for (const auto& out : outputs)
        if (out.haveMode && (!chosen || (out.primary && !chosen->primary)))
            chosen = &out;
    if (!chosen)
        return std::nullopt;
    XrandrState state = chosen->state;
    // Includes the chosen output itself, and outputs for which no starred rate was found.
    for (const auto& out : outputs)
        state.lit.push_back({out.state.output, out.state.x, out.state.y, out.state.modeWidth,
                             out.state.modeHeight, out.primary});
    state.screenWidth = screenWidth;
    state.screenHeight = screenHeight;
    return state;
}

std::optional<XrandrState> queryXrandr(const std::string& displayName) {
    return parseXrandr(runAndCapture({kXrandr, "--current"}, {{"DISPLAY", displayName}}, kXrandrTimeout));
}

bool runXrandr(const std::string& displayName, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{kXrandr};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Subprocess child{argv, {{"DISPLAY", displayName}}};
    if (!child.isStarted())
        return false;
    child.closeInput();
    // The text is thrown away, but it has to be read so that a long answer cannot fill the pipe
    // and keep xrandr from ending.
    child.readAll(kXrandrTimeout);
    const auto status = child.wait(kXrandrTimeout);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

bool lightSecondOutputAsPrimaryOnTheRight(const std::string& displayName) {
    // The order is needed: a mode must be added to the output before it can be selected, and the
    // probing query comes after the output is lit. The first failure stops the chain.
    return runXrandr(displayName, {"--addmode", "DUMMY1", "1024x768"}) &&
           runXrandr(displayName, {"--addmode", "DUMMY1", "640x480"}) &&
           runXrandr(displayName,
                     {"--output", "DUMMY1", "--mode", "1024x768", "--right-of", "DUMMY0", "--primary"}) &&
           runXrandr(displayName, {"--query"});
}

std::optional<XrandrState> waitForScreen(const std::string& displayName, int width, int height,
                                         std::chrono::milliseconds within, std::chrono::milliseconds step) {
    std::optional<XrandrState> last;
    // The result of the wait is dropped, so a reading that comes back may still show the old size;
    // callers check it with shows().
    waitUntil(
        [&] {
            last = queryXrandr(displayName);
            return shows(last, width, height);
        },
        within, "the screen's mode", step);
    return last;
}

bool shows(const std::optional<XrandrState>& s, int width, int height) {
    // With two 1024x768 outputs side by side the screen is 2048x768, so this is false for 1024x768
    // although the mode matches.
    return s && s->screenWidth == width && s->screenHeight == height && s->modeWidth == width &&
           s->modeHeight == height;
}

std::string describe(const std::optional<XrandrState>& s) {
    if (!s)
        return "xrandr gave no reading";
    std::ostringstream out;
    out << "screen " << s->screenWidth << "x" << s->screenHeight << ", " << s->output << " shows "
        << s->modeName << " (" << s->modeWidth << "x" << s->modeHeight << " at " << s->refresh << ")";
    return out.str();
}

std::vector<int> guardiansOf(const std::string& displayName) {
    std::vector<int> found;
    DIR* proc = opendir("/proc");
    if (!proc)
        return found;
    while (dirent* entry = readdir(proc)) {
        // Names that are not numbers, such as "self", give 0 and are skipped.
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        std::ifstream in{"/proc/" + std::string{entry->d_name} + "/cmdline", std::ios::binary};
        std::vector<std::string> args;
        // The kernel separates the arguments with NUL bytes. A process that ended since the
        // listing leaves no arguments and fails the size check below.
        for (std::string arg; std::getline(in, arg, '\0');)
            args.push_back(arg);
        // The program's own path in args[0] is not compared. The display must match as text, so
        // ":57.0" does not find a guardian started for ":57".
        if (args.size() >= 3 && args[1] == "--glim-display-guardian" && args[2] == displayName)
            found.push_back(pid);
    }
    closedir(proc);
    return found;
}

} // namespace test_support
