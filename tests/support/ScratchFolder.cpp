// Scratch folders, their locks against writes and the small full disk.
#include "tests/support/ScratchFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support {

namespace {

// Gives each test case a fresh current folder and takes it down again. SetUp enters the folder
// and, on request, a 16 KiB tmpfs mounted inside it; lock records how each path was made
// unwritable, so that TearDown can reverse it by the same means. TearDown has to finish before the
// ScratchFolder member is destroyed, since that removes the tree.
bool setImmutable(const std::string& path, bool on) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Only the immutable bit changes; the flags just read are written back with it.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

std::string currentFolder() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

} // namespace

ScratchFolder::ScratchFolder() {
    // mkdtemp replaces the six X's in place, so the string holds the real name only after success;
    // on failure path_ stays empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "glim-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

std::optional<bool> makeUnwritable(const std::string& path) {
    if (::geteuid() == 0) {
        if (!setImmutable(path, true))
            return std::nullopt;
        return true;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    const mode_t readOnly = S_ISDIR(st.st_mode) ? 0555 : 0444;
    if (::chmod(path.c_str(), readOnly) != 0)
        return std::nullopt;
    // False is still success here: it says that permission bits were used.
    return false;
}

void makeWritableAgain(const std::string& path, bool byImmutableFlag) {
    if (byImmutableFlag)
        setImmutable(path, false);
    else
        ::chmod(path.c_str(), 0755);
}

void InScratchFolder::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    previous_ = currentFolder();
    ASSERT_EQ(::chdir(folder_.path().c_str()), 0);
    if (!smallDisk_)
        return;
    const std::string point = folder_.filePath("disk");
    ASSERT_EQ(::mkdir(point.c_str(), 0755), 0);
    if (::mount("tmpfs", point.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here (needs root with CAP_SYS_ADMIN)";
    // Recorded only once mounted, so a skipped case leaves TearDown nothing to unmount.
    mountPoint_ = point;
    ASSERT_EQ(::chdir(point.c_str()), 0);
}

void InScratchFolder::TearDown() {
    // Comes before any chdir, because a relative path given to lock resolves against the case's
    // current folder.
    releaseLocks();
    if (!mountPoint_.empty()) {
        (void)::chdir(folder_.path().c_str());
        ::umount2(mountPoint_.c_str(), MNT_DETACH);
    }
    if (!previous_.empty())
        (void)::chdir(previous_.c_str());
}

bool InScratchFolder::lock(const std::string& path) {
    const std::optional<bool> byFlag = makeUnwritable(path);
    if (!byFlag)
        return false;
    locked_.emplace_back(path, *byFlag);
    return true;
}

void InScratchFolder::releaseLocks() {
    // Newest first; a locked folder would keep its locked file from being unlocked otherwise.
    for (auto it = locked_.rbegin(); it != locked_.rend(); ++it)
        makeWritableAgain(it->first, it->second);
    locked_.clear();
}

void InScratchFolder::fillUp() {
    const int fd = ::open("filler", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(512, 'f');
    // Ends on a short or failed write; with 700 bytes free, one block leaves 188, which the
    // single-byte writes below can use up.
    while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {
    }
    while (::write(fd, "f", 1) == 1) {
    }
    ::close(fd);
}

} // namespace test_support
