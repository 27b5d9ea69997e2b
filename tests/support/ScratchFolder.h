// A folder of the test's own, removed with everything in it when it goes, and the fixture that
// runs each case inside a fresh one (the game finds "Glim.nrz" in its current folder): with what
// it locks against writes undone when the case ends, and, where a case asks, a tiny file system
// of its own that is full but for what the case plants first.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

class ScratchFolder {
  public:
    ScratchFolder();  // under the system's temporary folder, readable by its owner alone
    ~ScratchFolder(); // removes it with everything in it (a locked entry may stay behind)
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool isValid() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string filePath(const std::string& name) const { return path_ + '/' + name; }

  private:
    std::string path_;
};

// Makes a path unwritable in a way that holds for root too: the immutable flag when running as root
// (root ignores permission bits), the permission bits otherwise. Nothing when neither is possible
// here (without the capability, or on a file system that has no such flag); else whether the flag
// was used, which makeWritableAgain needs to know.
std::optional<bool> makeUnwritable(const std::string& path);
void makeWritableAgain(const std::string& path, bool byImmutableFlag);

class InScratchFolder : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The case's folder (the current one, unless the case runs on its small disk inside it).
    const std::string& path() const { return folder_.path(); }
    // makeUnwritable, undone when the case ends. False when it is not possible here.
    bool lock(const std::string& path);

    // Called in a fixture's constructor: the case runs in a tiny file system mounted inside its
    // folder. Mounting needs root with CAP_SYS_ADMIN; elsewhere the case is skipped.
    void onSmallDisk() { smallDisk_ = true; }
    // Takes every free byte left in the current folder, so the next write runs out of space.
    static void fillUp();

  private:
    void releaseLocks();

    ScratchFolder folder_;
    std::string previous_;
    bool smallDisk_ = false;
    std::string mountPoint_;
    std::vector<std::pair<std::string, bool>> locked_; // path, by the immutable flag
};

} // namespace test_support
