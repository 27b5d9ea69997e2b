// Reading and writing the lines of "Glim.nrz".
#include "highscores/NrzFormat.h"

#include "highscores/Windows1250.h"

namespace highscores {

std::optional<QByteArray> LineCursor::next() {
    if (pos_ >= bytes_.size())
        return std::nullopt;
    const qsizetype cr = bytes_.indexOf('\r', pos_);
    if (cr < 0) { // the last line, without its end
        QByteArray line = bytes_.sliced(pos_);
        pos_ = bytes_.size();
        return line;
    }
    QByteArray line = bytes_.sliced(pos_, cr - pos_);
    pos_ = cr + 1;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n')
        ++pos_;
    return line;
}

TableLines readTable(QByteArrayView bytes) {
    LineCursor cursor(bytes.toByteArray());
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
