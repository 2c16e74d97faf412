// The key letter by keyboard and for a screen reader: keys that move it, letters that pick
// it, the way there by Tab and by its mnemonic, and what the accessibility interface says.
#include "HauptfensterTest.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;

class tst_Schluesselbuchstabe : public test::HauptfensterTest
{
    Q_OBJECT

private:
    QAccessibleInterface* Zugang() { return QAccessible::queryAccessibleInterface(F().vsbLetter); }

private Q_SLOTS:
    void tasten_data()
    {
        QTest::addColumn<QChar>("vorher");
        QTest::addColumn<QKeySequence>("tasten");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QChar>("nachher");
        // clang-format off
        QTest::newRow("Down twice from A")   << QChar(u'A') << QKeySequence(u"Down, Down"_s) << QString()  << QChar(u'C');
        QTest::newRow("Up")                  << QChar(u'K') << QKeySequence(u"Up"_s)         << QString()  << QChar(u'J');
        QTest::newRow("Up at A: no wrap")    << QChar(u'A') << QKeySequence(u"Up"_s)         << QString()  << QChar(u'A');
        QTest::newRow("Down at Z: no wrap")  << QChar(u'Z') << QKeySequence(u"Down"_s)       << QString()  << QChar(u'Z');
        QTest::newRow("PgDn steps on")       << QChar(u'A') << QKeySequence(u"PgDown"_s)     << QString()  << QChar(u'B');
        QTest::newRow("PgUp steps back")     << QChar(u'M') << QKeySequence(u"PgUp"_s)       << QString()  << QChar(u'L');
        QTest::newRow("PgUp at A: no wrap")  << QChar(u'A') << QKeySequence(u"PgUp"_s)       << QString()  << QChar(u'A');
        QTest::newRow("End")                 << QChar(u'A') << QKeySequence(u"End"_s)        << QString()  << QChar(u'Z');
        QTest::newRow("Home")                << QChar(u'M') << QKeySequence(u"Home"_s)       << QString()  << QChar(u'A');
        QTest::newRow("typed q")             << QChar(u'A') << QKeySequence()                << u"q"_s     << QChar(u'Q');
        QTest::newRow("typed Q")             << QChar(u'A') << QKeySequence()                << u"Q"_s     << QChar(u'Q');
        QTest::newRow("typed a at Z")        << QChar(u'Z') << QKeySequence()                << u"a"_s     << QChar(u'A');
        QTest::newRow("last typed counts")   << QChar(u'A') << QKeySequence()                << u"xy"_s    << QChar(u'Y');
        QTest::newRow("digit, blank, umlaut, ß ignored") << QChar(u'C') << QKeySequence()    << u"5 äß"_s  << QChar(u'C');
        QTest::newRow("Ctrl+B is no letter") << QChar(u'C') << QKeySequence(u"Ctrl+B"_s)     << QString()  << QChar(u'C');
        // clang-format on
    }

    // The keys reach the scroll bar as a user presses them: after Tab from the key word.
    void tasten()
    {
        QFETCH(QChar, vorher);
        QFETCH(QKeySequence, tasten);
        QFETCH(QString, getippt);
        QFETCH(QChar, nachher);
        frmHaupt& f = F();
        f.vsbLetter->setValue(vorher.unicode());
        f.txtKey->setFocus();
        QTest::keyClick(f.txtKey, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.vsbLetter));

        QTest::keySequence(f.vsbLetter, tasten);
        // Each character as the keyboard sends it, umlauts included, which keyClicks cannot.
        for (const QChar zeichen : getippt) {
            const auto taste = Qt::Key(zeichen.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Click, f.vsbLetter, taste, QString(zeichen),
                                zeichen.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        }
        QCOMPARE(f.txtLetter->text(), QString(nachher));
        QCOMPARE(f.vsbLetter->value(), int(nachher.unicode()));
        QCOMPARE(f.txtKey->text(), QString()); // nothing went to the key word
    }

    // Tab order: key word, key letter, and back; the letter field itself is no stop.
    void tabulator()
    {
        frmHaupt& f = F();
        f.txtKey->setFocus();
        QTest::keyClick(f.txtKey, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.vsbLetter));
        QTest::keyClick(f.vsbLetter, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtKey));
        QCOMPARE(f.txtLetter->focusPolicy(), Qt::NoFocus);
    }

    void mnemonik_data()
    {
        QTest::addColumn<QString>("von");
        QTest::newRow("from the editor") << "Text1";
        QTest::newRow("from the key word") << "txtKey";
    }

    // Alt+Z, the mnemonic of "Zusatzschlüssel:", moves the focus to the key letter.
    void mnemonik()
    {
        QFETCH(QString, von);
        frmHaupt& f = F();
        QCOMPARE(f.SSPanel2->text(), u"&Zusatzschlüssel:"_s);
        auto* start = f.findChild<QWidget*>(von);
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Z, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.vsbLetter));
        QCOMPARE(f.vsbLetter->value(), int('A'));
        QVERIFY(P().Meldungen.isEmpty());
    }

    // Alt+letter mnemonics that act window-wide (menu titles, controls on screen) are each
    // used once. The mode options keep theirs, but their frame is never shown.
    void mnemonikenEindeutig()
    {
        frmHaupt& f = F();
        QStringList texte;
        for (QAction* menue : f.menuBar()->actions()) {
            texte << menue->text();
        }
        for (auto* knopf : f.findChildren<QAbstractButton*>()) {
            if (knopf->isVisibleTo(&f)) {
                texte << knopf->text();
            }
        }
        for (auto* label : f.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&f) && label->buddy() != nullptr) {
                texte << label->text();
            }
        }
        for (auto* rahmen : f.findChildren<QGroupBox*>()) {
            if (rahmen->isVisibleTo(&f)) {
                texte << rahmen->title();
            }
        }
        QMap<QKeySequence, QStringList> wer;
        for (const QString& text : texte) {
            const QKeySequence kuerzel = QKeySequence::mnemonic(text);
            if (!kuerzel.isEmpty()) {
                wer[kuerzel] << text;
            }
        }
        QVERIFY(wer.contains(QKeySequence(Qt::ALT | Qt::Key_Z)));
        for (auto i = wer.cbegin(); i != wer.cend(); ++i) {
            QVERIFY2(i.value().size() == 1, qPrintable(i.value().join(u" / "_s)));
        }
    }

    void vorlesen_data()
    {
        QTest::addColumn<QChar>("buchstabe");
        QTest::newRow("A") << QChar(u'A');
        QTest::newRow("K") << QChar(u'K');
        QTest::newRow("Z") << QChar(u'Z');
    }

    // A screen reader gets the letter as the value and as the text, and no number at all.
    void vorlesen()
    {
        QFETCH(QChar, buchstabe);
        F().vsbLetter->setValue(buchstabe.unicode());
        QAccessibleInterface* zugang = Zugang();
        QVERIFY(zugang != nullptr);
        QCOMPARE(zugang->role(), QAccessible::SpinBox);
        QCOMPARE(zugang->text(QAccessible::Name), u"Zusatzschlüssel"_s);
        QCOMPARE(zugang->text(QAccessible::Value), QString(buchstabe));
        QVERIFY(zugang->state().focusable);
        QAccessibleTextInterface* text = zugang->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->characterCount(), 1);
        QCOMPARE(text->text(0, text->characterCount()), QString(buchstabe));
        QVERIFY2(zugang->valueInterface() == nullptr, "a numeric value would be the code");
    }

    // Stepping through the accessibility actions, as a screen reader's own keys do.
    void aktionen()
    {
        QAccessibleActionInterface* aktionen = Zugang()->actionInterface();
        QVERIFY(aktionen != nullptr);
        aktionen->doAction(QAccessibleActionInterface::increaseAction());
        aktionen->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(F().txtLetter->text(), u"C"_s);
        aktionen->doAction(QAccessibleActionInterface::decreaseAction());
        QCOMPARE(F().txtLetter->text(), u"B"_s);
        F().vsbLetter->setValue('Z');
        aktionen->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(F().txtLetter->text(), u"Z"_s);
    }

    // A click on either half steps one letter; focus comes with the click.
    void maus()
    {
        frmHaupt& f = F();
        f.Text1->setFocus();
        QScrollBar* leiste = f.vsbLetter;
        const QPoint unten(leiste->width() / 2, leiste->height() * 3 / 4);
        const QPoint oben(leiste->width() / 2, leiste->height() / 4);
        QTest::mouseClick(leiste, Qt::LeftButton, {}, unten);
        QTest::mouseClick(leiste, Qt::LeftButton, {}, unten);
        QCOMPARE(f.txtLetter->text(), u"C"_s);
        QTest::mouseClick(leiste, Qt::LeftButton, {}, oben);
        QCOMPARE(f.txtLetter->text(), u"B"_s);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(leiste));
        QTest::mouseClick(leiste, Qt::RightButton, {}, unten);
        QCOMPARE(f.txtLetter->text(), u"B"_s);
    }
};

QTEST_MAIN(tst_Schluesselbuchstabe)
#include "tst_Schluesselbuchstabe.moc"
