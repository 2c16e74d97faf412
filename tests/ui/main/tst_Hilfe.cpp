// Help: F1 anywhere in the main window, the help button and menu item that queue an F1
// press, the help file found through the program's folder; and the real help window with
// the program's help file, a help context deep in a file, and a file it cannot read.
#include "FakePlattform.h"
#include "platform/HilfeFenster.h"
#include "platform/QtPlattform.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>

#include <memory>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

QString ErwarteteHilfeDatei()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Velmora.hlp"));
}

QList<HilfeFenster*> SichtbareHilfefenster()
{
    QList<HilfeFenster*> fenster;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* hilfe = qobject_cast<HilfeFenster*>(w); hilfe != nullptr && hilfe->isVisible()) {
            fenster.append(hilfe);
        }
    }
    return fenster;
}

bool Schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size();
}

} // namespace

class tst_Hilfe : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::FakePlattform> m_Plattform;
    std::unique_ptr<frmHaupt> m_Fenster;

    frmHaupt& F() { return *m_Fenster; }

    QWidget* Steuerelement(const QString& name)
    {
        if (name == u"menuBar"_s) {
            return F().menuBar();
        }
        return F().findChild<QWidget*>(name);
    }

    void PruefeEinenAufruf(QWidget* fokus)
    {
        QCOMPARE(m_Plattform->HilfeAufrufe.size(), 1);
        const auto& aufruf = m_Plattform->HilfeAufrufe.constFirst();
        QCOMPARE(aufruf.Datei, ErwarteteHilfeDatei());
        QCOMPARE(aufruf.Kontext, 1000);
        QCOMPARE(aufruf.Fokus.data(), fokus);
    }

private Q_SLOTS:
    void init()
    {
        m_Plattform = std::make_unique<test::FakePlattform>();
        m_Fenster = std::make_unique<frmHaupt>(*m_Plattform);
        m_Fenster->show();
        QVERIFY(QTest::qWaitForWindowActive(m_Fenster.get()));
    }
    void cleanup()
    {
        m_Fenster.reset();
        m_Plattform.reset();
    }

    void knopfUndMenueSendenF1_data()
    {
        QTest::addColumn<bool>("knopf");
        QTest::newRow("help button") << true;
        QTest::newRow("menu item") << false;
    }

    void knopfUndMenueSendenF1()
    {
        QFETCH(bool, knopf);
        F().txtKey->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().txtKey));

        if (knopf) {
            F().cmdHelp->click();
        } else {
            F().mnuInhalt->trigger();
        }

        // The focus moves at once; the help opens only when the queued F1 is handled.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().Text1));
        QCOMPARE(m_Plattform->HilfeAufrufe.size(), 0);
        QTRY_COMPARE(m_Plattform->HilfeAufrufe.size(), 1);
        PruefeEinenAufruf(F().Text1);
        // One press, one help.
        QCoreApplication::processEvents();
        QCOMPARE(m_Plattform->HilfeAufrufe.size(), 1);
        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
    }

    void tastenImFenster_data()
    {
        QTest::addColumn<QString>("steuerelement");
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("umschalt");
        QTest::addColumn<bool>("hilfe");
        // clang-format off
        QTest::newRow("F1 in the editor")        << "Text1"     << int(Qt::Key_F1) << int(Qt::NoModifier)    << true;
        QTest::newRow("F1 in the key word")      << "txtKey"    << int(Qt::Key_F1) << int(Qt::NoModifier)    << true;
        QTest::newRow("F1 on the scroll bar")    << "vsbLetter" << int(Qt::Key_F1) << int(Qt::NoModifier)    << true;
        QTest::newRow("F1 on a toolbar button")  << "cmdCode"   << int(Qt::Key_F1) << int(Qt::NoModifier)    << true;
        QTest::newRow("F1 in the menu bar")      << "menuBar"   << int(Qt::Key_F1) << int(Qt::NoModifier)    << true;
        QTest::newRow("F2 in the editor")        << "Text1"     << int(Qt::Key_F2) << int(Qt::NoModifier)    << false;
        QTest::newRow("Shift+F1 in the editor")  << "Text1"     << int(Qt::Key_F1) << int(Qt::ShiftModifier) << false;
        // clang-format on
    }

    void tastenImFenster()
    {
        QFETCH(QString, steuerelement);
        QFETCH(int, taste);
        QFETCH(int, umschalt);
        QFETCH(bool, hilfe);
        QWidget* ziel = Steuerelement(steuerelement);
        QVERIFY(ziel != nullptr);
        ziel->setFocus();
        F().Text1->setPlainText(QStringLiteral("Text"));

        QTest::keyClick(ziel, Qt::Key(taste), Qt::KeyboardModifiers(umschalt));
        QCoreApplication::processEvents();

        if (!hilfe) {
            QCOMPARE(m_Plattform->HilfeAufrufe.size(), 0);
            return;
        }
        PruefeEinenAufruf(QApplication::focusWidget());
        // F1 is the help key and nothing else: the editor keeps its text.
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("Text"));
    }

    void f1ImOffenenMenue_data()
    {
        QTest::addColumn<QString>("menue");
        QTest::newRow("help menu, on its contents item") << "mnuHilfe";
        QTest::newRow("file menu from the editor's right click") << "mnuDatei";
    }

    void f1ImOffenenMenue()
    {
        QFETCH(QString, menue);
        auto* offen = F().findChild<QMenu*>(menue);
        QVERIFY(offen != nullptr);
        F().Text1->setFocus();
        offen->popup(F().Text1->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(offen->isVisible());
        offen->setActiveAction(offen == F().mnuHilfe ? F().mnuInhalt : F().mnuDrucken);

        QTest::keyClick(offen, Qt::Key_F1);

        QTRY_COMPARE(m_Plattform->HilfeAufrufe.size(), 1);
        QCOMPARE(m_Plattform->HilfeAufrufe[0].Kontext, 1000);
        QCOMPARE(m_Plattform->HilfeAufrufe[0].Datei, ErwarteteHilfeDatei());
        QTRY_VERIFY(!offen->isVisible());
        // The highlighted item itself does not run.
        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
    }

    void f1InEinemAnderenFenster()
    {
        QLineEdit fremd;
        fremd.show();
        QVERIFY(QTest::qWaitForWindowActive(&fremd));
        QTest::keyClick(&fremd, Qt::Key_F1);
        QCoreApplication::processEvents();
        QCOMPARE(m_Plattform->HilfeAufrufe.size(), 0);
    }

    void hilfeDateiAusDemProgrammordner()
    {
        // A file dialog may leave the current directory elsewhere.
        QTemporaryDir anderswo;
        const QString vorher = QDir::currentPath();
        QVERIFY(QDir::setCurrent(anderswo.path()));
        QTest::keyClick(F().Text1, Qt::Key_F1);
        QDir::setCurrent(vorher);

        QCOMPARE(m_Plattform->HilfeAufrufe.size(), 1);
        QCOMPARE(m_Plattform->HilfeAufrufe[0].Datei, ErwarteteHilfeDatei());
        QVERIFY(QDir::isAbsolutePath(m_Plattform->HilfeAufrufe[0].Datei));
    }

    // The whole way with the real platform and the program's own help file.
    void echteHilfeMitF1()
    {
        QtPlattform plattform;
        frmHaupt haupt(plattform);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowActive(&haupt));
        QCOMPARE(SichtbareHilfefenster().size(), 0);

        QTest::keyClick(haupt.Text1, Qt::Key_F1);
        QTRY_COMPARE(SichtbareHilfefenster().size(), 1);
        HilfeFenster* hilfe = SichtbareHilfefenster().constFirst();
        QCOMPARE(hilfe->windowTitle(), QStringLiteral("Velmora - Hilfe"));
        const QString text = hilfe->Browser()->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Velmora macht einen Text unlesbar")),
                 qPrintable(text.left(200)));
        QTRY_VERIFY(QApplication::activeWindow() == hilfe);

        // The help button opens the same window again rather than a second one.
        haupt.activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == &haupt);
        haupt.cmdHelp->click();
        QTRY_VERIFY(QApplication::activeWindow() == hilfe);
        QCOMPARE(SichtbareHilfefenster().size(), 1);
    }

    // The help window opens over the main window, and never beyond the screen's edges.
    void lage_data()
    {
        QTest::addColumn<QString>("haupt"); // where the main window stands
        QTest::newRow("main window in the middle") << "Mitte";
        QTest::newRow("main window in the top left corner") << "ObenLinks";
        QTest::newRow("main window partly beyond the bottom right") << "UntenRechts";
    }

    void lage()
    {
        QFETCH(QString, haupt);
        QtPlattform plattform;
        frmHaupt f(plattform);
        const QRect frei = f.screen()->availableGeometry();
        const QSize groesse = f.frameGeometry().size();
        if (haupt == QLatin1String("Mitte")) {
            f.move(frei.center() - QPoint(groesse.width() / 2, groesse.height() / 2));
        } else if (haupt == QLatin1String("ObenLinks")) {
            f.move(frei.topLeft());
        } else {
            f.move(frei.bottomRight() - QPoint(groesse.width() / 3, groesse.height() / 3));
        }
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));

        plattform.ZeigeHilfe(&f, ErwarteteHilfeDatei(), 1000);
        QTRY_COMPARE(SichtbareHilfefenster().size(), 1);
        HilfeFenster* hilfe = SichtbareHilfefenster().constFirst();
        QVERIFY(QTest::qWaitForWindowExposed(hilfe));
        const QRect rahmen = hilfe->frameGeometry();
        QVERIFY2(frei.contains(rahmen), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(rahmen.x())
                                                       .arg(rahmen.y())
                                                       .arg(rahmen.width())
                                                       .arg(rahmen.height())));
        if (haupt == QLatin1String("Mitte")) {
            const QPoint abstand = rahmen.center() - f.frameGeometry().center();
            QVERIFY(qAbs(abstand.x()) <= 1 && qAbs(abstand.y()) <= 1);
        } else if (haupt == QLatin1String("ObenLinks")) {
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

    void oeffnetAmKontext()
    {
        QFETCH(int, kontext);
        QFETCH(QString, ersteZeile);
        QTemporaryDir ordner;
        QByteArray html = "<html><body>";
        const QByteArray fuellung = QByteArray("<p>Fülltext</p>").repeated(150);
        html += fuellung + "<h2><a name=\"1000\"></a>Abschnitt 1000</h2>" + fuellung +
                "<h2><a name=\"1010\"></a>Abschnitt 1010</h2>" + fuellung + "</body></html>";
        const QString datei = ordner.filePath(QStringLiteral("Velmora.hlp"));
        QVERIFY(Schreibe(datei, html));

        QtPlattform plattform;
        plattform.ZeigeHilfe(nullptr, datei, kontext);

        QTRY_COMPARE(SichtbareHilfefenster().size(), 1);
        QTextBrowser* browser = SichtbareHilfefenster().constFirst()->Browser();
        QTRY_VERIFY(browser->verticalScrollBar()->value() > 0);
        QTRY_COMPARE(browser->cursorForPosition(QPoint(4, 4)).block().text(), ersteZeile);
    }

    void unlesbareHilfedatei_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ordner");
        QTest::newRow("missing file") << "fehlt.hlp" << false;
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

        QTRY_COMPARE(SichtbareHilfefenster().size(), 1);
        QCOMPARE(SichtbareHilfefenster().constFirst()->Browser()->toPlainText(),
                 QStringLiteral("Die Hilfedatei „%1“ ist nicht vorhanden oder kann nicht "
                                "gelesen werden.")
                     .arg(datei));
    }

    // The program's help file: UTF-8, an anchor for the window's context, and every link
    // inside it lands on an anchor.
    void hilfedateiDesProgramms()
    {
        QFile datei(ErwarteteHilfeDatei());
        QVERIFY2(datei.open(QIODevice::ReadOnly), qPrintable(datei.fileName()));
        const QByteArray bytes = datei.readAll();
        const QString html = QString::fromUtf8(bytes);
        QCOMPARE(html.toUtf8(), bytes);
        QVERIFY(!html.contains(QChar::ReplacementCharacter));

        QStringList anker;
        static const QRegularExpression name(QStringLiteral(R"re(<a name="([^"]+)")re"));
        for (auto it = name.globalMatch(html); it.hasNext();) {
            anker.append(it.next().captured(1));
        }
        QVERIFY(anker.contains(QStringLiteral("1000")));
        QCOMPARE(QSet<QString>(anker.begin(), anker.end()).size(), anker.size());

        static const QRegularExpression verweis(QStringLiteral(R"re(href="#([^"]+)")re"));
        int verweise = 0;
        for (auto it = verweis.globalMatch(html); it.hasNext(); ++verweise) {
            const QString ziel = it.next().captured(1);
            QVERIFY2(anker.contains(ziel), qPrintable(ziel));
        }
        QVERIFY(verweise > 0);
    }
};

QTEST_MAIN(tst_Hilfe)
#include "tst_Hilfe.moc"
