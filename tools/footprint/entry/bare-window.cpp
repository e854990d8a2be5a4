#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>

/// The least that a Qt program with a window and a tray icon can be. The arguments are the window's width and height.
int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    QWidget window;
    window.resize(arguments.value(1).toInt(), arguments.value(2).toInt());
    window.show();

    QPixmap square(22, 22);
    square.fill(Qt::darkGray);
    QSystemTrayIcon icon(square);
    icon.show();
    return QApplication::exec();
}
