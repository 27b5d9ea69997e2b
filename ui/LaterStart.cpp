// The first game's answer to a later start.
#include "ui/LaterStart.h"

#include "desktop/Activation.h"
#include "ui/Form1.h"
#include "ui/Form2.h"

#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace ui {

void comeBackForLaterStart(Form2& launcher, const desktop::Platform& platform,
                           const std::string& activation) {
    // The main window is shown (loaded again if it was closed on its own) and asks for the focus
    // with the later start's activation, the leave the desktop gave the player's start.
    desktop::useActivation(platform, activation);
    launcher.Form_Resize();
    QPointer<Form1> form = launcher.form1();
    QTimer::singleShot(kAttentionAfter, form, [form, platform] {
        if (form && form->isVisible() && !form->isActiveWindow())
            desktop::askForAttention(form->windowHandle(), platform);
    });
}

} // namespace ui
