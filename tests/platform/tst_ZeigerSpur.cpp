// The pointer spur of the Qt platform: it knows the pointer only while Qt's own events
// vouch for it, and otherwise leaves the question to the window system.
#include "platform/ZeigerSpur.h"

#include "Zeiger.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace velmora;
using velmora::test::Bewege;

class tst_ZeigerSpur : public QObject
{
    Q_OBJECT

private:
    // The spur under test. Each test builds it afresh in init, after the window is shown and the
    // pointer is parked outside it.
    std::unique_ptr<ZeigerSpur> m_Spur;
    std::unique_ptr<QWidget> m_Fenster;

private Q_SLOTS:
    // Order matters here. The window is exposed first, and the pointer goes to (5,5), outside the
    // window's area (100..299 by 100..249). Only then is the spur made and set watching, so it
    // starts with no window.
    void init()
    {
        m_Fenster = std::make_unique<QWidget>();
        m_Fenster->setGeometry(100, 100, 200, 150);
        m_Fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Fenster.get()));
        Bewege(QPoint(5, 5));
        m_Spur = std::make_unique<ZeigerSpur>();
        m_Spur->Beobachte();
    }
    void cleanup()
    {
        // The spur goes before the window, the reverse of how init builds them.
        m_Spur.reset();
        m_Fenster.reset();
    }

    void folgtDemZeigerImFenster()
    {
        // The pointer still rests at (5,5) from init, so no window is known yet. (150,160) then
        // lies inside the window.
        QCOMPARE(m_Spur->Fenster(), nullptr);
        Bewege(QPoint(150, 160));
        QCOMPARE(m_Spur->Fenster(), m_Fenster.get());
        QCOMPARE(m_Spur->Position(), QPoint(150, 160));
        Bewege(QPoint(151, 170));
        QCOMPARE(m_Spur->Position(), QPoint(151, 170));
    }

    void weissNichtsNachDemVerlassen()
    {
        Bewege(QPoint(150, 160));
        QCOMPARE(m_Spur->Fenster(), m_Fenster.get());
        // (400,400) is past the window's right edge at 300, so the pointer has left it.
        Bewege(QPoint(400, 400));
        QCOMPARE(m_Spur->Fenster(), nullptr);
    }

    void weissNichtsWennDasFensterGeht()
    {
        Bewege(QPoint(150, 160));
        // Hiding alone, with no pointer move, already clears the window. The window's destruction
        // afterwards must not bring back a stale one.
        m_Fenster->hide();
        QCOMPARE(m_Spur->Fenster(), nullptr);
        m_Fenster.reset();
        QCOMPARE(m_Spur->Fenster(), nullptr);
    }

    void weissNichtsMitGedrueckterTaste()
    {
        Bewege(QPoint(150, 160));
        // Local (50,60) in a window placed at (100,100) is the same spot as global (150,160).
        // While the button is held the spur answers nothing, and on release the window comes back.
        QTest::mousePress(m_Fenster->windowHandle(), Qt::LeftButton, {}, QPoint(50, 60));
        QCOMPARE(m_Spur->Fenster(), nullptr);
        QTest::mouseRelease(m_Fenster->windowHandle(), Qt::LeftButton, {}, QPoint(50, 60));
        QCOMPARE(m_Spur->Fenster(), m_Fenster.get());
    }

    void weissNichtsNebenEinemModalenFenster()
    {
        Bewege(QPoint(150, 160));
        QDialog dialog;
        dialog.setModal(true);
        // The dialog sits away from the pointer, yet being modal it blocks the window still under
        // it. After the dialog hides, a fresh move inside the window brings it back.
        dialog.setGeometry(400, 400, 100, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(m_Spur->Fenster(), nullptr);
        dialog.hide();
        Bewege(QPoint(152, 161));
        QCOMPARE(m_Spur->Fenster(), m_Fenster.get());
    }
};

QTEST_MAIN(tst_ZeigerSpur)
#include "tst_ZeigerSpur.moc"
