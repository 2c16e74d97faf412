// The main window as a screen reader meets it: presses that return before the command runs,
// descriptions that add to the name, the tooltip window's role.
#include "HauptfensterTest.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"
#include "ui/tooltip/frmToolTip.h"
#include "ui/tooltip/modToolTip.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <QSet>

#include <functional>
#include <memory>

using namespace velmora;

class tst_Zugang : public test::HauptfensterTest
{
    Q_OBJECT

private:
    // Finds the object by its object name anywhere under the window; a misspelled name gives
    // nullptr, which each caller's QVERIFY turns into a failure instead of a crash.
    QAccessibleInterface* Zugang(const QString& name)
    {
        auto* objekt = m_Fenster->findChild<QObject*>(name);
        return objekt != nullptr ? QAccessible::queryAccessibleInterface(objekt) : nullptr;
    }

private Q_SLOTS:
    void druecken_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("rolle");
        QTest::addColumn<QString>("vorgelesen");
        QTest::addColumn<QStringList>("meldungen");
        // Messages expected from a press with nothing loaded and no key: both encrypting commands
        // give a pair, decrypting gives its own pair, delete one and the key search only the
        // loading message.
        const QString leerV = QStringLiteral("Sie müssen eine Datei laden, oder Text eingeben!");
        const QString schluesselV = QStringLiteral("Sie müssen einen Schlüssel eingeben!");
        const QString leerE = QStringLiteral("Sie müssen eine Datei laden!");
        const QString schluesselE = QStringLiteral("Sie müssen ein Schlüsselwort eingeben!");
        const QString keineDatei = QStringLiteral("Es ist keine Datei vorhanden!");
        // clang-format off
        QTest::newRow("encrypt button") << "cmdCode"    << QAccessible::Button   << "Verschlüsseln" << QStringList{leerV, schluesselV};
        QTest::newRow("decrypt button") << "cmdDecode"  << QAccessible::Button   << "Entschlüsseln" << QStringList{leerE, schluesselE};
        QTest::newRow("delete button")  << "cmdDelete"  << QAccessible::Button   << "Datei löschen" << QStringList{keineDatei};
        QTest::newRow("encrypt item")   << "mnuCrypt"   << QAccessible::MenuItem << "Verschlüsseln" << QStringList{leerV, schluesselV};
        QTest::newRow("decrypt item")   << "mnuEncrypt" << QAccessible::MenuItem << "Entschlüsseln" << QStringList{leerE, schluesselE};
        QTest::newRow("delete item")    << "mnuDelete"  << QAccessible::MenuItem << "Löschen"       << QStringList{keineDatei};
        QTest::newRow("find key item")  << "mnuSuchen"  << QAccessible::MenuItem << "Schlüssel suchen..." << QStringList{leerE};
        // clang-format on
    }

    // The screen reader's press is answered before the command runs: a modal message would
    // otherwise hold the answer until the user closed it.
    void druecken()
    {
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, rolle);
        QFETCH(QString, vorgelesen);
        QFETCH(QStringList, meldungen);
        QAccessibleInterface* zugang = Zugang(name);
        QVERIFY(zugang != nullptr);
        QCOMPARE(zugang->role(), rolle);
        QCOMPARE(zugang->text(QAccessible::Name), vorgelesen);
        // Buttons and menu items alike must offer the press action a screen reader uses.
        QAccessibleActionInterface* aktionen = zugang->actionInterface();
        QVERIFY(aktionen != nullptr);
        QVERIFY(aktionen->actionNames().contains(QAccessibleActionInterface::pressAction()));

        aktionen->doAction(QAccessibleActionInterface::pressAction());
        // Right after doAction the list must still be empty: the command runs later, from the
        // event loop.
        QVERIFY2(m_Plattform->Meldungen.isEmpty(), "the command ran inside the press");
        // QTRY_COMPARE spins the event loop until the deferred command has shown its messages, or
        // times out.
        QTRY_COMPARE(m_Plattform->MeldungsTexte(), meldungen);
        // When the command is done, focus is back in the editor.
        QCOMPARE(m_Fenster->focusWidget(), m_Fenster->Text1);
    }

    // Mouse, keys and code press the button as before: the command has run when the click
    // returns.
    void klickBleibtSofort_data()
    {
        // Names the way a row presses Verschlüsseln; the test branches on these strings, and
        // anything unmatched falls through to click() from code.
        QTest::addColumn<QString>("weg");
        QTest::newRow("mouse") << "Maus";
        QTest::newRow("space on the button") << "Leertaste";
        QTest::newRow("shortcut Ctrl+V") << "Kuerzel";
        QTest::newRow("menu item triggered") << "Menue";
        QTest::newRow("click() from code") << "Code";
    }

    void klickBleibtSofort()
    {
        QFETCH(QString, weg);
        frmHaupt& f = *m_Fenster;
        if (weg == QLatin1String("Maus")) {
            QTest::mouseClick(f.cmdCode, Qt::LeftButton);
        } else if (weg == QLatin1String("Leertaste")) {
            f.cmdCode->setFocus();
            QTest::keyClick(f.cmdCode, Qt::Key_Space);
        } else if (weg == QLatin1String("Kuerzel")) {
            // Ctrl+V in the editor is the encrypt shortcut.
            QTest::keyClick(f.Text1, Qt::Key_V, Qt::ControlModifier);
        } else if (weg == QLatin1String("Menue")) {
            f.mnuCrypt->trigger();
        } else {
            f.cmdCode->click();
        }
        // Compared at once, without QTRY: a press deferred like the screen reader's would leave
        // the list empty here and fail.
        QCOMPARE(m_Plattform->MeldungsTexte(),
                 (QStringList{QStringLiteral("Sie müssen eine Datei laden, oder Text eingeben!"),
                              QStringLiteral("Sie müssen einen Schlüssel eingeben!")}));
    }

    // An empty description is expected where the name leaves nothing to add; the others must read
    // out their tooltip text.
    void beschreibungen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("beschreibung");
        // clang-format off
        QTest::newRow("button named as its tooltip") << "cmdNew"    << "";
        QTest::newRow("encrypt button")              << "cmdCode"   << "";
        QTest::newRow("key word field")              << "txtKey"    << "Bitte geben sie ein Schlüsselwort ein!";
        QTest::newRow("key letter")                  << "txtLetter" << "";
        QTest::newRow("key letter's scroll bar")     << "vsbLetter" << "Wählen sie hier den Schlüsselbuchstaben!";
        QTest::newRow("option named as its tooltip") << "optNorm"   << "";
        QTest::newRow("find key item")               << "mnuSuchen" << "Findet Schlüsselwort und Zusatzschlüssel eines verschlüsselten Textes und trägt sie ein";
        // clang-format on
    }

    void beschreibungen()
    {
        QFETCH(QString, name);
        QFETCH(QString, beschreibung);
        QAccessibleInterface* zugang = Zugang(name);
        QVERIFY(zugang != nullptr);
        QCOMPARE(zugang->text(QAccessible::Description), beschreibung);
        // Every element, with or without a description, must still have a name.
        QVERIFY(!zugang->text(QAccessible::Name).isEmpty());
    }

    void toolTipFenster()
    {
        modToolTip& tip = *m_Fenster->ToolTip();
        // The key field's tooltip at a fixed spot; its window must read out the same text the key
        // field gives as its description.
        tip.ZeigeToolTip(m_Fenster->txtKey, 100, 100);
        QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(&tip.Fenster());
        QVERIFY(zugang != nullptr);
        QCOMPARE(zugang->role(), QAccessible::ToolTip);
        QCOMPARE(zugang->text(QAccessible::Name),
                 QStringLiteral("Bitte geben sie ein Schlüsselwort ein!"));
    }

    // The window is heard by its caption, the file's name included.
    void nameFolgtDemTitel()
    {
        // One interface is read before and after the title changes, so its name must follow the
        // caption as it changes, not keep the first value.
        QAccessibleInterface* fenster = QAccessible::queryAccessibleInterface(m_Fenster.get());
        QCOMPARE(fenster->text(QAccessible::Name), QStringLiteral("Velmora"));
        m_Fenster->mnuNeu->trigger();
        // After Neu the caption carries the file name Neu.txt.
        QCOMPARE(m_Fenster->windowTitle(), QStringLiteral("Velmora  - Neu.txt"));
        QCOMPARE(fenster->text(QAccessible::Name), m_Fenster->windowTitle());
    }

    // What is never shown is not in a screen reader's tree; what shows is.
    void verborgeneNichtImBaum()
    {
        QSet<QObject*> gefunden;
        // std::function lets the lambda call itself to walk the tree depth first.
        std::function<void(QAccessibleInterface*)> gehe = [&](QAccessibleInterface* knoten) {
            for (int i = 0; i < knoten->childCount(); ++i) {
                QAccessibleInterface* kind = knoten->child(i);
                QVERIFY(kind != nullptr);
                // Each child must report the index it was fetched under, so parent and child agree
                // on the tree's order.
                QCOMPARE(knoten->indexOfChild(kind), i);
                // Collects the QObject behind every node, so widgets can be looked up after the
                // walk.
                gefunden.insert(kind->object());
                gehe(kind);
            }
        };
        gehe(QAccessible::queryAccessibleInterface(m_Fenster.get()));
        for (QWidget* verborgen :
             QList<QWidget*>{m_Fenster->Rahmen1, m_Fenster->optNorm, m_Fenster->optSicher,
                             m_Fenster->lblVerzeichnis}) {
            // A widget that is never shown must not appear anywhere under the window.
            QVERIFY2(!gefunden.contains(verborgen), qPrintable(verborgen->objectName()));
        }
        for (QWidget* sichtbar : QList<QWidget*>{m_Fenster->Text1, m_Fenster->txtKey,
                                                 m_Fenster->vsbLetter, m_Fenster->cmdNew}) {
            // Widgets that are on screen must be reachable from the window's root.
            QVERIFY2(gefunden.contains(sichtbar), qPrintable(sichtbar->objectName()));
        }
    }
};

QTEST_MAIN(tst_Zugang)
#include "tst_Zugang.moc"
