// Numbered sequential text files, as the high-score procedures use them: take the next free
// number, open a file under it for reading or writing, read or write lines, close.
#pragma once

#include "highscores/NrzFormat.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace highscores {

enum class FileStatus {
    Ok,
    NotFound, // opening for reading: the file does not exist
    Failed,   // any other failure, a number that is not open included
    PastEnd,  // reading: no line left
    // Opening for reading: a regular file is there and cannot be read (no right to read it, or a
    // failing disk). Such a table is never written over.
    Unreadable,
};

class FileLayer {
  public:
    // Writes bytes to an open file as write(2) does: the count written, or -1 with errno set.
    // Tests hand in one that fails or dies part-way, as a full disk or a killed game would.
    using WriteFunction = std::function<qint64(int fd, const char* data, qint64 size)>;

    inline static constexpr std::int16_t kFirstNumber = 1;
    inline static constexpr std::int16_t kLastNumber = 255;

    explicit FileLayer(WriteFunction write = {});
    ~FileLayer();
    FileLayer(const FileLayer&) = delete;
    FileLayer& operator=(const FileLayer&) = delete;

    // The layer the game's own procedures use.
    static FileLayer& global();

    // The lowest number not in use, or 0 when all are taken. A number is freed by close().
    std::int16_t nextFreeNumber() const;
    bool isOpen(std::int16_t number) const;

    // Reads the file's first kReadMaxBytes at once (a table is a few lines); the number stays in
    // use until close(). Only a regular file is read: a FIFO, a device or a directory is Failed
    // without blocking and without being read. On failure the number stays free.
    FileStatus openForReading(std::int16_t number, const QString& path);
    // Takes the table's lock (bounded, see TableLock.h), then checks what is to be replaced: a
    // regular file that cannot be read is refused, and so is a link another user could have planted
    // (see SavePlace.h). Writes go to a temporary file of this save's own beside the target, which
    // replaces it at close() once it is on the disk: the file is never seen empty or half written,
    // and a failed or interrupted save leaves the old file whole. Leftovers of this user's killed
    // saves are cleared under the lock. Where no temporary file can be made (a directory that takes
    // no new file) the target is written in place, still under the lock: the new bytes over the old
    // ones, then cut to their length, so a save killed half-way leaves the old table or the new one
    // followed by a tail of the old, which reading ignores after the tenth line.
    FileStatus openForWriting(std::int16_t number, const QString& path);
    // For a file open for writing: the bytes of the regular file it is about to replace (their first
    // kReadMaxBytes), read under the lock, so a save can take in what another game saved since.
    // Nothing when there is no such file.
    std::optional<QByteArray> replacedBytes(std::int16_t number) const;

    // The next line into buffer. When none is left, or the number is not open for reading, the
    // buffer keeps its value.
    FileStatus readLine(std::int16_t number, QString& buffer);
    // The text, then CR LF. The lines are kept until close() writes them all at once.
    FileStatus writeLine(std::int16_t number, QStringView text);
    // Frees the number. For a file open for writing this is where the new contents replace the old.
    FileStatus close(std::int16_t number);

    // Why the last failed save failed: the file's path and the system's reason, for telling the
    // player ("/home/ann/Glim.nrz: Permission denied").
    QString lastError() const { return lastError_; }

  private:
    struct OpenFile;

    FileStatus fail(const QString& path, int error);
    FileStatus failBecause(const QString& path, const QString& why);

    WriteFunction write_;
    QString lastError_;
    std::map<std::int16_t, std::unique_ptr<OpenFile>> open_;
};

} // namespace highscores
