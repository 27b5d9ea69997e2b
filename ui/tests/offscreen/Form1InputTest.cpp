// Keys and mouse presses on the real main window: which ones move the ship, that every key press
// runs a rule pass before the focused control sees it, and that presses on child controls are
// theirs alone.
#include "tests/support/windows/WindowInput.h"
#include "widgets/Playfield.h"

#include "widgets/HighScorePanel.h"
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace ui::test {
namespace {

using namespace ::test_support;

// A point of the scene's bare cyan, between the Skill frame and the status labels.
inline constexpr QPoint kCyanSurface{600, 385};

struct MoveCase {
    const char* name;
    int startX;
    std::function<void(Form1&)> input;
    int expectedX;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

void key(Form1& f, Qt::Key k) {
    pressKey(f, k);
}
void mouseOnSurface(Form1& f, Qt::MouseButton b) {
    clickOn(f.controls().Scene, b, kCyanSurface);
}
void mouseAroundTheScene(Form1& f, Qt::MouseButton b) {
    // Offscreen the screen is wider than the scene, which keeps the middle of the window.
    clickOn(&f, b, {f.controls().Scene->x() / 2, f.height() / 2});
}

const MoveCase kMoveCases[] = {
    {"LeftArrowMovesOneColumnLeft", 224, [](Form1& f) { key(f, Qt::Key_Left); }, 192},
    {"RightArrowMovesOneColumnRight", 224, [](Form1& f) { key(f, Qt::Key_Right); }, 256},
    {"LeftArrowStopsAtTheLeftEdge", 0, [](Form1& f) { key(f, Qt::Key_Left); }, 0},
    {"RightArrowStopsAtTheRightEdge", 448, [](Form1& f) { key(f, Qt::Key_Right); }, 448},
    {"UpArrowDoesNotMove", 224, [](Form1& f) { key(f, Qt::Key_Up); }, 224},
    {"PercentIsNotTheLeftArrow", 224, [](Form1& f) { key(f, Qt::Key_Percent); }, 224},
    {"ApostropheIsNotTheRightArrow", 224, [](Form1& f) { key(f, Qt::Key_Apostrophe); }, 224},
    {"LeftButtonOnTheSurfaceMovesLeft", 224, [](Form1& f) { mouseOnSurface(f, Qt::LeftButton); }, 192},
    {"RightButtonOnTheSurfaceMovesRight", 224, [](Form1& f) { mouseOnSurface(f, Qt::RightButton); }, 256},
    {"MiddleButtonOnTheSurfaceDoesNotMove", 224, [](Form1& f) { mouseOnSurface(f, Qt::MiddleButton); }, 224},
    {"LeftButtonAroundTheSceneMovesLeft", 224, [](Form1& f) { mouseAroundTheScene(f, Qt::LeftButton); }, 192},
    {"RightButtonAroundTheSceneMovesRight", 224, [](Form1& f) { mouseAroundTheScene(f, Qt::RightButton); },
     256},
    {"LeftButtonOnThePlayfieldDoesNotMove", 224,
     [](Form1& f) {
         clickOn(f.controls().Picture1, Qt::LeftButton, {100, 100});
     },
     224},
    {"RightButtonOnThePlayfieldDoesNotMove", 224,
     [](Form1& f) {
         clickOn(f.controls().Picture1, Qt::RightButton, {100, 100});
     },
     224},
    {"LeftButtonOnALabelDoesNotMove", 224, [](Form1& f) { clickOn(f.controls().Label4[2], Qt::LeftButton); },
     224},
    {"LeftButtonOnTheLogoDoesNotMove", 224, [](Form1& f) { clickOn(f.controls().Image2, Qt::LeftButton); },
     224},
    {"RightButtonOnTheSkillFrameDoesNotMove", 224,
     [](Form1& f) {
         clickOn(f.controls().Frame3, Qt::RightButton, {5, 60});
     },
     224},
};

class ShipMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ShipMoves, InputMovesTheShipByItsRule) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    form.game().state.ShipX = static_cast<std::int16_t>(GetParam().startX);
    GetParam().input(form);
    EXPECT_EQ(form.game().state.ShipX, GetParam().expectedX);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ShipMoves, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each focus holder in turn: the arrows reach the game first and do nothing else. Regression: on a
// button they walked the focus to its neighbour (New Game, Right, Enter pressed Exit), on a list
// they changed its entry.
class ArrowWithFocusOn : public ::testing::TestWithParam<const char*> {};

TEST_P(ArrowWithFocusOn, ArrowsMoveTheShipAndLeaveTheFocusAndTheListsAlone) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* focus = form.findChild<QWidget*>(QString::fromLatin1(GetParam()));
    ASSERT_NE(focus, nullptr);
    focus->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), focus);
    pressKey(form, Qt::Key_Right);
    EXPECT_EQ(form.game().state.ShipX, 256);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Left})
        pressKey(form, key);
    EXPECT_EQ(form.game().state.ShipX, 224);
    EXPECT_EQ(QApplication::focusWidget(), focus);
    EXPECT_EQ(form.controls().menu1->currentIndex(), 2);
    EXPECT_EQ(form.controls().menu2->currentIndex(), 1);
    EXPECT_TRUE(form.controls().Command2->isVisible()) << "nothing was pressed";
}

INSTANTIATE_TEST_SUITE_P(Controls, ArrowWithFocusOn,
                         ::testing::Values("Command2", "Picture1", "Command3", "Command4", "menu1", "menu2"));

// An item waiting in the ship's column at catching height: a rule pass during a level catches it.
void placeCatchableItem(game::GameState& s, int value) {
    s.IconOffset = 0;
    s.Target = 30;
    s.Collected = 0;
    s.ItemX[1] = s.ShipX;
    s.ItemSpeed[1] = 2;
    s.ItemY[1] = game::kShipRow + s.ItemSpeed[1]; // drawn exactly on the ship
    s.ItemValue[1] = static_cast<std::uint8_t>(value);
}

class AnyKey : public ::testing::TestWithParam<Qt::Key> {};

TEST_P(AnyKey, KeyPressRunsARulePassThatCatches) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    form.controls().Picture1->setFocus(); // no button to press with Space or Enter
    game::GameState& s = form.game().state;
    placeCatchableItem(s, 4);
    s.Running = true; // as inside a level's yield
    pressKey(form, GetParam());
    EXPECT_EQ(s.Collected, 4);
    EXPECT_EQ(s.ItemY[1], game::kParked);
    EXPECT_EQ(form.controls().Label5->text(), "26");
}

INSTANTIATE_TEST_SUITE_P(Keys, AnyKey,
                         ::testing::Values(Qt::Key_A, Qt::Key_Z, Qt::Key_5, Qt::Key_Space, Qt::Key_Return,
                                           Qt::Key_Escape, Qt::Key_F5, Qt::Key_Up, Qt::Key_Percent,
                                           Qt::Key_Shift));

// Space or Enter on the focused Continue starts the level. The key's rule pass comes first and,
// with no level running yet, leaves the last level's item alone: Continue parks it.
class ContinueKey : public ::testing::TestWithParam<Qt::Key> {};

TEST_P(ContinueKey, FocusedContinueIsPressedAndTheKeyCatchesNothingBeforeIt) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(QApplication::focusWidget(), form.controls().Command2);
    game::GameState& s = form.game().state;
    placeCatchableItem(s, 3);
    pressKey(form, GetParam());
    EXPECT_EQ(s.Collected, 0);
    EXPECT_EQ(s.ItemY[1], game::kParked);
    EXPECT_TRUE(s.Running);
    EXPECT_FALSE(form.controls().Command2->isVisible());
    EXPECT_TRUE(form.isTimer1Enabled());
    // Continue hid itself with the focus and gave it to the playfield: nothing moves it on later.
    // The level is stopped first: on a slow machine the armed tick falls due within the events
    // processed here, and a level played to its loss puts the focus in the high-score table.
    form.game().state.Running = false; // the armed tick returns at once
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form.controls().Picture1);
}

INSTANTIATE_TEST_SUITE_P(Keys, ContinueKey, ::testing::Values(Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter));

} // namespace
} // namespace ui::test

namespace ui::test {
namespace {

// A name pasted with line breaks must not split its line in the high-score file.
TEST(NameBox, PastedLineBreaksBecomeBlanks) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    widgets::HighScorePanel& panel = *form.controls().Frame1;
    panel.setPanelVisible(true);
    QLineEdit* box = panel.Text1(0);
    box->clear();
    box->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("Ana\r\nMaria\nX"));
    box->paste();
    EXPECT_EQ(panel.name(0).toStdString(), "Ana Maria X");
}

// The name box itself keeps what the file can hold, as the player types or pastes: the box shows
// the name the table will save.
struct NameBoxEdit {
    const char* label;
    QString before;
    bool paste; // else typed key by key
    QString input;
    QString shown;
};

void PrintTo(const NameBoxEdit& e, std::ostream* os) {
    *os << e.label;
}

class NameBoxKeeps : public ::testing::TestWithParam<NameBoxEdit> {};

// Each character as a key press of its own carrying it as text, as the window system hands a
// letter of any layout to the window.
void typeLetters(QWidget& window, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        const QString letter = QString::fromUcs4(&c, 1);
        QTest::sendKeyEvent(QTest::Click, window.windowHandle(), Qt::Key(letter.toUpper().at(0).unicode()),
                            letter, Qt::NoModifier);
    }
}

TEST_P(NameBoxKeeps, WhatTheFileCanHoldAsItIsTyped) {
    const NameBoxEdit& e = GetParam();
    ShownForm1 shown;
    widgets::HighScorePanel& panel = *shown.form->controls().Frame1;
    panel.setPanelVisible(true);
    QLineEdit* box = panel.Text1(0);
    box->setText(e.before);
    box->setFocus();
    if (e.paste) {
        QGuiApplication::clipboard()->setText(e.input);
        box->paste();
    } else {
        typeLetters(*shown.form, e.input);
    }
    EXPECT_EQ(panel.name(0).toStdString(), e.shown.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, NameBoxKeeps,
    ::testing::Values(
        NameBoxEdit{"TypedLettersTheFileLacks", "", false, QString::fromUtf8("Åsa Ñu ğ ı ș"),
                    QString::fromUtf8("Asa Nu g i ş")},
        NameBoxEdit{"TypedLettersTheFileHolds", "", false, QString::fromUtf8("Šárka Łódź ß"),
                    QString::fromUtf8("Šárka Łódź ß")},
        NameBoxEdit{"PastedDecomposed", "", true, QString::fromUtf8("Zdene\u030Ck"),
                    QString::fromUtf8("Zdeněk")},
        // 28 characters as pasted, 20 letters once composed: all of them fit.
        NameBoxEdit{"PastedTwentyDecomposedLetters", "", true,
                    QString::fromUtf8("S\u030Ca\u0301rka R\u030Ceha\u0301kova\u0301 C\u030Ci\u0301z\u030Cek"),
                    QString::fromUtf8("Šárka Řeháková Čížek")},
        NameBoxEdit{"TypedPastTwenty", "abcdefghijklmnopqr", false, QString::fromUtf8("æøz"),
                    "abcdefghijklmnopqrae"}),
    [](const ::testing::TestParamInfo<NameBoxEdit>& info) { return std::string(info.param.label); });

} // namespace
} // namespace ui::test
