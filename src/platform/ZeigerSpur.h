#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;
class QWindow;

namespace velmora {

// Follows the pointer through the mouse events that Qt delivers to the program's own
// windows, so that while the pointer rests on one of them its position and window are known
// without asking the window system: on X11 each such question is a round trip to the
// server, and the tooltip poll asks two of them 200 times a second. Where the events cannot
// be trusted (pointer outside, a button held, a modal window up) it knows nothing and the
// caller asks the window system.
class ZeigerSpur : public QObject
{
public:
    // Watches from the start where the application object exists already: a pointer that
    // came to rest before the watching began sends no more events.
    ZeigerSpur();

    // Starts watching the application's events; the first call only.
    void Beobachte();

    // The top-level window that the pointer is known to be over, or nullptr.
    QWidget* Fenster() const;
    QPoint Position() const { return m_Position; }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    bool m_Beobachtet = false;
    QPointer<QWindow> m_Fenster;
    QPointer<QWidget> m_Widget;
    QPoint m_Position;
};

} // namespace velmora
