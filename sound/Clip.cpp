// The clips from the module's resources, read once.
#include "sound/Clip.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace sound {

namespace {

// A resource that cannot be opened gives an empty array, and so an empty span from clipFile.
QByteArray readClip(const char* path) {
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The span only points into the array, which must outlive it unchanged.
std::span<const std::byte> bytesOf(const QByteArray& bytes) {
    return std::as_bytes(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

std::span<const std::byte> clipFile(Clip clip) {
    switch (clip) {
    case Clip::LevelComplete: {
        // Static, so the span outlives the call; the first request reads the file, and even a
        // failed read is not repeated.
        static const QByteArray file = readClip(":/clips/skupio.wav");
        return bytesOf(file);
    }
    case Clip::Crash: {
        static const QByteArray file = readClip(":/clips/shot8.wav");
        return bytesOf(file);
    }
    }
    // Reached only with a value that is none of the enumerators.
    return {};
}

} // namespace sound
