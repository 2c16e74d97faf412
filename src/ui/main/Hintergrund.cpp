/*
 * Runs work on its own thread while a local event loop keeps the window's thread drawing. The
 * central widget and the menu bar are disabled meanwhile and later given back their earlier
 * enabled state. Focus returns to where it was, and an exception from the work is carried over and
 * rethrown on the caller's thread after the join.
 */
#include "ui/main/Hintergrund.h"

#include "platform/Plattform.h"

#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

#include <exception>
#include <thread>

namespace velmora {

Hintergrund::Hintergrund(QMainWindow& fenster, Plattform& plattform)
    : m_Fenster(fenster), m_Plattform(plattform)
{
}

void Hintergrund::Fuehre(const std::function<void()>& arbeit)
{
    Sanduhr sanduhr(m_Plattform);
    m_Laeuft = true;
    // The window's own controls and menus, not the window: a dialog it owns stays usable.
    // Disabling takes the focus away; it comes back where it was.
    QPointer<QWidget> fokus = QApplication::focusWidget();
    QPointer<QWidget> steuerung = m_Fenster.centralWidget();
    QPointer<QWidget> menues = m_Fenster.menuBar();
    // The states are remembered so that a part that was already disabled before the work stays
    // disabled afterwards.
    const bool steuerungAn = steuerung && steuerung->isEnabled();
    const bool menuesAn = menues && menues->isEnabled();
    if (steuerung) {
        steuerung->setEnabled(false);
    }
    if (menues) {
        menues->setEnabled(false);
    }
    QEventLoop schleife;
    std::exception_ptr fehler;
    std::thread faden([&] {
        try {
            arbeit();
        } catch (...) {
            fehler = std::current_exception();
        }
        // Queued to the loop's thread, so the quit still arrives if the work ends before exec has
        // started.
        QMetaObject::invokeMethod(&schleife, &QEventLoop::quit, Qt::QueuedConnection);
    });
    schleife.exec();
    faden.join();
    if (steuerung) {
        steuerung->setEnabled(steuerungAn);
    }
    if (menues) {
        menues->setEnabled(menuesAn);
    }
    if (fokus) {
        fokus->setFocus();
    }
    m_Laeuft = false;
    if (fehler) {
        std::rethrow_exception(fehler);
    }
}

} // namespace velmora
