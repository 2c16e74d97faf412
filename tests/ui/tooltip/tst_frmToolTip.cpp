// The tooltip window on the real platform layer (offscreen): which control a point belongs
// to, showing without taking the focus, and the tooltip at the real pointer position.
#include "HauptfensterTest.h"
#include "Zeiger.h"
#include "platform/QtPlattform.h"
#include "platform/QtZeigerQuelle.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"
#include "ui/tooltip/frmToolTip.h"
#include "ui/tooltip/modToolTip.h"

#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace velmora;
using velmora::test::Bewege;
using velmora::test::Mitte;

class tst_frmToolTip : public test::HauptfensterTest
{
    Q_OBJECT

private:
    modToolTip& T() { return *m_Fenster->ToolTip(); }
    frmToolTip& Tip() { return T().Fenster(); }

    void Tick(QPoint zeiger)
    {
        Bewege(zeiger);
        T().VerfolgeMaus();
    }

    // Away from where the window opens: the offscreen platform sends crossing events only
    // for pointer moves, not for a window that opens under a resting pointer.
    void VorDemFenster() override { Bewege(QPoint(1, 1)); }
    // The ticks of this test are given by hand.
    void MitDemFenster() override { Tip().tmrToolTip->stop(); }

public:
    tst_frmToolTip() : HauptfensterTest(Plattformart::Echt) {}

private Q_SLOTS:

    void fensterAmPunkt_data()
    {
        QTest::addColumn<QString>("wo");
        QTest::addColumn<QString>("erwartet"); // object name; empty for no window
        // clang-format off
        QTest::newRow("toolbar button")        << "cmdNew"           << "cmdNew";
        QTest::newRow("editor's viewport")     << "Text1.viewport"   << "Text1";
        QTest::newRow("editor's scroll bar")   << "Text1.scrollbar"  << "Text1";
        QTest::newRow("key field")             << "txtKey"           << "txtKey";
        QTest::newRow("scroll bar control")    << "vsbLetter"        << "vsbLetter";
        QTest::newRow("panel")                 << "SSPanel1"         << "SSPanel1";
        QTest::newRow("frame's own surface")   << "Rahmen2.rand"     << "Rahmen2";
        QTest::newRow("bare window surface")   << "flaeche"          << "frmHaupt";
        QTest::newRow("menu bar")              << "menubar"          << "frmHaupt";
        QTest::newRow("beside the window")     << "draussen"         << "";
        // clang-format on
    }

    void fensterAmPunkt()
    {
        QFETCH(QString, wo);
        QFETCH(QString, erwartet);

        QPoint punkt;
        if (wo == u"Text1.viewport") {
            punkt = Mitte(F().Text1->viewport());
        } else if (wo == u"Text1.scrollbar") {
            punkt = Mitte(F().Text1->verticalScrollBar());
        } else if (wo == u"Rahmen2.rand") {
            punkt = F().Rahmen2->mapToGlobal(QPoint(2, F().Rahmen2->height() - 3));
        } else if (wo == u"flaeche") {
            // Right of the key frame, below the editor: no control there.
            punkt = F().centralWidget()->mapToGlobal(QPoint(500, 300));
        } else if (wo == u"menubar") {
            punkt = F().menuBar()->mapToGlobal(QPoint(F().menuBar()->width() - 5, 5));
        } else if (wo == u"draussen") {
            punkt = F().frameGeometry().topLeft() - QPoint(5, 5);
        } else {
            punkt = Mitte(F().findChild<QWidget*>(wo));
        }
        // Asked for a point away from the pointer, the platform asks Qt; for the point
        // under the pointer it answers from the pointer's own events.
        Bewege(F().frameGeometry().bottomRight() + QPoint(20, 20));
        const QWidget* ist = m_Echt->Zeigerquelle().FindeFensterAmPunkt(punkt);
        QCOMPARE(ist ? ist->objectName() : QString(), erwartet);
        QCOMPARE(m_Echt->Zeigerquelle().HoleZeigerposition(), QCursor::pos());
        Bewege(punkt);
        QCOMPARE(m_Echt->Zeigerquelle().HoleZeigerposition(), punkt);
        ist = m_Echt->Zeigerquelle().FindeFensterAmPunkt(punkt);
        QCOMPARE(ist ? ist->objectName() : QString(), erwartet);
    }

    void zeigtOhneFokusZuNehmen()
    {
        F().txtKey->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().txtKey));

        const QPoint neu = Mitte(F().cmdNew);
        Tick(neu);
        QVERIFY(Tip().isVisible());
        QCOMPARE(Tip().geometry(), QRect(neu + QPoint(6, 18), Tip().lblToolTip->size()));
        QCOMPARE(Tip().lblToolTip->text(), QStringLiteral("  Neu  "));
        QCOMPARE(Tip().tmrToolTip->interval(), 5);
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(m_Fenster.get()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().txtKey));

        // Straight onto another tagged control: replaced, laid out at the new position.
        const QPoint oeffnen = Mitte(F().cmdOpen) + QPoint(3, 2);
        Tick(oeffnen);
        QVERIFY(Tip().isVisible());
        QCOMPARE(Tip().lblToolTip->text(), QStringLiteral("  Datei öffnen  "));
        QCOMPARE(Tip().geometry(), QRect(oeffnen + QPoint(6, 18), Tip().lblToolTip->size()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().txtKey));

        // Within the same control the tooltip stays where it is.
        Tick(oeffnen + QPoint(4, 4));
        QCOMPARE(Tip().geometry().topLeft(), oeffnen + QPoint(6, 18));

        Tick(F().centralWidget()->mapToGlobal(QPoint(500, 300)));
        QVERIFY(!Tip().isVisible());
        QCOMPARE(Tip().tmrToolTip->interval(), 1000);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().txtKey));
    }

    void zeigerVerlaesstDieFenster_data()
    {
        QTest::addColumn<bool>("nurInnen");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("X11: Qt's position is asked") << false << QStringLiteral("cmdNew");
        QTest::newRow("Wayland: left means gone") << true << QString();
    }

    // Where the window system reports the pointer only over our windows, its last position
    // after it left from a control is still on that control; the tooltip must go all the same.
    void zeigerVerlaesstDieFenster()
    {
        QFETCH(bool, nurInnen);
        QFETCH(QString, erwartet);
        QtZeigerQuelle quelle(nurInnen);
        modToolTip tracker(quelle);
        const QPoint neu = Mitte(F().cmdNew);
        Bewege(neu);
        tracker.VerfolgeMaus();
        QVERIFY(tracker.Fenster().isVisible());

        // Left without a motion event outside: the last position Qt knows stays on cmdNew.
        QEvent raus(QEvent::Leave);
        QCoreApplication::sendEvent(F().windowHandle(), &raus);
        QCOMPARE(QCursor::pos(), neu);
        const QWidget* ist = quelle.FindeFensterAmPunkt(quelle.HoleZeigerposition());
        QCOMPARE(ist ? ist->objectName() : QString(), erwartet);
        tracker.VerfolgeMaus();
        QCOMPARE(tracker.Fenster().isVisible(), !nurInnen);
    }

    void tipUnterDemZeigerVerstecktSich()
    {
        // The label lets the pointer through, so over the tooltip the platform finds the
        // tooltip window itself, which is no control: the tooltip hides.
        Tick(Mitte(F().cmdNew));
        QVERIFY(Tip().isVisible());
        const QPoint ueberDemTipp = Tip().geometry().center();
        QCOMPARE(m_Echt->Zeigerquelle().FindeFensterAmPunkt(ueberDemTipp),
                 static_cast<QWidget*>(&Tip()));

        Tick(ueberDemTipp);
        QVERIFY(!Tip().isVisible());
        QCOMPARE(Tip().tmrToolTip->interval(), 1000);
    }
};

QTEST_MAIN(tst_frmToolTip)
#include "tst_frmToolTip.moc"
