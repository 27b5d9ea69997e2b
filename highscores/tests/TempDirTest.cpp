// Locking files and directories against writes for the read-only cases.
#include "TempDirTest.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace highscores::testing {

namespace {

// Locks paths against writes and gives a case a file system small enough to fill. makeUnwritable
// picks the immutable flag or the mode bits, and locked_ keeps that choice so releaseLocks can
// undo each lock the same way. FullDiskTest mounts a 16 KiB tmpfs inside the temporary directory
// and must leave and unmount it before the base class tears down.
bool setImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Setting replaces the whole flag word, so the flags just read are written back with only
        // this bit changed.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

std::optional<bool> makeUnwritable(const QString& path) {
    if (::geteuid() == 0) {
        if (!setImmutable(path, true))
            return std::nullopt;
        return true;
    }
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    const mode_t readOnly = S_ISDIR(st.st_mode) ? 0555 : 0444;
    if (::chmod(QFile::encodeName(path).constData(), readOnly) != 0)
        return std::nullopt;
    return false;
}

void makeWritableAgain(const QString& path, bool byImmutableFlag) {
    if (byImmutableFlag)
        setImmutable(path, false);
    else
        ::chmod(QFile::encodeName(path).constData(), 0755);
}

bool TempDirTest::lock(const QString& path) {
    const std::optional<bool> byFlag = makeUnwritable(path);
    // Tests for presence, not for the value: a held false means the mode bits were used, which
    // still counts as a lock.
    if (!byFlag)
        return false;
    locked_.emplace_back(path, *byFlag);
    return true;
}

void TempDirTest::releaseLocks() {
    // Newest first; a locked directory would keep its locked file from being unlocked otherwise.
    for (auto it = locked_.rbegin(); it != locked_.rend(); ++it)
        makeWritableAgain(it->first, it->second);
    locked_.clear();
}

void FullDiskTest::SetUp() {
    TempDirTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function only, so it has to be checked
    // here.
    if (HasFatalFailure())
        return;
    const QString point = QDir(path()).filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkdir(point));
    if (::mount("tmpfs", QFile::encodeName(point).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") !=
        0)
        GTEST_SKIP() << "cannot mount a small file system here (needs root with CAP_SYS_ADMIN)";
    // Set only after the mount succeeded, so TearDown unmounts nothing after a skip, and before
    // the next assertion, so a failure there still unmounts.
    mountPoint_ = point;
    ASSERT_TRUE(QDir::setCurrent(point));
}

void FullDiskTest::TearDown() {
    QDir::setCurrent(path());
    if (!mountPoint_.isEmpty())
        ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
    TempDirTest::TearDown();
}

void FullDiskTest::fillUp() {
    QFile filler(QStringLiteral("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(512, 'f');
    while (filler.write(block) == block.size()) {
    }
    // The last block may have been written in part or not at all; single bytes take up what is
    // left.
    const QByteArray byte(1, 'f');
    while (filler.write(byte) == 1) {
    }
}

} // namespace highscores::testing
