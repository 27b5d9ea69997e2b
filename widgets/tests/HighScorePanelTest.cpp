// The score labels of the high-score panel: the table keeps a caption whole, however long a line
// the file gave it, while the label shows only its start, as plain text.
#include "widgets/HighScorePanel.h"

#include "highscores/HighScores.h"
#include "highscores/NrzFormat.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace widgets::test {
namespace {

QLabel* label3(HighScorePanel& panel, int k) {
    return panel.findChild<QLabel*>(QStringLiteral("Label3(%1)").arg(k));
}

TEST(HighScorePanel, LongScoreLineIsKeptToTheReadCutButOnlyItsStartIsLaidOut) {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Names of one blank, then a score line of 200 KiB: laid out whole a line of megabytes held the
    // game for seconds. The table keeps its first 64 KiB, as read.
    const QByteArray longLine = " 7" + QByteArray(200 << 10, 'x'); // worth 7
    const QByteArray kept = longLine.first(highscores::kLineMaxBytes);
    QByteArray file = " \r\n" + longLine + "\r\n";
    for (int k = 1; k < 5; ++k)
        file += " \r\n 0\r\n";
    {
        QFile out(QStringLiteral("Glim.nrz"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
    }

    HighScorePanel panel;
    std::int16_t fileNo = 0;
    highscores::ShowHighScores(panel, 3, fileNo); // enters at rank 2, below the long score
    EXPECT_EQ(panel.score(0), QString::fromLatin1(kept));
    EXPECT_EQ(panel.score(1), QStringLiteral(" 3"));
    EXPECT_EQ(panel.score(2), QStringLiteral(" 0")) << "the lines after the long one are read";
    EXPECT_EQ(label3(panel, 0)->text(),
              QString::fromLatin1(longLine.left(HighScorePanel::kShownScoreLength)));

    EXPECT_EQ(highscores::SaveHighScores(panel, fileNo), std::nullopt);
    QFile in(QStringLiteral("Glim.nrz"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_TRUE(in.readAll().startsWith(" \r\n" + kept + "\r\n\r\n 3\r\n")) << "OK writes the kept line back";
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

// Whatever the table procedures do first to a panel whose controls are not made yet makes them,
// in their designed state, and then does it.
TEST(HighScorePanel, FirstUseBeforeTheControlsAreMadeMakesThemAndActs) {
    struct FirstUse {
        const char* what;
        std::function<void(HighScorePanel&)> use;
        std::function<void(HighScorePanel&)> check;
    };
    const std::vector<FirstUse> uses{
        {"name set", [](HighScorePanel& p) { p.setName(2, QStringLiteral("Ana")); },
         [](HighScorePanel& p) {
             EXPECT_EQ(p.Text1(2)->text(), QStringLiteral("Ana"));
             EXPECT_EQ(p.name(0), QStringLiteral(" "));
         }},
        {"score set", [](HighScorePanel& p) { p.setScore(1, QStringLiteral(" 40")); },
         [](HighScorePanel& p) {
             EXPECT_EQ(label3(p, 1)->text(), QStringLiteral(" 40"));
             EXPECT_EQ(label3(p, 0)->text(), QStringLiteral(" 0"));
         }},
        {"name disabled", [](HighScorePanel& p) { p.setNameEnabled(4, false); },
         [](HighScorePanel& p) {
             EXPECT_FALSE(p.Text1(4)->isEnabled());
             EXPECT_TRUE(p.Text1(3)->isEnabled());
         }},
        {"shown", [](HighScorePanel& p) { p.setPanelVisible(true); },
         [](HighScorePanel& p) {
             EXPECT_TRUE(p.isVisible());
             EXPECT_TRUE(p.Text1(0)->isVisible());
             EXPECT_TRUE(p.Command1()->isVisible());
         }},
    };
    for (const FirstUse& first : uses) {
        SCOPED_TRACE(first.what);
        HighScorePanel panel;
        EXPECT_EQ(panel.score(3), QStringLiteral(" 0")) << "the table's captions need no controls";
        ASSERT_FALSE(panel.controlsBuilt());
        int changes = 0;
        QObject::connect(&panel, &HighScorePanel::controlsMade, [&changes] { ++changes; });
        first.use(panel);
        ASSERT_TRUE(panel.controlsBuilt());
        first.check(panel);
        panel.buildControls();
        EXPECT_EQ(changes, 1) << "the controls are made once";
    }
}

// The line for an unreadable table stands in the panel's free room, covering none of its controls,
// and goes again when the next table read is readable.
TEST(HighScorePanel, UnreadableLineShowsBetweenTheEntriesAndOkAndGoesWithAReadableTable) {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    HighScorePanel panel;
    panel.setGeometry(32, 56, 417, 257);
    panel.setUnreadableShown(true);
    QLabel* line = panel.unreadableLine();
    EXPECT_TRUE(line->isVisibleTo(&panel));
    EXPECT_EQ(line->text(), HighScorePanel::unreadableText());
    EXPECT_TRUE(panel.rect().contains(line->geometry()));
    for (QWidget* control : panel.findChildren<QWidget*>()) {
        if (control != line && control->isVisibleTo(&panel))
            EXPECT_FALSE(control->geometry().intersects(line->geometry()))
                << control->objectName().toStdString();
    }

    std::int16_t fileNo = 0;
    highscores::ShowHighScores(panel, 3, fileNo); // no file: made from the panel, readable
    EXPECT_FALSE(line->isVisibleTo(&panel));
    panel.setUnreadableShown(true);
    panel.restoreDesign();
    EXPECT_FALSE(line->isVisibleTo(&panel)) << "a window loaded again starts without it";
    QDir::setCurrent(previous);
}

} // namespace
} // namespace widgets::test
