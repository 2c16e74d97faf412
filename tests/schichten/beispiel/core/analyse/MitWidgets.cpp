#include <QWidget>
#include <QtWidgets/QLabel>
#include <QImage>
