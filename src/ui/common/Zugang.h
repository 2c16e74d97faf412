#pragma once

#include <QAccessible>
#include <QLatin1String>
#include <QObject>
#include <QString>

namespace velmora {

// Makes Qt's accessibility ask for `Schnittstelle` (constructed from an Objekt*) whenever it
// meets an object of class Objekt, so that a screen reader hears what that control means.
// Call from Objekt's constructor; only the first call registers.
template <class Objekt, class Schnittstelle> void MeldeZugangAn()
{
    static const bool angemeldet = [] {
        QAccessible::installFactory(
            [](const QString& klasse, QObject* objekt) -> QAccessibleInterface* {
                if (klasse == QLatin1String(Objekt::staticMetaObject.className())) {
                    return new Schnittstelle(static_cast<Objekt*>(objekt));
                }
                return nullptr;
            });
        return true;
    }();
    Q_UNUSED(angemeldet);
}

} // namespace velmora
