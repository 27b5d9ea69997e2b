// The numbered files behind "Glim.nrz": reads from memory, saves through QSaveFile.
#include "highscores/FileLayer.h"

#include "highscores/Windows1250.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace highscores {

struct FileLayer::OpenFile {
    std::optional<LineCursor> reader;
    std::unique_ptr<QSaveFile> save; // the usual way: a temporary file renamed over the target
    std::unique_ptr<QFile> direct;   // where the directory takes no new file
    bool writeFailed = false;

    QFileDevice* writer() const { return save ? static_cast<QFileDevice*>(save.get()) : direct.get(); }
    void abandon() {
        writeFailed = true;
        if (save)
            save->cancelWriting();
    }
};

namespace {

bool isValidNumber(std::int16_t number) {
    return number >= FileLayer::kFirstNumber && number <= FileLayer::kLastNumber;
}

// QSaveFile falls back to direct writing only when the directory refuses with EACCES; a
// directory that refuses otherwise (EPERM: immutable, some network shares) is treated the same.
// Only an existing, writable file in a directory that refuses new files is written directly; a
// save that failed for any other reason (a full disk among them) never truncates the old file.
std::unique_ptr<QFile> openDirectly(const QString& path) {
    const QFileInfo target(path);
    if (QFileInfo(target.absolutePath()).isWritable() || !target.isFile() || !target.isWritable())
        return nullptr;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return nullptr;
    return file;
}

} // namespace

FileLayer::FileLayer(SaveFileFactory makeSaveFile) : makeSaveFile_(std::move(makeSaveFile)) {
    if (!makeSaveFile_)
        makeSaveFile_ = [](const QString& path) { return std::make_unique<QSaveFile>(path); };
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

FileStatus FileLayer::openForReading(std::int16_t number, const QString& path) {
    if (!isValidNumber(number) || isOpen(number))
        return FileStatus::Failed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A dangling link is a file that exists but cannot be read, not a missing one.
        const QFileInfo info(path);
        return info.exists() || info.isSymLink() ? FileStatus::Failed : FileStatus::NotFound;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileStatus::Failed;
    auto entry = std::make_unique<OpenFile>();
    entry->reader.emplace(std::move(bytes));
    open_[number] = std::move(entry);
    return FileStatus::Ok;
}

FileStatus FileLayer::openForWriting(std::int16_t number, const QString& path) {
    if (!isValidNumber(number) || isOpen(number))
        return FileStatus::Failed;
    auto entry = std::make_unique<OpenFile>();
    entry->save = makeSaveFile_(path);
    if (entry->save) {
        entry->save->setDirectWriteFallback(true);
        // Binary: the line ends are written as CR LF by writeLine, on every system.
        if (!entry->save->open(QIODevice::WriteOnly))
            entry->save.reset();
    }
    if (!entry->save)
        entry->direct = openDirectly(path);
    if (!entry->writer())
        return FileStatus::Failed;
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
    if (it == open_.end() || !it->second->writer())
        return FileStatus::Failed;
    OpenFile& file = *it->second;
    if (file.writeFailed)
        return FileStatus::Failed;
    const QByteArray bytes = lineBytes(text);
    if (file.writer()->write(bytes) != bytes.size()) {
        // Without this the lines written so far would still replace the old file at close().
        file.abandon();
        return FileStatus::Failed;
    }
    return FileStatus::Ok;
}

FileStatus FileLayer::close(std::int16_t number) {
    const auto it = open_.find(number);
    if (it == open_.end())
        return FileStatus::Failed;
    const std::unique_ptr<OpenFile> file = std::move(it->second);
    open_.erase(it);
    if (!file->writer())
        return FileStatus::Ok;
    // A full disk may only show when the buffered bytes go out, and QSaveFile::commit() still
    // renames its temporary file when that last flush fails: flush and check first.
    if (!file->writeFailed && !file->writer()->flush())
        file->abandon();
    if (file->save) {
        const bool committed = file->save->commit();
        return committed && !file->writeFailed ? FileStatus::Ok : FileStatus::Failed;
    }
    file->direct->close();
    const bool closed = file->direct->error() == QFileDevice::NoError;
    return closed && !file->writeFailed ? FileStatus::Ok : FileStatus::Failed;
}

} // namespace highscores
