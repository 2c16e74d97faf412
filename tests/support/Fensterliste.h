#pragma once

#include <QApplication>
#include <QList>
#include <QWidget>

namespace velmora::test {

// The visible top-level windows of one kind.
template <class T> QList<T*> SichtbareFenster()
{
    QList<T*> fenster;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* gesucht = qobject_cast<T*>(w); gesucht != nullptr && gesucht->isVisible()) {
            fenster.append(gesucht);
        }
    }
    return fenster;
}

} // namespace velmora::test
