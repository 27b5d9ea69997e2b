// The numbered files behind "Glim.nrz": reads a bounded start of a regular file into memory; saves
// under the table's lock through a temporary file of the save's own and a rename, or in place where
// the directory takes no new file.
#include "highscores/FileLayer.h"

#include "highscores/Descriptor.h"
#include "highscores/SavePlace.h"
#include "highscores/TableLock.h"
#include "highscores/Windows1250.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <random>
#include <system_error>

#include <dirent.h>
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

// The first kReadMaxBytes of an open file; false with errno set when a read fails.
bool readStart(int fd, QByteArray& bytes) {
    bytes.resize(kReadMaxBytes);
    qsizetype size = 0;
    while (size < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + size, static_cast<size_t>(bytes.size() - size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        size += n;
    }
    bytes.truncate(size);
    bytes.squeeze();
    return true;
}

// Temporary files are named "<table>.<eight letters or digits>.tmp": a name of each save's own,
// so two saves never meet in one file and nobody else's leftover stands in the way.
inline constexpr int kTemporaryLetters = 8;
inline constexpr char kTemporarySuffix[] = ".tmp";

QByteArray temporaryName(const QByteArray& table) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, int(sizeof kLetters) - 2);
    QByteArray name = table + '.';
    for (int i = 0; i < kTemporaryLetters; ++i)
        name += kLetters[pick(random)];
    return name + kTemporarySuffix;
}

bool isTemporaryName(const QByteArray& table, const char* name) {
    const QByteArrayView view(name);
    const qsizetype length = table.size() + 1 + kTemporaryLetters + qsizetype(sizeof kTemporarySuffix) - 1;
    if (view.size() != length || !view.startsWith(table) || view[table.size()] != '.' ||
        !view.endsWith(kTemporarySuffix))
        return false;
    for (char c : view.sliced(table.size() + 1, kTemporaryLetters)) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// A new file under a fresh temporary name; never an existing one, never through a link.
Descriptor createTemporary(int directory, const QByteArray& table, QByteArray& name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = temporaryName(table);
        Descriptor fd(::openat(directory, name.constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.isOpen() || errno != EEXIST)
            return fd;
    }
    return Descriptor();
}

// Removes what this user's killed saves left beside the table. Only under the lock: then no save of
// any game is under way here, so every such file is a leftover.
void clearLeftovers(int directory, const QByteArray& table) {
    DIR* listing = ::fdopendir(::dup(directory));
    if (!listing)
        return;
    ::rewinddir(listing); // the duplicate shares its position with the descriptor
    while (const dirent* entry = ::readdir(listing)) {
        struct stat st {};
        if (isTemporaryName(table, entry->d_name) &&
            ::fstatat(directory, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(directory, entry->d_name, 0);
    }
    ::closedir(listing);
}

QString reason(int error) {
    return QString::fromStdString(std::system_category().message(error));
}

} // namespace

struct FileLayer::OpenFile {
    std::optional<LineCursor> reader;
    // Writing: the descriptor of the temporary file, or of the target itself when written in place.
    Descriptor fd;
    SavePlace place;               // the directory (holding the lock) and the name to replace
    QByteArray temporary;          // empty when the target is written in place
    std::optional<QByteArray> old; // what the target held when the lock was taken
    QByteArray bytes;              // the lines written so far; they reach the disk at close()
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
    return failBecause(path, reason(error));
}

FileStatus FileLayer::failBecause(const QString& path, const QString& why) {
    lastError_ = QStringLiteral("%1: %2").arg(path, why);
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
    if (!fd.isOpen())
        return FileStatus::Unreadable;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return FileStatus::Failed;
    QByteArray bytes;
    if (!readStart(fd.get(), bytes))
        return FileStatus::Unreadable;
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
                         .arg(QFileInfo(path).isAbsolute()
                                  ? path
                                  : QDir::cleanPath(shownWorkingDirectory() + QLatin1Char('/') + path));
        return FileStatus::Failed;
    }
    std::variant<SavePlace, NoSavePlace> found = findSavePlace(nativeName(path));
    if (const NoSavePlace* none = std::get_if<NoSavePlace>(&found))
        return none->error ? fail(none->shownPath, none->error) : failBecause(none->shownPath, none->why);
    auto entry = std::make_unique<OpenFile>();
    entry->writing = true;
    entry->place = std::move(std::get<SavePlace>(found));
    const int directory = entry->place.directory.get();
    const QByteArray& name = entry->place.name;
    const QString& shown = entry->place.shownPath;

    const LockResult lock = lockDirectory(directory);
    if (lock == LockResult::Busy)
        return failBecause(shown, QCoreApplication::translate(
                                      "HighScores", "another game kept the table busy; it is not saved"));

    // What is there now. Only a regular file is opened (see openForReading); one that cannot be read
    // is some other user's or a broken one, and is never written over.
    struct stat st {};
    const bool exists = ::fstatat(directory, name.constData(), &st, 0) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return fail(shown, EISDIR);
    const bool regular = exists && S_ISREG(st.st_mode) &&
                         ::fstatat(directory, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                         S_ISREG(st.st_mode);
    if (regular) {
        Descriptor old(::openat(directory, name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        QByteArray bytes;
        if (!old.isOpen() || !readStart(old.get(), bytes))
            return failBecause(shown, QCoreApplication::translate(
                                          "HighScores", "%1; a table that cannot be read is not written over")
                                          .arg(reason(errno)));
        entry->old = std::move(bytes);
    }
    if (lock == LockResult::Held)
        clearLeftovers(directory, name);

    entry->fd = createTemporary(directory, name, entry->temporary);
    if (entry->fd.isOpen()) {
        // The table keeps the permissions it had.
        if (regular)
            ::fchmod(entry->fd.get(), st.st_mode & 07777);
        open_[number] = std::move(entry);
        return FileStatus::Ok;
    }
    entry->temporary.clear();

    // No temporary file here (a directory that takes no new file, or no free inode): the target is
    // written in place if it is a regular file that can be written. Without blocking, so a FIFO
    // under the name cannot hold the game; never created and never truncated here.
    const int noTemporary = errno;
    entry->fd.reset(::openat(directory, name.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!entry->fd.isOpen())
        return fail(shown, noTemporary);
    if (::fstat(entry->fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(shown, noTemporary);
    open_[number] = std::move(entry);
    return FileStatus::Ok;
}

std::optional<QByteArray> FileLayer::replacedBytes(std::int16_t number) const {
    const auto it = open_.find(number);
    if (it == open_.end() || !it->second->writing)
        return std::nullopt;
    return it->second->old;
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
    const int directory = file->place.directory.get();
    const QByteArray& bytes = file->bytes;
    const QString& shown = file->place.shownPath;

    if (!file->temporary.isEmpty()) {
        // The new table is whole on the disk before it takes the old one's place.
        const char* const temporary = file->temporary.constData();
        if (!writeAll(write_, fd, bytes) || ::fsync(fd) != 0 || !file->fd.close() ||
            ::renameat(directory, temporary, directory, file->place.name.constData()) != 0) {
            const int error = errno;
            file->fd.reset();
            ::unlinkat(directory, temporary, 0);
            return fail(shown, error);
        }
        // Makes the rename itself last; best effort, the file is in its place either way.
        ::fsync(directory);
        return FileStatus::Ok;
    }

    // In place. Room for a longer table is taken before a byte changes, so a full disk leaves the
    // old table as it was; then the new bytes go over the old ones, and only then is the file cut.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(shown, errno);
    if (bytes.size() > st.st_size &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, st.st_size, bytes.size() - st.st_size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return fail(shown, errno);
    if (!writeAll(write_, fd, bytes) || ::ftruncate(fd, bytes.size()) != 0 || ::fsync(fd) != 0 ||
        !file->fd.close())
        return fail(shown, errno);
    return FileStatus::Ok;
}

} // namespace highscores
