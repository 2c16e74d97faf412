// The real help window behind the platform: where it opens over its window, the help context
// it scrolls to deep in a file, and a file it cannot read.
#include "Fensterliste.h"
#include "platform/HilfeFenster.h"
#include "platform/QtPlattform.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Returns true only when the file opens for writing and every byte of inhalt is written; a short
// write counts as failure.
bool Schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size();
}

// A help file whose contexts 1000 and 1010 stand deep in the text.
QByteArray LangeHilfe()
{
    // The filler runs 150 paragraphs before, between and after the two headings, so each anchor
    // lies well below the first screen and reaching it needs a scroll.
    const QByteArray fuellung = QByteArray("<p>Fülltext</p>").repeated(150);
    return "<html><body>" + fuellung + "<h2><a name=\"1000\"></a>Abschnitt 1000</h2>" + fuellung +
           "<h2><a name=\"1010\"></a>Abschnitt 1010</h2>" + fuellung + "</body></html>";
}

} // namespace

// Each test opens help through QtPlattform::ZeigeHilfe and then finds the window with
// test::SichtbareFenster<HilfeFenster>; that helper is polled with QTRY because the window need
// not be visible as soon as the call returns.
class tst_HilfeFenster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The help window opens over its window, and never beyond the screen's edges.
    void lage_data()
    {
        QTest::addColumn<QString>("haupt"); // where the window that asks for help stands
        QTest::newRow("main window in the middle") << "Mitte";
        QTest::newRow("main window in the top left corner") << "ObenLinks";
        QTest::newRow("main window partly beyond the bottom right") << "UntenRechts";
    }

    void lage()
    {
        QFETCH(QString, haupt);
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(u"Velmora.hlp"_s);
        QVERIFY(Schreibe(datei, LangeHilfe()));
        QtPlattform plattform;
        // Smaller than the help window, so that by a corner of the screen it would reach past.
        QWidget f;
        f.resize(300, 200);
        // availableGeometry leaves out the screen's panels, so the checks below measure against
        // the part a window may use.
        const QRect frei = f.screen()->availableGeometry();
        const QSize groesse = f.frameGeometry().size();
        if (haupt == u"Mitte") {
            f.move(frei.center() - QPoint(groesse.width() / 2, groesse.height() / 2));
        } else if (haupt == u"ObenLinks") {
            f.move(frei.topLeft());
        } else {
            // Only a third of the frame is taken off the bottom right corner, so most of the
            // window lies beyond the screen: with an available area ending at (1919,1039) and a
            // 300x200 frame, the window moves to (1819,973).
            f.move(frei.bottomRight() - QPoint(groesse.width() / 3, groesse.height() / 3));
        }
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));

        plattform.ZeigeHilfe(&f, datei, 1000);
        // Exactly one window must show: a second call, or a window left over, would fail here.
        QTRY_COMPARE(test::SichtbareFenster<HilfeFenster>().size(), 1);
        HilfeFenster* hilfe = test::SichtbareFenster<HilfeFenster>().constFirst();
        QVERIFY(QTest::qWaitForWindowExposed(hilfe));
        const QRect rahmen = hilfe->frameGeometry();
        // On failure the message gives the help window's frame as x,y width x height.
        QVERIFY2(frei.contains(rahmen), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(rahmen.x())
                                                       .arg(rahmen.y())
                                                       .arg(rahmen.width())
                                                       .arg(rahmen.height())));
        // Centred windows may differ by one pixel, since halving an odd width or height rounds; at
        // the corners the help window must sit flush against the screen's edge.
        if (haupt == u"Mitte") {
            const QPoint abstand = rahmen.center() - f.frameGeometry().center();
            QVERIFY(qAbs(abstand.x()) <= 1 && qAbs(abstand.y()) <= 1);
        } else if (haupt == u"ObenLinks") {
            QCOMPARE(rahmen.topLeft(), frei.topLeft());
        } else {
            QCOMPARE(rahmen.bottomRight(), frei.bottomRight());
        }
    }

    void oeffnetAmKontext_data()
    {
        QTest::addColumn<int>("kontext");
        QTest::addColumn<QString>("ersteZeile");
        QTest::newRow("1000") << 1000 << "Abschnitt 1000";
        QTest::newRow("1010") << 1010 << "Abschnitt 1010";
    }

    // The file has the anchor deep in the text, so the browser must have scrolled (value above 0)
    // and the block at the viewport's top left must be the heading of that context.
    void oeffnetAmKontext()
    {
        QFETCH(int, kontext);
        QFETCH(QString, ersteZeile);
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(u"Velmora.hlp"_s);
        QVERIFY(Schreibe(datei, LangeHilfe()));

        QtPlattform plattform;
        plattform.ZeigeHilfe(nullptr, datei, kontext);

        QTRY_COMPARE(test::SichtbareFenster<HilfeFenster>().size(), 1);
        QTextBrowser* browser = test::SichtbareFenster<HilfeFenster>().constFirst()->Browser();
        QTRY_VERIFY(browser->verticalScrollBar()->value() > 0);
        // (4,4) is a point just inside the viewport's corner, in viewport coordinates, so it hits
        // the first line that shows.
        QTRY_COMPARE(browser->cursorForPosition(QPoint(4, 4)).block().text(), ersteZeile);
    }

    // A screen reader meets a window holding a document: read whole, the caret followed and
    // set, a line read where the caret stands.
    void alsDokument()
    {
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(u"Velmora.hlp"_s);
        QVERIFY(Schreibe(datei, "<html><body><h1><a name=\"1000\"></a>Velmora</h1>"
                                "<p>Erste Zeile.</p><p>Zweite Zeile.</p></body></html>"));
        QtPlattform plattform;
        plattform.ZeigeHilfe(nullptr, datei, 1000);
        QTRY_COMPARE(test::SichtbareFenster<HilfeFenster>().size(), 1);
        HilfeFenster* fenster = test::SichtbareFenster<HilfeFenster>().constFirst();
        QTextBrowser* browser = fenster->Browser();

        QAccessibleInterface* zugangFenster = QAccessible::queryAccessibleInterface(fenster);
        QCOMPARE(zugangFenster->role(), QAccessible::Window);
        QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(browser);
        QCOMPARE(zugang->role(), QAccessible::Document);
        QVERIFY(zugang->state().readOnly);
        QVERIFY(zugang->state().focusable);
        QCOMPARE(zugangFenster->indexOfChild(zugang), 0);

        QAccessibleTextInterface* text = zugang->textInterface();
        QVERIFY(text != nullptr);
        // Reading from 0 to characterCount takes the whole document; the heading and each
        // paragraph come out as lines joined by newlines.
        const QString ganz = text->text(0, text->characterCount());
        QCOMPARE(ganz, u"Velmora\nErste Zeile.\nZweite Zeile."_s);
        // indexOf gives a qsizetype, which the accessible text interface takes as int.
        const int zweite = static_cast<int>(ganz.indexOf(u"Zweite"));
        // The offset lies two characters into "Zweite", inside the line, not at its start.
        text->setCursorPosition(zweite + 2);
        QCOMPARE(browser->textCursor().position(), zweite + 2);
        QCOMPARE(text->cursorPosition(), zweite + 2);
        int anfang = 0;
        int ende = 0;
        QCOMPARE(text->textAtOffset(zweite + 2, QAccessible::LineBoundary, &anfang, &ende),
                 u"Zweite Zeile."_s);
        // Selection 0 from offset 0 to 7 covers exactly the seven letters of "Velmora".
        text->setSelection(0, 0, 7);
        QCOMPARE(browser->textCursor().selectedText(), u"Velmora"_s);
        QCOMPARE(text->selectionCount(), 1);
        // characterRect is in screen coordinates, so the viewport is mapped to global before the
        // two are compared; the character must lie where it is drawn.
        QVERIFY(text->characterRect(zweite).intersects(
            QRect(browser->viewport()->mapToGlobal(QPoint(0, 0)), browser->viewport()->size())));
        // A point taken from a character's rectangle must lead back to that same offset.
        QCOMPARE(text->offsetAtPoint(text->characterRect(zweite).center()), zweite);
    }

    void unlesbareHilfedatei_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ordner");
        QTest::newRow("missing file") << "fehlt.hlp" << false;
        // A folder with the help file's name exists but cannot be read as a file, like a missing
        // one.
        QTest::newRow("a folder by that name") << "Velmora.hlp" << true;
    }

    void unlesbareHilfedatei()
    {
        QFETCH(QString, name);
        QFETCH(bool, ordner);
        QTemporaryDir temp;
        const QString datei = temp.filePath(name);
        if (ordner) {
            QVERIFY(QDir(temp.path()).mkdir(name));
        }

        QtPlattform plattform;
        plattform.ZeigeHilfe(nullptr, datei, 1000);

        // Neither case raises an error box: the help window still opens and shows the message,
        // with the path, in place of the text.
        QTRY_COMPARE(test::SichtbareFenster<HilfeFenster>().size(), 1);
        QCOMPARE(test::SichtbareFenster<HilfeFenster>().constFirst()->Browser()->toPlainText(),
                 QStringLiteral("Die Hilfedatei „%1“ ist nicht vorhanden oder kann nicht "
                                "gelesen werden.")
                     .arg(datei));
    }
};

QTEST_MAIN(tst_HilfeFenster)
#include "tst_HilfeFenster.moc"
