// The yardstick for the program's start: a Qt Widgets program that shows an empty window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget fenster;
    fenster.show();
    return app.exec();
}
