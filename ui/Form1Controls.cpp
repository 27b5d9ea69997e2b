// The controls of Form1 with their designed places, sizes, captions, colours and fonts.
#include "ui/Form1.h"

#include "desktop/GameScreen.h"
#include "ui/StartLog.h"
#include "widgets/Fonts.h"
#include "widgets/GameStyle.h"
#include "widgets/HighScorePanel.h"
#include "widgets/PictureHolder.h"
#include "widgets/Pictures.h"
#include "widgets/Playfield.h"
#include "ui/embedsound/StoredSounds.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace ui {
namespace {

const QColor kCyan{0, 255, 255};
const QColor kButtonYellow{255, 255, 192};
const QColor kButtonGreen{192, 255, 192};
const QColor kTransparent; // invalid: the control shows its container

// Places of the object pictures' holders; all of them lie under the playfield or off to the side.
constexpr std::array<QPoint, 17> kIkonicePlaces{{
    {0, 0}, // index 0 is not used
    {112, 8},
    {168, 8},
    {208, 8},
    {0, 80},
    {0, 120},
    {0, 152},
    {0, 192},
    {0, 224},
    {448, 8},
    {480, 8},
    {0, 264},
    {464, 56},
    {464, 88},
    {464, 128},
    {464, 176},
    {464, 216},
}};

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, QRect geometry,
                        QColor background) {
    // The font comes before the caption: laid out in the window's font first, the caption would
    // load that font for nothing.
    auto* button = new QPushButton(parent);
    button->setFont(widgets::designedFont(widgets::kComicSans, 15, true));
    button->setText(caption);
    widgets::place(button, name, geometry);
    widgets::setColours(button, background, {});
    button->setAutoDefault(true); // a focused button is pressed by Enter as well as by Space
    return button;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, QRect geometry, QColor text) {
    auto* label = new QLabel(parent);
    label->setFont(widgets::designedFont(widgets::kComicSans, 13, true));
    label->setText(caption);
    widgets::place(label, name, geometry);
    widgets::setColours(label, kTransparent, text);
    return label;
}

QGroupBox* makeSettingsFrame(QWidget* parent, const QString& name, const QString& caption, QRect geometry,
                             QComboBox*& list, const QString& listName) {
    auto* frame = new QGroupBox(parent);
    frame->setFont(widgets::designedFont(widgets::kComicSans, 15, true));
    frame->setTitle(caption);
    widgets::place(frame, name, geometry);
    widgets::setColours(frame, kCyan, {});
    list = new QComboBox(frame); // not editable: an entry can only be picked
    widgets::place(list, listName, {16, 32, 81, 23});
    list->setFont(widgets::designedFont(widgets::kComicSans, 11, false));
    return frame;
}

} // namespace

void Form1::buildControls(sound::SoundPlayer* player) {
    setObjectName(QStringLiteral("Form1"));
    captions_ = texts::form1Captions();
    setWindowTitle(captions_.title);
    setWindowIcon(widgets::programIcon());
    // Borderless, and a tool window so that it has no taskbar button: the launcher owns the
    // program's one button.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFont(widgets::designedFont(widgets::kSansSerif, 16, true));
    // The window's own text colour (255, 255, 128) is left out of the palette: nothing is printed
    // on the window, and children would inherit it in place of their default black.
    widgets::setColours(this, kCyan, {});

    // The 640 x 480 scene holds every control at its designed place; the window around it shows
    // cyan where the output is larger than the scene (see GameScreen.h).
    c_.Scene = new QWidget(this);
    c_.Scene->setObjectName(QStringLiteral("Scene"));
    c_.Scene->resize(desktop::kSceneSize);
    QWidget* const scene = c_.Scene;

    // The picture holders come first so that the playfield, made after them, lies on top.
    c_.avion = new widgets::PictureHolder(scene);
    c_.avion->setObjectName(QStringLiteral("avion"));
    c_.avion->setPicture(widgets::avionPicture());
    for (int k = 1; k <= 16; ++k) {
        c_.Ikonice[k] = new widgets::PictureHolder(scene);
        c_.Ikonice[k]->setObjectName(QStringLiteral("Ikonice(%1)").arg(k));
        c_.Ikonice[k]->setPicture(widgets::ikonicePicture(k));
    }

    startStage("pictures");
    c_.Picture1 = new widgets::Playfield(scene);
    c_.Picture1->setObjectName(QStringLiteral("Picture1"));
    c_.Picture1->setBackground(widgets::skyPicture());

    startStage("playfield");
    c_.Command2 =
        makeButton(scene, QStringLiteral("Command2"), captions_.Command2, {176, 176, 113, 25}, kButtonYellow);
    startStage("continue");
    c_.Frame1 = new widgets::HighScorePanel(scene);
    c_.Frame1->setObjectName(QStringLiteral("Frame1"));

    startStage("high-score panel");
    c_.Command3 =
        makeButton(scene, QStringLiteral("Command3"), captions_.Command3, {512, 112, 113, 25}, kButtonYellow);
    c_.Command4 =
        makeButton(scene, QStringLiteral("Command4"), captions_.Command4, {512, 144, 113, 25}, kButtonGreen);
    c_.Frame2 = makeSettingsFrame(scene, QStringLiteral("Frame2"), captions_.Frame2, {512, 200, 113, 73},
                                  c_.menu1, QStringLiteral("menu1"));
    c_.Frame3 = makeSettingsFrame(scene, QStringLiteral("Frame3"), captions_.Frame3, {512, 280, 113, 73},
                                  c_.menu2, QStringLiteral("menu2"));

    c_.Image2 = new QLabel(scene);
    widgets::place(c_.Image2, QStringLiteral("Image2"), {504, 8, 126, 85});
    c_.Image2->setPixmap(QPixmap::fromImage(widgets::logoPicture()));
    c_.Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    c_.Label1_1 = makeLabel(scene, QStringLiteral("Label1(1)"), captions_.Label1_1, {592, 88, 41, 17}, {});
    c_.Label4[1] = makeLabel(scene, QStringLiteral("Label4(1)"), captions_.Label4_1, {96, 400, 57, 17},
                             QColor(0, 0, 255));
    c_.Label5 = makeLabel(scene, QStringLiteral("Label5"), {}, {160, 400, 121, 17}, QColor(64, 0, 0));
    c_.Label4[0] = makeLabel(scene, QStringLiteral("Label4(0)"), captions_.Label4_0, {464, 400, 41, 17},
                             QColor(0, 0, 255));
    c_.Cash2 = makeLabel(scene, QStringLiteral("Cash2"), {}, {512, 400, 121, 17}, QColor(64, 0, 0));
    c_.Label4[2] = makeLabel(scene, QStringLiteral("Label4(2)"), captions_.Label4_2, {24, 448, 585, 17},
                             QColor(192, 0, 192));

    // The sound controls get their stored sounds as the window loads them; in the running program
    // they are never drawn.
    for (int n = 1; n <= 2; ++n) {
        c_.EmbedSound1[n] = new SoundControl(scene, player);
        widgets::place(c_.EmbedSound1[n], QStringLiteral("EmbedSound1(%1)").arg(n),
                       {n == 1 ? 320 : 376, 16, 32, 32});
        c_.EmbedSound1[n]->UserControl_ReadProperties(embedsound::storedBag(n));
    }

    // Nothing but the window's own surface (and the scene's, which is the same cyan) hands a mouse
    // press to form_MouseDown.
    for (QWidget* child : scene->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setAttribute(Qt::WA_NoMousePropagation);

    applyFocusOrder();
    startStage("other controls");
}

void Form1::applyFocusOrder() {
    const std::vector<QWidget*> order = focusOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void Form1::applyDesign() {
    timer1_.stop();
    setGeometry(7, 7, 640, 480);

    c_.Picture1->setGeometry(16, 24, 222, 112);
    c_.Command2->setParent(c_.Scene);
    c_.Command2->setGeometry(176, 176, 113, 25);
    c_.Command2->setVisible(true);
    c_.Command2->setAttribute(Qt::WA_NoMousePropagation);
    c_.Frame1->setParent(c_.Scene);
    c_.Frame1->setGeometry(32, 56, 417, 257);
    c_.Frame1->restoreDesign();
    c_.Frame1->setAttribute(Qt::WA_NoMousePropagation);

    c_.avion->setGeometry(200, 328, 41, 33);
    c_.avion->setVisible(true);
    for (int k = 1; k <= 16; ++k) {
        c_.Ikonice[k]->move(kIkonicePlaces[k]);
        c_.Ikonice[k]->setVisible(true);
    }
    c_.Picture1->raise();

    c_.Label5->setText(QStringLiteral("MMMMMMM$"));
    c_.Cash2->setText(QStringLiteral("MMMMMMM$"));
    c_.menu1->setEnabled(true);
    c_.menu2->setEnabled(true);
}

} // namespace ui
