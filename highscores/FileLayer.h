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

class QSaveFile;

namespace highscores {

enum class FileStatus {
    Ok,
    NotFound, // opening for reading: the file does not exist
    Failed,   // any other failure, a number that is not open included
    PastEnd,  // reading: no line left
};

class FileLayer {
  public:
    // Makes the device a save goes through; the default is a plain QSaveFile on the path. Tests
    // hand in one that fails part-way.
    using SaveFileFactory = std::function<std::unique_ptr<QSaveFile>(const QString& path)>;

    inline static constexpr std::int16_t kFirstNumber = 1;
    inline static constexpr std::int16_t kLastNumber = 255;

    explicit FileLayer(SaveFileFactory makeSaveFile = {});
    ~FileLayer();
    FileLayer(const FileLayer&) = delete;
    FileLayer& operator=(const FileLayer&) = delete;

    // The layer the game's own procedures use.
    static FileLayer& global();

    // The lowest number not in use, or 0 when all are taken. A number is freed by close().
    std::int16_t nextFreeNumber() const;
    bool isOpen(std::int16_t number) const;

    // Reads the whole file at once (it is a few lines); the number stays in use until close().
    // On failure the number stays free.
    FileStatus openForReading(std::int16_t number, const QString& path);
    // Writes go to a temporary file beside the target that replaces it at close(), so a failed
    // or interrupted save leaves the old file whole. Where the directory takes no temporary file
    // the target is written directly, as it always could be.
    FileStatus openForWriting(std::int16_t number, const QString& path);

    // The next line into buffer. When none is left, or the number is not open for reading, the
    // buffer keeps its value.
    FileStatus readLine(std::int16_t number, QString& buffer);
    // The text, then CR LF. After a failed write the save is abandoned: close() reports Failed
    // and the old file stays.
    FileStatus writeLine(std::int16_t number, QStringView text);
    // Frees the number. For a file open for writing this is where the new contents replace the old.
    FileStatus close(std::int16_t number);

  private:
    struct OpenFile;

    SaveFileFactory makeSaveFile_;
    std::map<std::int16_t, std::unique_ptr<OpenFile>> open_;
};

} // namespace highscores
