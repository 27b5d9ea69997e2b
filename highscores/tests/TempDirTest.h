// A test fixture that runs each case inside a fresh temporary directory, since "Glim.nrz" is
// found relative to the current directory, with helpers to plant and inspect that file.
#pragma once

#include "highscores/NrzFormat.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Readable failure messages for Qt's strings and bytes.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toPercentEncoding(" ").toStdString() << '"';
}

namespace highscores::testing {

// Makes a path unwritable in a way that holds for root too: the immutable flag when running as root
// (root ignores permission bits), the permission bits otherwise. Nothing when neither is possible
// here (without the capability, or on a file system that has no such flag); else whether the flag
// was used, which makeWritableAgain needs to know.
std::optional<bool> makeUnwritable(const QString& path);
void makeWritableAgain(const QString& path, bool byImmutableFlag);

class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    }
    void TearDown() override {
        releaseLocks();
        QDir::setCurrent(previous_);
    }

    static void plant(const QByteArray& bytes) {
        QFile file(kFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The file's bytes, or nothing when there is no readable file.
    static std::optional<QByteArray> fileBytes() {
        QFile file(kFileName);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    // Everything in the current directory, hidden files included (a save must leave no stray files).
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

    QString path() const { return dir_.path(); }

    // makeUnwritable, undone when the case ends. False when it is not possible here.
    bool lock(const QString& path);
    void releaseLocks();

  private:
    QTemporaryDir dir_;
    QString previous_;
    std::vector<std::pair<QString, bool>> locked_; // path, by the immutable flag
};

// Runs each case in a tiny file system of its own that is full but for what the case plants
// first. Mounting needs root with CAP_SYS_ADMIN; elsewhere the cases are skipped.
class FullDiskTest : public TempDirTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Takes every free byte that is left, so the next write runs out of space.
    static void fillUp();

  private:
    QString mountPoint_;
};

} // namespace highscores::testing
