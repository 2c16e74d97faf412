// Help: F1 anywhere in the main window, the help button and menu item that queue an F1
// press, the help file found through the program's folder; and the whole way to the real
// help window with the program's own help file.
#include "Fensterliste.h"
#include "HauptfensterTest.h"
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
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <memory>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// The path is built from the executable's folder rather than the current directory, and it is
// absolute; hilfeDateiAusDemProgrammordner relies on this.
QString ErwarteteHilfeDatei()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Velmora.hlp"));
}

} // namespace

class tst_Hilfe : public test::HauptfensterTest
{
    Q_OBJECT

private:
    // The name "menuBar" is answered with the window's menuBar(); every other name is looked up by
    // object name among the window's children, giving nullptr when there is no match.
    QWidget* Steuerelement(const QString& name)
    {
        if (name == u"menuBar"_s) {
            return F().menuBar();
        }
        return F().findChild<QWidget*>(name);
    }

    // Requires exactly one help call: to the program's help file, for context 1000, with the given
    // widget recorded as the focus (compared through data()).
    void PruefeEinenAufruf(QWidget* fokus)
    {
        QCOMPARE(m_Plattform->HilfeAufrufe.size(), 1);
        const auto& aufruf = m_Plattform->HilfeAufrufe.constFirst();
        QCOMPARE(aufruf.Datei, ErwarteteHilfeDatei());
        QCOMPARE(aufruf.Kontext, 1000);
        QCOMPARE(aufruf.Fokus.data(), fokus);
    }

private Q_SLOTS:
    void knopfUndMenueSendenF1_data()
    {
        QTest::addColumn<bool>("knopf");
        QTest::newRow("help button") << true;
        QTest::newRow("menu item") << false;
    }

    void knopfUndMenueSendenF1()
    {
        QFETCH(bool, knopf);
        // The focus starts in the key word so the test can see it move to the editor.
        F().txtKey->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().txtKey));

        if (knopf) {
            F().cmdHelp->click();
        } else {
            F().mnuInhalt->trigger();
        }

        // The focus moves at once; the help opens only when the queued F1 is handled.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().Text1));
        // A count of zero right after the click shows the F1 is queued rather than handled at
        // once; QTRY_COMPARE then runs the event loop until the call arrives.
        QCOMPARE(m_Plattform->HilfeAufrufe.size(), 0);
        QTRY_COMPARE(m_Plattform->HilfeAufrufe.size(), 1);
        // The recorded focus is the editor because the focus moved before the queued F1 was
        // handled.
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
        // The text is set after the focus so the final comparison can show that F1 typed nothing.
        F().Text1->setPlainText(QStringLiteral("Text"));

        QTest::keyClick(ziel, Qt::Key(taste), Qt::KeyboardModifiers(umschalt));
        // Lets any queued help handling finish before the calls are counted.
        QCoreApplication::processEvents();

        if (!hilfe) {
            QCOMPARE(m_Plattform->HilfeAufrufe.size(), 0);
            return;
        }
        // Whatever holds the focus after the press must be the focus passed to the help.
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
        // The menu pops up at point (10, 10) of the editor, mapped to screen coordinates.
        offen->popup(F().Text1->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(offen->isVisible());
        // An item is highlighted so that F1 must open the help for context 1000 instead of running
        // that item.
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
        // A window that is not the main window; F1 there must reach no help call.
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
        // The directory is restored before the checks, so a failing QCOMPARE cannot leave it
        // changed for later tests.
        QDir::setCurrent(vorher);

        QCOMPARE(m_Plattform->HilfeAufrufe.size(), 1);
        QCOMPARE(m_Plattform->HilfeAufrufe[0].Datei, ErwarteteHilfeDatei());
        QVERIFY(QDir::isAbsolutePath(m_Plattform->HilfeAufrufe[0].Datei));
    }

    // The whole way with the real platform and the program's own help file.
    void echteHilfeMitF1()
    {
        // Uses the real platform and its own window rather than m_Plattform and the fixture's
        // window.
        QtPlattform plattform;
        frmHaupt haupt(plattform);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowActive(&haupt));
        QCOMPARE(test::SichtbareFenster<HilfeFenster>().size(), 0);

        QTest::keyClick(haupt.Text1, Qt::Key_F1);
        // One F1 must produce exactly one visible help window.
        QTRY_COMPARE(test::SichtbareFenster<HilfeFenster>().size(), 1);
        HilfeFenster* hilfe = test::SichtbareFenster<HilfeFenster>().constFirst();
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
        // Still one window, so the existing window was reused.
        QCOMPARE(test::SichtbareFenster<HilfeFenster>().size(), 1);
    }

    // The program's help file: UTF-8, an anchor for the window's context, and every link
    // inside it lands on an anchor.
    void hilfedateiDesProgramms()
    {
        QFile datei(ErwarteteHilfeDatei());
        QVERIFY2(datei.open(QIODevice::ReadOnly), qPrintable(datei.fileName()));
        const QByteArray bytes = datei.readAll();
        const QString html = QString::fromUtf8(bytes);
        // The bytes survive a round trip through QString only if the file is valid UTF-8.
        QCOMPARE(html.toUtf8(), bytes);
        QVERIFY(!html.contains(QChar::ReplacementCharacter));

        QStringList anker;
        // Collects every anchor written as <a name="..."> with double quotes; other spellings are
        // not counted.
        static const QRegularExpression name(QStringLiteral(R"re(<a name="([^"]+)")re"));
        for (auto it = name.globalMatch(html); it.hasNext();) {
            anker.append(it.next().captured(1));
        }
        // The anchor 1000 is the context the window asks for in PruefeEinenAufruf.
        QVERIFY(anker.contains(QStringLiteral("1000")));
        // The set is the same size as the list only when no anchor name repeats.
        QCOMPARE(QSet<QString>(anker.begin(), anker.end()).size(), anker.size());

        static const QRegularExpression verweis(QStringLiteral(R"re(href="#([^"]+)")re"));
        int verweise = 0;
        // The loop's increment counts each matched link, so the count is kept even though the body
        // only checks the target.
        for (auto it = verweis.globalMatch(html); it.hasNext(); ++verweise) {
            const QString ziel = it.next().captured(1);
            QVERIFY2(anker.contains(ziel), qPrintable(ziel));
        }
        // Rules out a file that passes only because it has no links at all.
        QVERIFY(verweise > 0);
    }
};

QTEST_MAIN(tst_Hilfe)
#include "tst_Hilfe.moc"
