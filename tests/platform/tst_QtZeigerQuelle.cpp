// The pointer source of the Qt platform: the control under a point, lifted from Qt's inner
// parts to the control that owns them, answered from the pointer's own events where the
// pointer is and from Qt elsewhere; on Wayland nothing outside the pointer's window.
#include "platform/QtZeigerQuelle.h"

#include "Zeiger.h"

#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace velmora;
using namespace Qt::StringLiterals;
using velmora::test::Bewege;
using velmora::test::Mitte;

class tst_QtZeigerQuelle : public QObject
{
    Q_OBJECT

private:
    // A window built as ours are: named controls on a central surface.
    std::unique_ptr<QMainWindow> m_Fenster;
    QPlainTextEdit* m_Editor = nullptr;
    QGroupBox* m_Rahmen = nullptr;

    QPoint Punkt(const QString& wo) const
    {
        if (wo == u"viewport") {
            return Mitte(m_Editor->viewport());
        }
        if (wo == u"scrollbar") {
            return Mitte(m_Editor->verticalScrollBar());
        }
        if (wo == u"rahmen") {
            return m_Rahmen->mapToGlobal(QPoint(2, m_Rahmen->height() - 3));
        }
        if (wo == u"flaeche") {
            return m_Fenster->centralWidget()->mapToGlobal(QPoint(380, 250));
        }
        if (wo == u"menubar") {
            return m_Fenster->menuBar()->mapToGlobal(QPoint(m_Fenster->menuBar()->width() - 5, 5));
        }
        if (wo == u"draussen") {
            return m_Fenster->frameGeometry().topLeft() - QPoint(5, 5);
        }
        return Mitte(m_Fenster->findChild<QWidget*>(wo));
    }

private Q_SLOTS:
    void init()
    {
        // Away from where the window opens: the offscreen platform sends crossing events
        // only for pointer moves, not for a window that opens under a resting pointer.
        Bewege(QPoint(1, 1));
        m_Fenster = std::make_unique<QMainWindow>();
        m_Fenster->setObjectName(u"frmProbe"_s);
        m_Fenster->menuBar()->addMenu(u"&Datei"_s);
        // The central surface has a name of its own, as a designer's form gives it.
        auto* flaeche = new QWidget(m_Fenster.get());
        flaeche->setObjectName(u"centralwidget"_s);
        m_Fenster->setCentralWidget(flaeche);
        auto* knopf = new QToolButton(flaeche);
        knopf->setObjectName(u"cmdNeu"_s);
        knopf->setGeometry(10, 10, 40, 30);
        m_Editor = new QPlainTextEdit(flaeche);
        m_Editor->setObjectName(u"Text1"_s);
        m_Editor->setGeometry(10, 50, 300, 150);
        m_Editor->setPlainText(QString(u"Zeile\n"_s).repeated(100));
        m_Rahmen = new QGroupBox(u"Rahmen"_s, flaeche);
        m_Rahmen->setObjectName(u"Rahmen"_s);
        m_Rahmen->setGeometry(10, 210, 200, 80);
        auto* tafel = new QLabel(u"Tafel"_s, m_Rahmen);
        tafel->setObjectName(u"Tafel"_s);
        tafel->setGeometry(10, 20, 80, 20);
        m_Fenster->setGeometry(100, 100, 420, 320);
        m_Fenster->show();
        QVERIFY(QTest::qWaitForWindowActive(m_Fenster.get()));
    }
    void cleanup() { m_Fenster.reset(); }

    void fensterAmPunkt_data()
    {
        QTest::addColumn<QString>("wo");
        QTest::addColumn<QString>("erwartet"); // object name; empty for no window
        // clang-format off
        QTest::newRow("a control")             << "cmdNeu"    << "cmdNeu";
        QTest::newRow("editor's viewport")     << "viewport"  << "Text1";
        QTest::newRow("editor's scroll bar")   << "scrollbar" << "Text1";
        QTest::newRow("control in a frame")    << "Tafel"     << "Tafel";
        QTest::newRow("frame's own surface")   << "rahmen"    << "Rahmen";
        QTest::newRow("bare window surface")   << "flaeche"   << "frmProbe";
        QTest::newRow("menu bar")              << "menubar"   << "frmProbe";
        QTest::newRow("beside the window")     << "draussen"  << "";
        // clang-format on
    }

    // Asked for a point away from the pointer, the source asks Qt; for the point under the
    // pointer it answers from the pointer's own events. Both give the same control.
    void fensterAmPunkt()
    {
        QFETCH(QString, wo);
        QFETCH(QString, erwartet);
        QtZeigerQuelle quelle(false);
        const QPoint punkt = Punkt(wo);

        Bewege(m_Fenster->frameGeometry().bottomRight() + QPoint(20, 20));
        const QWidget* ist = quelle.FindeFensterAmPunkt(punkt);
        QCOMPARE(ist ? ist->objectName() : QString(), erwartet);
        QCOMPARE(quelle.HoleZeigerposition(), QCursor::pos());

        Bewege(punkt);
        QCOMPARE(quelle.HoleZeigerposition(), punkt);
        ist = quelle.FindeFensterAmPunkt(punkt);
        QCOMPARE(ist ? ist->objectName() : QString(), erwartet);
    }

    // Where the window system tells the pointer only over our own windows, a point away
    // from the pointer is unknown rather than taken from a stale position.
    void nurInnenKenntNurDenZeiger()
    {
        QtZeigerQuelle quelle(true);
        const QPoint knopf = Punkt(u"cmdNeu"_s);
        Bewege(knopf);
        QCOMPARE(quelle.FindeFensterAmPunkt(knopf)->objectName(), u"cmdNeu"_s);
        QCOMPARE(quelle.FindeFensterAmPunkt(Punkt(u"viewport"_s)), nullptr);
        Bewege(m_Fenster->frameGeometry().bottomRight() + QPoint(20, 20));
        QCOMPARE(quelle.FindeFensterAmPunkt(knopf), nullptr);
    }

    // The right and bottom edges of the screen that holds the point.
    void bildschirm()
    {
        QtZeigerQuelle quelle(false);
        const QRect flaeche = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(quelle.HoleBildschirmGroesse(flaeche.center()),
                 QSize(flaeche.x() + flaeche.width(), flaeche.y() + flaeche.height()));
    }
};

QTEST_MAIN(tst_QtZeigerQuelle)
#include "tst_QtZeigerQuelle.moc"
