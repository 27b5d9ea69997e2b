// The main window as it stands after its load: every control's container, place, size, caption,
// colours and visibility, the fonts, the stacking and the keyboard focus.
#include "display/ScreenModule.h"
#include "tests/support/windows/WindowInput.h"
#include "widgets/Fonts.h"
#include "widgets/HighScorePanel.h"
#include "widgets/PictureHolder.h"
#include "widgets/Playfield.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace ui::test {
namespace {

using namespace ::test_support;

// One row of the layout table. An optional left empty, written {} in the rows, skips its check,
// which is not the same as expecting an empty text. Label5 leaves its text out because it depends
// on the goal; StatusShowsTheNewGoalAndScoreZero checks it.
struct ControlCase {
    std::string name;
    std::string container;
    // Relative to the container, as QWidget::geometry() reports it: Command2 at (176, 176) inside
    // Picture1 at (7, 7) stands at (183, 183) in the scene.
    QRect geometry;
    std::optional<QString> text; // caption, title, text or selected entry
    std::optional<QRgb> background;
    std::optional<QRgb> foreground;
    bool visible; // shown within its container (the panel's controls show with the panel)
};

void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr QRgb kGreen = qRgb(128, 255, 128);
constexpr QRgb kYellow = qRgb(255, 255, 192);

// Builds the table: 21 rows written out, then 15 for the five lines of the panel and 16 for the
// Ikonice holders, 52 in all. GoogleTest asks for the rows while it registers the tests, before a
// fixture is set up, so nothing here may read from a window.
std::vector<ControlCase> controlCases() {
    std::vector<ControlCase> cases{
        {"Picture1", "Scene", {7, 7, 487, 372}, {}, {}, {}, true},
        {"Command2", "Picture1", {176, 176, 113, 25}, "Continue", kYellow, {}, true},
        {"Frame1", "Picture1", {32, 56, 417, 257}, {}, kGreen, {}, false},
        {"Label1(0)", "Frame1", {64, 24, 177, 25}, "TOP OF FIVE", kGreen, qRgb(128, 64, 0), true},
        {"Command1", "Frame1", {88, 208, 137, 25}, "OK", {}, {}, true},
        {"Command3", "Scene", {512, 112, 113, 25}, "New Game", kYellow, {}, true},
        {"Command4", "Scene", {512, 144, 113, 25}, "Exit", qRgb(192, 255, 192), {}, true},
        {"Frame2", "Scene", {512, 200, 113, 73}, "Levels", qRgb(0, 255, 255), {}, true},
        {"menu1", "Frame2", {16, 32, 81, 23}, "Mixed", {}, {}, true},
        {"Frame3", "Scene", {512, 280, 113, 73}, "Skill", qRgb(0, 255, 255), {}, true},
        {"menu2", "Frame3", {16, 32, 81, 23}, "Medium", {}, {}, true},
        {"Image2", "Scene", {504, 8, 126, 85}, {}, {}, {}, true},
        {"Label1(1)", "Scene", {592, 88, 41, 17}, QStringLiteral("v" GLIM_VERSION), {}, qRgb(0, 0, 0), true},
        {"Label4(1)", "Scene", {96, 400, 57, 17}, "Remains:", {}, qRgb(0, 0, 255), true},
        {"Label5", "Scene", {160, 400, 121, 17}, {}, {}, qRgb(64, 0, 0), true},
        {"Label4(0)", "Scene", {464, 400, 41, 17}, "Score:", {}, qRgb(0, 0, 255), true},
        {"Cash2", "Scene", {512, 400, 121, 17}, "0", {}, qRgb(64, 0, 0), true},
        {"Label4(2)",
         "Scene",
         {24, 448, 585, 17},
         QStringLiteral("Glim " GLIM_VERSION
                        ", a game for young learners.   Use arrow keys to move the ship."),
         {},
         qRgb(192, 0, 192),
         true},
        {"avion", "Scene", {200, 328, 41, 33}, {}, {}, {}, false},
        {"EmbedSound1(1)", "Scene", {320, 16, 32, 32}, {}, {}, {}, false},
        {"EmbedSound1(2)", "Scene", {376, 16, 32, 32}, {}, {}, {}, false},
    };
    // The lines stand 24 pixels apart: k = 0 gives y = 56 and k = 4 gives y = 152. Text1 is 23
    // high, which leaves one pixel between neighbouring boxes.
    for (int k = 0; k < 5; ++k) {
        const int y = 56 + 24 * k;
        cases.push_back({QStringLiteral("Label2(%1)").arg(k).toStdString(),
                         "Frame1",
                         {16, y, 33, 17},
                         QStringLiteral("  %1.").arg(k + 1),
                         kGreen,
                         qRgb(0, 128, 0),
                         true});
        cases.push_back({QStringLiteral("Text1(%1)").arg(k).toStdString(),
                         "Frame1",
                         {48, y, 265, 23},
                         QStringLiteral(" "),
                         kGreen,
                         qRgb(0, 0, 255),
                         true});
        cases.push_back({QStringLiteral("Label3(%1)").arg(k).toStdString(),
                         "Frame1",
                         {336, y, k < 3 ? 153 : 97, 17},
                         QStringLiteral(" 0"),
                         kGreen,
                         {},
                         true});
    }
    // Top left corners of the holders in order, so holder k is entry k - 1; an entry added in the
    // middle would shift the holders behind it.
    const QPoint holders[] = {{112, 8},  {168, 8},   {208, 8},   {0, 80},   {0, 120}, {0, 152},
                              {0, 192},  {0, 224},   {448, 8},   {480, 8},  {0, 264}, {464, 56},
                              {464, 88}, {464, 128}, {464, 176}, {464, 216}};
    for (int k = 1; k <= 16; ++k) {
        // Holders 3 to 8 are 37 pixels square, the others 36: Ikonice(3) is expected at (208, 8)
        // with side 37, Ikonice(9) at (448, 8) with side 36.
        const int side = k >= 3 && k <= 8 ? 37 : 36;
        cases.push_back({QStringLiteral("Ikonice(%1)").arg(k).toStdString(),
                         "Scene",
                         {holders[k - 1], QSize(side, side)},
                         {},
                         {},
                         {},
                         false});
    }
    return cases;
}

// Reads the text from whichever property the widget's class keeps it in. A class not tried below
// gives an empty optional, which cannot equal an expected text, so such a row fails instead of
// passing unnoticed.
std::optional<QString> textOf(QWidget* w) {
    if (auto* b = qobject_cast<QPushButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return std::nullopt;
}

// The rows share one window, made before the first and deleted after the last. This works as long
// as the test just reads: a row that changed a control would alter what later rows see.
class Form1Layout : public ::testing::TestWithParam<ControlCase> {
  protected:
    static void SetUpTestSuite() { shown_ = new ShownForm1(3); }
    static void TearDownTestSuite() {
        delete shown_;
        shown_ = nullptr;
    }
    static ShownForm1* shown_;
};
ShownForm1* Form1Layout::shown_ = nullptr;

TEST_P(Form1Layout, ControlHasItsDesignedContainerPlaceLookAndVisibility) {
    const ControlCase& expected = GetParam();
    Form1& form = *shown_->form;
    // findChild() searches all levels below the form, so a control in the wrong container is still
    // found and fails the next check by name. The panel's own controls exist only once the window
    // has had the focus; before that the pointer would be null.
    auto* control = form.findChild<QWidget*>(QString::fromStdString(expected.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget()->objectName(), QString::fromStdString(expected.container));
    EXPECT_EQ(control->geometry(), expected.geometry);
    if (expected.text) {
        EXPECT_EQ(textOf(control), expected.text);
    }
    if (expected.background) {
        // The palette can hold the right colour without the widget painting it, so the fill flag
        // is checked along with the colour.
        EXPECT_TRUE(control->autoFillBackground());
        // The role differs by class, such as Button for a push button and Window for a label, so
        // the widget is asked which one it uses.
        EXPECT_EQ(control->palette().color(control->backgroundRole()).rgb(), *expected.background);
    }
    if (expected.foreground) {
        EXPECT_EQ(control->palette().color(control->foregroundRole()).rgb(), *expected.foreground);
    }
    // isHidden() tells whether the control itself is hidden, while isVisible() would also be false
    // below a hidden parent. Command1 is expected as shown although its container Frame1 is
    // hidden.
    EXPECT_EQ(!control->isHidden(), expected.visible);
}

// Test names may hold letters, digits and underscores, so other characters are replaced: Label1(0)
// becomes Label1_0_. The results must stay unique, or GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(Controls, Form1Layout, ::testing::ValuesIn(controlCases()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

// Gives each test a window of its own, unlike Form1Layout, because a test here may change it: the
// tab order test shows the panel. Members are initialised in the order written, so form and c must
// stay below shown, which they are taken from.
class Form1AtStart : public ::testing::Test {
  protected:
    ShownForm1 shown{3};
    Form1& form = *shown.form;
    const Form1Controls& c = form.controls();
};

// Offscreen the switch is refused, so the window fills the screen (800 pixels wide) around the
// scene, which fits only once.
TEST_F(Form1AtStart, WindowIsBorderlessFullScreenCyanAtTheCornerWithoutTaskbarButton) {
    EXPECT_EQ(form.windowTitle(), "Glim");
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.windowType(), Qt::Tool);
    EXPECT_TRUE(form.windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_EQ(form.geometry(), form.screen()->geometry());
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    EXPECT_EQ(form.sceneFactor(), 1);
    const QSize around = form.size() - c.Scene->size();
    // The space left over is halved on each axis: with a screen 800 wide and a scene of 640, the
    // scene starts at x = 80.
    EXPECT_EQ(c.Scene->geometry(), QRect(QPoint(around.width() / 2, around.height() / 2), QSize(640, 480)))
        << "the scene keeps the middle";
    EXPECT_GT(around.width(), 0) << "the input tests press the window beside the scene";
    EXPECT_EQ(form.palette().color(QPalette::Window).rgb(), qRgb(0, 255, 255));
    EXPECT_FALSE(form.windowIcon().isNull());
}

// The load fills the game's display mode before asking for it (here, offscreen, the switch itself
// is refused and the game stays in the desktop's mode).
TEST_F(Form1AtStart, LoadPreparesTheGamesDisplayMode) {
    const display::DevMode& game = display::DisplayModes(0);
    EXPECT_EQ(game.dmPelsWidth, 640u);
    EXPECT_EQ(game.dmPelsHeight, 480u);
    EXPECT_EQ(game.dmBitsPerPel, 16u);
}

TEST_F(Form1AtStart, StatusShowsTheNewGoalAndScoreZero) {
    const auto& state = form.game().state;
    EXPECT_EQ(c.Label5->text(), QString::number(state.Target));
    EXPECT_GE(state.Target, 10);
    EXPECT_LE(state.Target, 40);
    EXPECT_EQ(c.Cash2->text(), "0");
}

TEST_F(Form1AtStart, PlayfieldLiesOverEveryPictureHolder) {
    const QObjectList& stack = c.Scene->children(); // later children are drawn on top
    // A child's index is its depth, and Qt's raise() moves a widget to the end of this list.
    // Holder indices start at 1, as in the names built by controlCases().
    const auto depth = [&](QObject* o) { return stack.indexOf(o); };
    for (int k = 1; k <= 16; ++k)
        EXPECT_LT(depth(c.Ikonice[k]), depth(c.Picture1)) << "Ikonice(" << k << ")";
    EXPECT_LT(depth(c.avion), depth(c.Picture1));
}

TEST_F(Form1AtStart, KeyboardFocusStartsOnContinue) {
    // Until the window is active no widget of the application has the focus, and focusWidget()
    // would return null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), c.Command2);
}

TEST_F(Form1AtStart, TabVisitsTheControlsInTheDesignedOrder) {
    // Show the panel so that all of its controls can take the focus too.
    c.Frame1->setPanelVisible(true);
    const std::vector<QString> expected{"Command1", "Text1(0)", "Text1(1)", "Text1(2)",
                                        "Text1(3)", "Text1(4)", "Command2", "Picture1",
                                        "Command3", "Command4", "menu1",    "menu2"};
    std::vector<QString> visited;
    QWidget* w = c.Frame1->Command1();
    // Follows Qt's focus chain, which also holds widgets that take no focus, and records those
    // that accept Tab. It ends at twelve names, so a stop after menu2 would not be recorded.
    while (visited.size() < expected.size()) {
        if (w->focusPolicy() & Qt::TabFocus)
            visited.push_back(w->objectName());
        w = w->nextInFocusChain();
        // The chain is a ring. If a stop were missing, the walk would come round to Command1 and
        // record it a second time; ending here reports the gap instead.
        ASSERT_NE(w, c.Frame1->Command1()) << "the chain closed early";
    }
    EXPECT_EQ(visited, expected);
}

// The panel's controls cost more than anything else on the way to the first window and no player
// sees them before a lost game: they are made once the window has the focus, and join the tab
// chain in their designed place then (see TabVisitsTheControlsInTheDesignedOrder).
TEST(Form1Panel, ControlsAreMadeOnlyOnceTheWindowHasTheFocus) {
    game::SeededRandom random(3);
    Form1 form(&random);
    form.load();
    widgets::HighScorePanel& panel = *form.controls().Frame1;
    // Runs whatever the load may have posted, so that a build merely put off to the event loop
    // would be caught here.
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.controlsBuilt());
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Text1(0)")), nullptr);

    form.showOnGameMonitor();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The build need not have happened the moment the window becomes active, so the test polls for
    // it while events are processed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.controlsBuilt(); }));
    auto* name = form.findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral(" "));
    EXPECT_TRUE(panel.isHidden());
    EXPECT_EQ(QApplication::focusWidget(), form.controls().Command2) << "making them moves no focus";
}

struct FontCase {
    const char* control;
    const char* askedFor; // on a desktop without the Windows faces, as this test machine is
    int pixelSize;
    bool bold;
};

// Form1AtStart already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class Form1Fonts : public Form1AtStart, public ::testing::WithParamInterface<FontCase> {};

TEST_P(Form1Fonts, ControlAsksForTheInstalledStandInOfItsDesignedFontAndGetsIt) {
    const FontCase& expected = GetParam();
    // findChild() looks below the form and does not return the form itself, hence the special
    // name. The std::string makes this compare characters; two char pointers would be compared by
    // address.
    auto* control = expected.control == std::string("Form1")
                        ? static_cast<QWidget*>(&form)
                        : form.findChild<QWidget*>(QString::fromLatin1(expected.control));
    ASSERT_NE(control, nullptr);
    const QFont font = control->font();
    EXPECT_EQ(font.family(), expected.askedFor);
    EXPECT_EQ(font.pixelSize(), expected.pixelSize);
    EXPECT_EQ(font.bold(), expected.bold);
    EXPECT_EQ(QFontInfo(font).family(), expected.askedFor);
}

INSTANTIATE_TEST_SUITE_P(Fonts, Form1Fonts,
                         ::testing::Values(FontCase{"Form1", "DejaVu Sans", 16, true},
                                           FontCase{"Label2(0)", "DejaVu Sans", 16, true},
                                           FontCase{"Command1", "DejaVu Sans", 16, true},
                                           FontCase{"Command2", "Comic Neue", 15, true},
                                           FontCase{"Frame2", "Comic Neue", 15, true},
                                           FontCase{"menu1", "Comic Neue", 11, false},
                                           FontCase{"Label5", "Comic Neue", 13, true},
                                           FontCase{"Label1(1)", "Comic Neue", 13, true}));

struct FaceCase {
    const char* name;
    const char* designed;
    QStringList standIns;
    std::vector<QString> installed;
    const char* askedFor;
};

void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << c.name;
}

class FaceAskedFor : public ::testing::TestWithParam<FaceCase> {};

// A family that has the Windows faces installed keeps them; otherwise the first stand-in that is
// installed is asked for by its own name.
TEST_P(FaceAskedFor, IsTheDesignedFaceWhereInstalledElseTheFirstInstalledStandIn) {
    const FaceCase& c = GetParam();
    // The row's own list takes the place of the machine's fonts, so the results do not depend on
    // what is installed there.
    const auto isInstalled = [&c](const QString& family) {
        return std::find(c.installed.begin(), c.installed.end(), family) != c.installed.end();
    };
    EXPECT_EQ(widgets::faceToAskFor(QString::fromLatin1(c.designed), c.standIns, isInstalled),
              QString::fromLatin1(c.askedFor));
}

// FirstStandIn lists the installed faces in the opposite order to show that the order of standIns
// decides. With nothing installed the designed name itself comes back, MS Sans Serif, and not an
// empty string.
INSTANTIATE_TEST_SUITE_P(Faces, FaceAskedFor,
                         ::testing::Values(FaceCase{"ComicSansInstalled",
                                                    widgets::kComicSans,
                                                    {"Comic Neue"},
                                                    {"Comic Sans MS", "Comic Neue"},
                                                    "Comic Sans MS"},
                                           FaceCase{"ComicNeueStandsIn",
                                                    widgets::kComicSans,
                                                    {"Comic Neue"},
                                                    {"Comic Neue", "DejaVu Sans"},
                                                    "Comic Neue"},
                                           FaceCase{"FirstStandIn",
                                                    widgets::kSansSerif,
                                                    {"DejaVu Sans", "Liberation Sans"},
                                                    {"Liberation Sans", "DejaVu Sans"},
                                                    "DejaVu Sans"},
                                           FaceCase{"SecondStandIn",
                                                    widgets::kSansSerif,
                                                    {"DejaVu Sans", "Liberation Sans"},
                                                    {"Liberation Sans"},
                                                    "Liberation Sans"},
                                           FaceCase{"NothingInstalled",
                                                    widgets::kSansSerif,
                                                    {"DejaVu Sans", "Liberation Sans"},
                                                    {},
                                                    "MS Sans Serif"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ui::test
