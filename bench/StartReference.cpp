// The reference for the start's timing: the least a Qt Widgets program does to show one window
// that takes a key (a maximised window with one button, activated), built as Glim is built.
#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QPushButton(QStringLiteral("Continue")));
    window.showMaximized();
    window.activateWindow();
    return QApplication::exec();
}
