// A socket notifier on the guardian's link, renewed whenever the display module names a new one.
#include "ui/GuardianWatch.h"

#include "display/ScreenModule.h"

namespace ui {

namespace {

GuardianWatch* watching = nullptr;

} // namespace

GuardianWatch::GuardianWatch() {
    watching = this;
    display::watchGuardian([this](int fd) { watch(fd); });
}

GuardianWatch::~GuardianWatch() {
    delete notifier_.data();
    if (watching == this) {
        display::watchGuardian({});
        watching = nullptr;
    }
}

void GuardianWatch::watch(int fd) {
    // The old notifier may be the one whose signal runs now: it is switched off at once, and goes
    // once the event loop has left it.
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (fd < 0)
        return;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(notifier_.data(), &QSocketNotifier::activated, [] { display::guardianLinkReadable(); });
}

} // namespace ui
