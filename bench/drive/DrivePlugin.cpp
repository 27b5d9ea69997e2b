// A Qt input plugin of the measurements' own that plays the player's part where no seat can be
// driven from outside (headless weston has none): loaded only when a measurement asks Qt for it,
//   QT_PLUGIN_PATH=BUILD/bench/plugins QT_QPA_GENERIC_PLUGINS=glimdrive:FIFO glim
// it reads commands from the FIFO, a line each, and hands the game's window the presses a player
// would make, as Qt's own input plugins hand it theirs:
//   click X Y      a left click at (X, Y) of the 640 x 480 scene (the widget named "Scene")
//   key NAME X Y   the key (End, Return) pressed and let go on the control at (X, Y) of the scene
// Once the window titled "Glim" is exposed it writes "shown" and the milliseconds since the epoch
// to FIFO.shown. Nothing of it is in the game: without the variable Qt never loads it.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <fcntl.h>
#include <unistd.h>

namespace {

QWidget* gameWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == QLatin1String("Glim") &&
            top->findChild<QWidget*>("Scene"))
            return top;
    return nullptr;
}

class Driver : public QObject {
  public:
    explicit Driver(const QString& fifo) : path_(fifo) {
        // Opened for writing too, so that the end of one writer is not the end of the commands.
        fd_ = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            qWarning("glimdrive: cannot open %s", qPrintable(fifo));
            return;
        }
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { readCommands(); });
        watch_.setInterval(10);
        connect(&watch_, &QTimer::timeout, this, [this] { reportShown(); });
        watch_.start();
    }

  private:
    void reportShown() {
        QWidget* window = gameWindow();
        if (!window || !window->windowHandle() || !window->windowHandle()->isExposed())
            return;
        watch_.stop();
        QFile shown(path_ + QStringLiteral(".shown"));
        if (shown.open(QIODevice::WriteOnly))
            shown.write("shown " + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + "\n");
    }

    void readCommands() {
        char bytes[512];
        ssize_t n;
        while ((n = ::read(fd_, bytes, sizeof bytes)) > 0)
            pending_.append(bytes, static_cast<int>(n));
        int end;
        while ((end = pending_.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending_.left(end).simplified().split(' ');
            pending_.remove(0, end + 1);
            run(words);
        }
    }

    void run(const QList<QByteArray>& words) {
        QWidget* window = gameWindow();
        if (!window || words.size() < 3)
            return;
        QWidget* scene = window->findChild<QWidget*>("Scene");
        const bool key = words[0] == "key" && words.size() == 4;
        const QPoint at(words[key ? 2 : 1].toInt(), words[key ? 3 : 2].toInt());
        if (words[0] == "click") {
            QWindow* handle = window->windowHandle();
            const QPointF local = scene->mapTo(window, at);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, local, local, window->mapToGlobal(local), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(handle, &event);
            }
        } else if (key) {
            QWidget* control = scene->childAt(at);
            const int code = words[1] == "End" ? Qt::Key_End : words[1] == "Return" ? Qt::Key_Return : 0;
            if (!control || !code)
                return;
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, code, Qt::NoModifier);
                QCoreApplication::sendEvent(control, &event);
            }
        }
    }

    QString path_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer watch_;
    QByteArray pending_;
};

} // namespace

class DrivePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "drive.json")
  public:
    QObject* create(const QString& key, const QString& fifo) override {
        if (key.compare(QLatin1String("glimdrive"), Qt::CaseInsensitive) != 0 || fifo.isEmpty())
            return nullptr;
        return new Driver(fifo);
    }
};

#include "DrivePlugin.moc"
