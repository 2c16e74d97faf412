#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QPoint>
#include <QWidget>

namespace velmora::test {

// Moves the pointer. Offscreen this sends the enter, leave and move events of a real one.
inline void Bewege(QPoint punkt)
{
    QCursor::setPos(punkt);
    QCoreApplication::processEvents();
}

// The centre of a widget in screen pixels.
inline QPoint Mitte(const QWidget* w)
{
    return w->mapToGlobal(w->rect().center());
}

} // namespace velmora::test
