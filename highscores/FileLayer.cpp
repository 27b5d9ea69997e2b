// The numbered files behind "Glim.nrz": reads a bounded start of a regular file into memory; saves
// through a fixed temporary file and a rename, or in place where the directory takes no new file.
#include "highscores/FileLayer.h"

#include "highscores/Windows1250.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace highscores {

namespace {

bool isValidNumber(std::int16_t number) {
    return number >= FileLayer::kFirstNumber && number <= FileLayer::kLastNumber;
}

QByteArray nativeName(const QString& path) {
    return QFile::encodeName(path);
}

// A descriptor closed when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Closes now and tells whether the close succeeded (a network file system may report a
    // failed write only here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

qint64 plainWrite(int fd, const char* data, qint64 size) {
    return ::write(fd, data, static_cast<size_t>(size));
}

// All the bytes, through the layer's write function; false with errno set when it gives out.
bool writeAll(const FileLayer::WriteFunction& write, int fd, const QByteArray& bytes) {
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = write(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// The file a save replaces: a link that leads to a regular file is followed, so a table kept
// elsewhere through a link stays there. Anything else (a dangling link, a link to a device) is
// replaced by the name itself.
QString saveTarget(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() && info.isFile()) {
        const QString resolved = info.canonicalFilePath();
        if (!resolved.isEmpty())
            return resolved;
    }
    return path;
}

QString temporaryName(const QString& target) {
    return target + QStringLiteral(".tmp");
}

// Makes the rename itself last: best effort, since a directory that cannot be opened still
// renamed the file.
void syncDirectoryOf(const QString& path) {
    Descriptor dir(
        ::open(nativeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.isOpen())
        ::fsync(dir.get());
}

} // namespace

struct FileLayer::OpenFile {
    std::optional<LineCursor> reader;
    // Writing: the descriptor of the temporary file, or of the target itself when written in place.
    Descriptor fd;
    QString target;
    QString temporary; // empty when the target is written in place
    QByteArray bytes;  // the lines written so far; they reach the disk at close()
    bool writing = false;
};

FileLayer::FileLayer(WriteFunction write) : write_(std::move(write)) {
    if (!write_)
        write_ = plainWrite;
}

FileLayer::~FileLayer() = default;

FileLayer& FileLayer::global() {
    static FileLayer layer;
    return layer;
}

std::int16_t FileLayer::nextFreeNumber() const {
    for (std::int16_t n = kFirstNumber; n <= kLastNumber; ++n) {
        if (!open_.contains(n))
            return n;
    }
    return 0;
}

bool FileLayer::isOpen(std::int16_t number) const {
    return open_.contains(number);
}

FileStatus FileLayer::fail(const QString& path, int error) {
    lastError_ = QStringLiteral("%1: %2").arg(QFileInfo(path).absoluteFilePath(),
                                              QString::fromStdString(std::system_category().message(error)));
    return FileStatus::Failed;
}

FileStatus FileLayer::openForReading(std::int16_t number, const QString& path) {
    if (!isValidNumber(number) || isOpen(number))
        return FileStatus::Failed;
    const QByteArray name = nativeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        // A dangling link is a file that exists but cannot be read, not a missing one.
        struct stat link {};
        return errno == ENOENT && ::lstat(name.constData(), &link) != 0 ? FileStatus::NotFound
                                                                        : FileStatus::Failed;
    }
    // A FIFO would hold the game in open() until some writer came, a device such as /dev/zero
    // never ends, and merely opening some devices does something: only a regular file is opened.
    if (!S_ISREG(st.st_mode))
        return FileStatus::Failed;
    // Without blocking, and checked again on what was opened: the name may have changed meanwhile.
    Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return FileStatus::Failed;

    QByteArray bytes(kReadMaxBytes, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + size, static_cast<size_t>(bytes.size() - size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileStatus::Failed;
        if (n == 0)
            break;
        size += n;
    }
    bytes.truncate(size);
    bytes.squeeze();
    auto entry = std::make_unique<OpenFile>();
    entry->reader.emplace(std::move(bytes));
    open_[number] = std::move(entry);
    return FileStatus::Ok;
}

FileStatus FileLayer::openForWriting(std::int16_t number, const QString& path) {
    lastError_.clear();
    if (!isValidNumber(number) || isOpen(number)) {
        //: shown below "The high scores could not be saved."; %1 is the file
        lastError_ = QCoreApplication::translate("HighScores", "%1: no free file number")
                         .arg(QFileInfo(path).absoluteFilePath());
        return FileStatus::Failed;
    }
    auto entry = std::make_unique<OpenFile>();
    entry->writing = true;
    entry->target = saveTarget(path);
    const QByteArray target = nativeName(entry->target);
    struct stat st {};
    if (::stat(target.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return fail(entry->target, EISDIR);

    // One fixed name: the leftover of a save that was killed goes first, so they never pile up.
    // A new file each time (O_EXCL), so a link planted under that name is never written through.
    const QString temporary = temporaryName(entry->target);
    const QByteArray temporaryBytes = nativeName(temporary);
    ::unlink(temporaryBytes.constData());
    entry->fd.reset(
        ::open(temporaryBytes.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (entry->fd.isOpen()) {
        entry->temporary = temporary;
        // The table keeps the permissions it had.
        if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::fchmod(entry->fd.get(), st.st_mode & 07777);
        open_[number] = std::move(entry);
        return FileStatus::Ok;
    }

    // No temporary file here (a directory that takes no new file, or no free inode): the target is
    // written in place if it is a regular file that can be written. Without blocking, so a FIFO
    // under the name cannot hold the game; never created and never truncated here.
    const int noTemporary = errno;
    entry->fd.reset(::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!entry->fd.isOpen())
        return fail(entry->target, noTemporary);
    if (::fstat(entry->fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(entry->target, noTemporary);
    open_[number] = std::move(entry);
    return FileStatus::Ok;
}

FileStatus FileLayer::readLine(std::int16_t number, QString& buffer) {
    const auto it = open_.find(number);
    if (it == open_.end() || !it->second->reader)
        return FileStatus::Failed;
    const std::optional<QByteArray> line = it->second->reader->next();
    if (!line)
        return FileStatus::PastEnd;
    buffer = fromWindows1250(*line);
    return FileStatus::Ok;
}

FileStatus FileLayer::writeLine(std::int16_t number, QStringView text) {
    const auto it = open_.find(number);
    if (it == open_.end() || !it->second->writing)
        return FileStatus::Failed;
    it->second->bytes += lineBytes(text);
    return FileStatus::Ok;
}

FileStatus FileLayer::close(std::int16_t number) {
    const auto it = open_.find(number);
    if (it == open_.end())
        return FileStatus::Failed;
    const std::unique_ptr<OpenFile> file = std::move(it->second);
    open_.erase(it);
    if (!file->writing)
        return FileStatus::Ok;
    const int fd = file->fd.get();
    const QByteArray& bytes = file->bytes;

    if (!file->temporary.isEmpty()) {
        // The new table is whole on the disk before it takes the old one's place.
        const QByteArray temporary = nativeName(file->temporary);
        if (!writeAll(write_, fd, bytes) || ::fsync(fd) != 0 || !file->fd.close() ||
            ::rename(temporary.constData(), nativeName(file->target).constData()) != 0) {
            const int error = errno;
            file->fd.reset();
            ::unlink(temporary.constData());
            return fail(file->target, error);
        }
        syncDirectoryOf(file->target);
        return FileStatus::Ok;
    }

    // In place. Room for a longer table is taken before a byte changes, so a full disk leaves the
    // old table as it was; then the new bytes go over the old ones, and only then is the file cut.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(file->target, errno);
    if (bytes.size() > st.st_size &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, st.st_size, bytes.size() - st.st_size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return fail(file->target, errno);
    if (!writeAll(write_, fd, bytes) || ::ftruncate(fd, bytes.size()) != 0 || ::fsync(fd) != 0 ||
        !file->fd.close())
        return fail(file->target, errno);
    return FileStatus::Ok;
}

} // namespace highscores
