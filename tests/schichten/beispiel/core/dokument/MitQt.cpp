#include <QByteArray>
