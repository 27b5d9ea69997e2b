// The reference for the start's timing: the least a Qt Widgets program does to show one window
// that takes a key (a maximised window with one button, activated), built as Glim is built.
//     glim_start_reference [--size WxH]
// With --size the window covers that much of the screen from its top-left corner, as the game's
// window covers it: without a window manager a maximised window keeps the size of its button.
#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QPushButton(QStringLiteral("Continue")));
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--size"));
        at >= 0 && at + 1 < arguments.size()) {
        const auto size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(arguments[at + 1]);
        if (!size.hasMatch()) {
            std::fprintf(stderr, "glim_start_reference: --size wants WIDTHxHEIGHT\n");
            return 2;
        }
        window.setGeometry(QRect(window.screen()->geometry().topLeft(),
                                 QSize(size.captured(1).toInt(), size.captured(2).toInt())));
    }
    window.showMaximized();
    window.activateWindow();
    return QApplication::exec();
}
