// The bytes of "Glim.nrz": ten text lines, for each of the five ranks its name, then its score,
// each line ended by CR LF. Pure functions over bytes, so the format can be tested and fuzzed alone.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace highscores {

inline constexpr int kEntries = 5;
inline constexpr int kLines = 2 * kEntries;
inline constexpr QLatin1String kFileName("Glim.nrz"); // relative: the current directory's table
inline constexpr char kLineEnd[] = "\r\n";

// A line of the file is kept up to this many bytes; the rest of it is skipped. A name holds 20
// characters and a score a few dozen, so only a file that is no table at all loses anything.
inline constexpr qsizetype kLineMaxBytes = 64 * 1024;
// The most of a file the game ever reads: ten lines of the longest kept length with their ends.
// Whatever lies beyond (a huge line's far end, the rest of a huge file) is never read.
inline constexpr qsizetype kReadMaxBytes = kLines * (kLineMaxBytes + 2);

// Line k * 2 is the name of rank k + 1, line k * 2 + 1 its score text.
using TableLines = std::array<QString, kLines>;

// Hands out the lines of a file's bytes one by one. A line ends at CR LF, at a CR alone or at an LF
// alone, so a table edited on any system reads the same. The last line may lack its end. A line
// longer than kLineMaxBytes gives its first kLineMaxBytes bytes; the rest of it is skipped.
class LineCursor {
  public:
    explicit LineCursor(QByteArray bytes) : bytes_(std::move(bytes)) {}
    // The next line without its end, or nothing once the bytes are used up.
    std::optional<QByteArray> next();

  private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
};

// The ten values the table's reader takes from these bytes (their first kReadMaxBytes), decoded. A read past
// the end leaves the line buffer as it was, so a short file repeats its last line and no bytes give ten empty
// texts. Lines after the tenth are ignored. Names are not cut here: the name box does that.
TableLines readTable(QByteArrayView bytes);

// One line of the file: the text in the file's code page, then CR LF.
QByteArray lineBytes(QStringView text);

// The whole file for these ten texts, exactly as written.
QByteArray tableBytes(const TableLines& lines);

} // namespace highscores
