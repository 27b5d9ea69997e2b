// Reading and writing the lines of "Glim.nrz".
#include "highscores/NrzFormat.h"

#include "highscores/Windows1250.h"

#include <algorithm>

namespace highscores {

std::optional<QByteArray> LineCursor::next() {
    if (pos_ >= bytes_.size())
        return std::nullopt;
    const char* const begin = bytes_.constData();
    const char* const end = begin + bytes_.size();
    const char* const start = begin + pos_;
    const char* const lineEnd = std::find_if(start, end, [](char c) { return c == '\r' || c == '\n'; });
    QByteArray line(start, std::min<qsizetype>(lineEnd - start, kLineMaxBytes));
    pos_ = lineEnd - begin;
    if (pos_ < bytes_.size()) { // past the line end: CR, LF, or CR and the LF after it
        const bool cr = bytes_[pos_++] == '\r';
        if (cr && pos_ < bytes_.size() && bytes_[pos_] == '\n')
            ++pos_;
    }
    return line;
}

TableLines readTable(QByteArrayView bytes) {
    // The game never reads further into a file than this.
    LineCursor cursor(bytes.first(std::min(bytes.size(), kReadMaxBytes)).toByteArray());
    TableLines lines;
    QString buffer; // keeps its last value when a read finds no more lines
    for (QString& value : lines) {
        if (const std::optional<QByteArray> line = cursor.next())
            buffer = fromWindows1250(*line);
        value = buffer;
    }
    return lines;
}

QByteArray lineBytes(QStringView text) {
    return toWindows1250(text) + kLineEnd;
}

QByteArray tableBytes(const TableLines& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += lineBytes(line);
    return bytes;
}

} // namespace highscores
