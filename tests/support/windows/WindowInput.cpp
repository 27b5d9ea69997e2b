// Input through the window, as the window system delivers it.
#include "tests/support/windows/WindowInput.h"

#include <QTest>
#include <QWindow>

namespace test_support {

ShownForm1::ShownForm1(std::uint64_t seed, sound::SoundPlayer* player, speech::Speaker* speaker)
    : random(seed), form(std::make_unique<ui::Form1>(&random, player, speaker)) {
    form->load();
    form->showOnGameMonitor();
    form->activateWindow();
    (void)QTest::qWaitForWindowExposed(form.get());
    // As a player finds it: the window has the focus and has made what it makes then.
    (void)QTest::qWaitForWindowActive(form.get());
    QCoreApplication::processEvents();
}

void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window.window()->windowHandle(), key, modifiers);
}

void typeText(QWidget& window, const char* text) {
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window.window()->windowHandle(), *c);
}

void clickOn(QWidget* control, Qt::MouseButton button, QPoint at) {
    if (at == QPoint(-1, -1))
        at = control->rect().center();
    QWidget* top = control->window();
    QTest::mouseClick(top->windowHandle(), button, Qt::NoModifier, control->mapTo(top, at));
}

} // namespace test_support
