// The fixture of the cases that read and write the high-score table "Glim.nrz": each runs in a
// fresh scratch folder (InScratchFolder), with helpers to plant the file and look at what a save
// left there, in Qt's types as the table's own code speaks them.
#pragma once

#include "highscores/NrzFormat.h"
#include "tests/support/ScratchFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

// Readable failure messages for Qt's strings and bytes.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toPercentEncoding(" ").toStdString() << '"';
}

namespace test_support {

class TableFolderTest : public InScratchFolder {
  protected:
    static void plant(const QByteArray& bytes) {
        QFile file(highscores::kFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The file's bytes, or nothing when there is no readable file.
    static std::optional<QByteArray> fileBytes() {
        QFile file(highscores::kFileName);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    // Everything in the current folder, hidden files included (a save must leave no stray files).
    // Sorted by code point, whatever the locale.
    static QStringList entries() {
        QStringList names = QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort(Qt::CaseSensitive);
        return names;
    }

    // A temporary file of a save, as the save names its own: "Glim.nrz.<eight letters or digits>.tmp".
    static bool isSaveTemporary(const QString& name) {
        static const QRegularExpression pattern(QStringLiteral("^Glim\\.nrz\\.[A-Za-z0-9]{8}\\.tmp$"));
        return pattern.match(name).hasMatch();
    }

    QString path() const { return QFile::decodeName(QByteArray::fromStdString(InScratchFolder::path())); }
    bool lock(const QString& path) { return InScratchFolder::lock(QFile::encodeName(path).toStdString()); }
};

// The same on a tiny file system of its own, full but for what the case plants first.
class TableOnFullDiskTest : public TableFolderTest {
  protected:
    TableOnFullDiskTest() { onSmallDisk(); }
};

} // namespace test_support
