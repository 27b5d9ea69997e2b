// The score labels of the high-score panel: the table keeps a caption whole, however long a line
// the file gave it, while the label shows only its start, as plain text.
#include "ui/HighScorePanel.h"

#include "highscores/HighScores.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ui::test {
namespace {

QLabel* label3(HighScorePanel& panel, int k) {
    return panel.findChild<QLabel*>(QStringLiteral("Label3(%1)").arg(k));
}

TEST(HighScorePanel, HugeScoreLineIsKeptWholeButOnlyItsStartIsLaidOut) {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Names of one blank, then a score line of 8 MiB: laid out whole it held the game for seconds.
    const QByteArray hugeLine = " 7" + QByteArray(8 << 20, 'x'); // worth 7
    QByteArray file = " \r\n" + hugeLine + "\r\n";
    for (int k = 1; k < 5; ++k)
        file += " \r\n 0\r\n";
    {
        QFile out(QStringLiteral("Glim.nrz"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
    }

    HighScorePanel panel;
    std::int16_t fileNo = 0;
    highscores::ShowHighScores(panel, 3, fileNo); // enters at rank 2, below the huge score
    EXPECT_EQ(panel.score(0).size(), hugeLine.size());
    EXPECT_EQ(panel.score(1), QStringLiteral(" 3"));
    EXPECT_EQ(label3(panel, 0)->text(),
              QString::fromLatin1(hugeLine.left(HighScorePanel::kShownScoreLength)));

    highscores::SaveHighScores(panel, fileNo);
    QFile in(QStringLiteral("Glim.nrz"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_TRUE(in.readAll().startsWith(" \r\n" + hugeLine + "\r\n\r\n 3\r\n"))
        << "OK writes the line back whole";
    QDir::setCurrent(previous);
}

TEST(HighScorePanel, ScoreLineFromTheFileIsShownAsTextNotMarkup) {
    HighScorePanel panel;
    const QString line = QStringLiteral("<b>12</b><img src=\"/etc/hostname\">");
    panel.setScore(3, line);
    EXPECT_EQ(label3(panel, 3)->textFormat(), Qt::PlainText);
    EXPECT_EQ(label3(panel, 3)->text(), line);
    EXPECT_EQ(panel.score(3), line);
}

} // namespace
} // namespace ui::test
