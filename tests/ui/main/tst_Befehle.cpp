// The encrypt and decrypt commands with their checks, the key entry, the editor's input
// rules and the window's shortcuts, driven as a user would with keys and clicks.
#include "AlleBytes.h"
#include "HauptfensterTest.h"
#include "Schluesselfaelle.h"
#include "core/cipher/SichereChiffre.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// The expected warning texts, in the wording the commands must show them.
const QString EncLeer = QStringLiteral("Sie müssen eine Datei laden, oder Text eingeben!");
const QString EncKey = QStringLiteral("Sie müssen einen Schlüssel eingeben!");
const QString DecLeer = QStringLiteral("Sie müssen eine Datei laden!");
const QString DecKey = QStringLiteral("Sie müssen ein Schlüsselwort eingeben!");

} // namespace

class tst_Befehle : public test::HauptfensterTest
{
    Q_OBJECT

private Q_SLOTS:
    void pruefungen_data()
    {
        QTest::addColumn<bool>("verschluesseln");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<QString>("ergebnis");
        // Key "B" under letter "A": slot 0 shifts by 1, slot 1 (the unshifted one) by 0.
        // clang-format off
        QTest::newRow("enc: empty text, no key")   << true  << "" << ""  << QStringList{EncLeer, EncKey} << "";
        QTest::newRow("enc: empty text, key")      << true  << "" << "B" << QStringList{EncLeer} << "";
        QTest::newRow("enc: text, no key")         << true  << "abc" << "" << QStringList{EncKey} << "abc";
        // For "abcd", a+1 = b, b+0 = b, c+1 = d and d+0 = d, giving "bbdd".
        QTest::newRow("enc: text and key")         << true  << "abcd" << "B" << QStringList{} << "bbdd";
        QTest::newRow("dec: empty text, no key")   << false << "" << ""  << QStringList{DecLeer, DecKey} << "";
        QTest::newRow("dec: empty text, key")      << false << "" << "B" << QStringList{DecLeer} << "";
        QTest::newRow("dec: text, no key")         << false << "bbdd" << "" << QStringList{DecKey} << "bbdd";
        // Decrypting "bbdd" under the same key and letter undoes those shifts.
        QTest::newRow("dec: text and key")         << false << "bbdd" << "B" << QStringList{} << "abcd";
        // clang-format on
    }

    void pruefungen()
    {
        QFETCH(bool, verschluesseln);
        QFETCH(QString, text);
        QFETCH(QString, schluessel);
        QFETCH(QStringList, meldungen);
        QFETCH(QString, ergebnis);

        F().Text1->setPlainText(text);
        F().txtKey->setText(schluessel);
        F().txtKey->setFocus();
        (verschluesseln ? F().cmdCode : F().cmdDecode)->click();

        // The warnings are compared as a list in order, so a missing, extra or reordered warning
        // fails.
        QCOMPARE(m_Plattform->MeldungsTexte(), meldungen);
        for (const auto& m : m_Plattform->Meldungen) {
            QCOMPARE(m.Stil, Stil::Ausrufezeichen);
            QCOMPARE(m.Titel, QStringLiteral("Velmora"));
            // Each warning hands focus back to the editor once it is dismissed.
            QCOMPARE(m.Fokus.data(), static_cast<QWidget*>(F().Text1));
        }
        // A failed check leaves the text as it was, as the rows with a warning expect.
        QCOMPARE(F().Text1->toPlainText(), ergebnis);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().Text1));
        // The hourglass shows exactly while a transform runs.
        const bool lief = !schluessel.isEmpty();
        const QVector<Mauszeiger> zeiger =
            lief ? QVector<Mauszeiger>{Mauszeiger::Sanduhr, Mauszeiger::Standard}
                 : QVector<Mauszeiger>{};
        // The hourglass and then the normal cursor must be set in that order; with no key, no
        // cursor change is expected at all.
        QCOMPARE(m_Plattform->Zeigerwechsel, zeiger);
    }

    void zeilenumbruchZaehltZweiZeichen()
    {
        // Key "BC" under "A": slots 1, 2, 0. CR and LF each take a slot.
        F().Text1->setPlainText(QStringLiteral("aa\naa"));
        F().txtKey->setText(QStringLiteral("BC"));
        F().cmdCode->click();
        // a+1 a+2 CR LF a+1 a+2 -> but CR sits on slot 2 and LF on slot 0.
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("bc\nca"));
        // The editor shows a single "\n", while the document bytes hold the line break as CR LF.
        QCOMPARE(F().Text1->DokumentBytes(), std::string("bc\r\nca"));
    }

    void schluesselbuchstabeGehoertZumSchluessel()
    {
        F().Text1->setPlainText(QStringLiteral("Hallo Welt 2026"));
        F().txtKey->setText(QStringLiteral("KEY"));
        // The scroll bar value is the key letter itself, here the character code of 'M'.
        F().vsbLetter->setValue('M');
        F().cmdCode->click();
        const QString unterM = F().Text1->toPlainText();

        Schluessel s;
        // The editor's bytes must equal those of VerschluesseleSicher called directly with the
        // same text, key and letter 'M'.
        QCOMPARE(F().Text1->DokumentBytes(),
                 VerschluesseleSicher(s, "Hallo Welt 2026", "KEY", 'M'));
        F().cmdDecode->click();
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("Hallo Welt 2026"));

        F().vsbLetter->setValue('A');
        F().cmdCode->click();
        // Encrypting again under 'A' must give a different text, so the letter really changes the
        // result.
        QVERIFY(F().Text1->toPlainText() != unterM);
    }

    void einfacherModus()
    {
        // The simple mode disables the key frame and the key field, since it needs no key.
        F().optNorm->click();
        QVERIFY(!F().Rahmen2->isEnabled());
        QVERIFY(!F().txtKey->isEnabled());
        F().Text1->setPlainText(QStringLiteral("Xyz 789"));
        F().cmdCode->click();
        // In this mode, letters and digits each move on by three and wrap around (X to A, z to c,
        // 7 to 0, 9 to 2), and the space stays as it is.
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("Abc 012"));
        QVERIFY(m_Plattform->Meldungen.isEmpty()); // no key needed
        F().cmdDecode->click();
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("Xyz 789"));

        // Going back to the secure mode enables the key frame again.
        F().optSicher->click();
        QVERIFY(F().Rahmen2->isEnabled());
    }

    void alleBytesUeberstehenDenEditor()
    {
        // Every byte value stands in the editor as one character and comes back unchanged,
        // also through an encryption and decryption.
        std::string bytes = test::AlleBytes();
        // The bytes are put in with ErsetzeText, not setPlainText, so they enter as bytes and the
        // editor's own conversion is tested.
        F().Text1->ErsetzeText(bytes);
        QCOMPARE(F().Text1->DokumentBytes(), bytes);
        F().txtKey->setText(QStringLiteral("QUER"));
        F().cmdCode->click();
        Schluessel s;
        // The editor's result is checked against VerschluesseleSicher, using the letter 'A' left
        // at its start value.
        QCOMPARE(F().Text1->DokumentBytes(), VerschluesseleSicher(s, bytes, "QUER", 'A'));
        F().cmdDecode->click();
        QCOMPARE(F().Text1->DokumentBytes(), bytes);
    }

    void rueckgaengig()
    {
        F().Text1->setFocus();
        QTest::keyClicks(F().Text1, u"Erste Zeile"_s);
        QTest::keyClick(F().Text1, Qt::Key_Return);
        QTest::keyClicks(F().Text1, u"zweite"_s);
        F().txtKey->setText(QStringLiteral("ZZ"));
        const QString vorher = F().Text1->toPlainText();
        // In the editor, Ctrl+V encrypts with the key instead of pasting.
        QTest::keyClick(F().Text1, Qt::Key_V, Qt::ControlModifier);
        const QString verschluesselt = F().Text1->toPlainText();
        QVERIFY(verschluesselt != vorher);

        // A single Ctrl+Z undoes the whole encryption, so the transform is one step in the undo
        // history.
        QTest::keyClick(F().Text1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(F().Text1->toPlainText(), vorher);
        F().Text1->redo();
        QCOMPARE(F().Text1->toPlainText(), verschluesselt);
        // The typing before it is still in the history.
        F().Text1->undo();
        // Two more undo steps take back part of the typing, so the encryption did not wipe the
        // earlier history.
        F().Text1->undo();
        QVERIFY(F().Text1->toPlainText() != vorher);
    }

    void kuerzelImEditorUndSchluesselfeld_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::newRow("Text1") << "Text1";
        QTest::newRow("txtKey") << "txtKey";
        // The shortcuts must work while the scroll bar has focus, as well as the two text fields.
        QTest::newRow("vsbLetter") << "vsbLetter";
    }

    void kuerzelImEditorUndSchluesselfeld()
    {
        QFETCH(QString, feld);
        QApplication::clipboard()->setText(QStringLiteral("EINGEFUEGT"));
        F().Text1->setPlainText(QStringLiteral("abc"));
        F().txtKey->setText(QStringLiteral("B"));
        auto* w = F().findChild<QWidget*>(feld);
        w->setFocus();
        // Ctrl+V encrypts from whichever field has focus; the clipboard's text must appear
        // nowhere.
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        // "abc" under "B" gives a+1, b+0, c+1, which is "bbd".
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("bbd"));
        QCOMPARE(F().txtKey->text(), QStringLiteral("B")); // nothing pasted into the key
        // After the command, focus is in the editor wherever it started, so Ctrl+E is sent to the
        // editor.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().Text1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        // Ctrl+E decrypts back to the original text.
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("abc"));
    }

    void umschaltEinfgFuegtEin()
    {
        QApplication::clipboard()->setText(QStringLiteral("neu"));
        F().Text1->setFocus();
        // Shift+Insert remains the paste key in the editor, since Ctrl+V there encrypts.
        QTest::keyClick(F().Text1, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("neu"));
    }

    void schluesselfilter_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("eingefuegt");
        QTest::addColumn<QString>("ergebnis");
        // clang-format off
        QTest::newRow("lower case")        << "abc"      << ""          << "ABC";
        // Only the letters a to z are accepted, turned into capitals; digits, the space, ß, Ä and
        // the hyphen are dropped.
        QTest::newRow("refused")           << "a1 ßÄ-b"  << ""          << "AB";
        // The key holds at most ten letters, so the eleventh keystroke is refused.
        QTest::newRow("eleventh refused")  << "abcdefghijk" << ""       << "ABCDEFGHIJ";
        QTest::newRow("pasted, filtered")  << ""         << "x-y z9ä"   << "XYZ";
        QTest::newRow("pasted after typed") << "ab"      << "c d"       << "ABCD";
        // The paste is filtered first and only then cut to ten letters.
        QTest::newRow("pasted digits first") << ""       << "1234567890abc" << "ABC";
        QTest::newRow("pasted, cut after")  << ""        << "x1y-ü Zqrstuvwxyz" << "XYZQRSTUVW";
        QTest::newRow("pasted into a full key") << "abcdefghij" << "xyz" << "ABCDEFGHIJ";
        // Eight letters typed leave room for two, so of the filtered "XYZ" only "XY" goes in.
        QTest::newRow("paste cut to the room left") << "abcdefgh" << "x-y-z" << "ABCDEFGHXY";
        // clang-format on
    }

    void schluesselfilter()
    {
        QFETCH(QString, getippt);
        QFETCH(QString, eingefuegt);
        QFETCH(QString, ergebnis);
        F().txtKey->setFocus();
        QTest::keyClicks(F().txtKey, getippt);
        // Return is pressed after typing, so Return must not put a character into the key.
        QTest::keyClick(F().txtKey, Qt::Key_Return);
        if (!eingefuegt.isEmpty()) {
            QApplication::clipboard()->setText(eingefuegt);
            F().txtKey->paste();
        }
        QCOMPARE(F().txtKey->text(), ergebnis);
        QTest::keyClick(F().txtKey, Qt::Key_Backspace);
        // Backspace must take off exactly the last letter, so the field holds plain characters
        // with nothing hidden among them.
        QCOMPARE(F().txtKey->text(), ergebnis.chopped(1));
    }

    // The table velmora-cli's --key is tested with (test_cli KeyRule).
    void schluesselregelWieVelmoraCli_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("feld");
        // The rows come from the shared table test::Schluesselfaelle, each with its input and the
        // field it must give.
        for (const test::Schluesselfall& fall : test::Schluesselfaelle) {
            QTest::newRow(fall.name)
                << QString::fromUtf8(fall.eingabe) << QString::fromUtf8(fall.feld);
        }
    }

    void schluesselregelWieVelmoraCli()
    {
        QFETCH(QString, eingabe);
        QFETCH(QString, feld);
        QApplication::clipboard()->setText(eingabe);
        F().txtKey->setFocus();
        F().txtKey->paste();
        QCOMPARE(F().txtKey->text(), feld);
        // Typed one character at a time, as a keyboard sends it, the field keeps the same.
        F().txtKey->clear();
        for (const QChar c : eingabe) {
            // Each character is sent as a key event with Qt::Key_unknown and only its text, as
            // QTest::keyClicks cannot send every character.
            QKeyEvent taste(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(F().txtKey, &taste);
        }
        // Typed one at a time, the characters give the same field as pasting them in one go.
        QCOMPARE(F().txtKey->text(), feld);
    }

    void schluesselAusZiehenUndAblegen()
    {
        QMimeData daten;
        daten.setText(QStringLiteral("k3y!"));
        const QPoint mitte = F().txtKey->rect().center();
        // Both the enter and the drop event are sent, so the drop is accepted and its text reaches
        // the field.
        QDragEnterEvent eintritt(mitte, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(F().txtKey, &eintritt);
        QDropEvent ablage(mitte, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(F().txtKey, &ablage);
        // The dropped text goes through the same filter as typing: "k3y!" becomes "KY".
        QCOMPARE(F().txtKey->text(), QStringLiteral("KY"));
    }

    void editorNimmtNur1252()
    {
        F().Text1->setFocus();
        // QTest::keyClicks takes Latin-1 only; these come as the keyboard sends them.
        for (const QChar c : QStringLiteral("Łódź €")) {
            QKeyEvent taste(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(F().Text1, &taste);
        }
        // Characters the Windows-1252 code page cannot hold, Ł and ź, become "?", while ó and €
        // are kept.
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("?ód? €"));

        F().Text1->clear();
        // The clipboard takes ownership of the QMimeData passed to setMimeData, so it is created
        // with new and not deleted here.
        auto* daten = new QMimeData;
        daten->setText(QStringLiteral("eins\r\nzwei\rdrei\n\u4e2d\U0001F600"));
        QApplication::clipboard()->setMimeData(daten);
        QTest::keyClick(F().Text1, Qt::Key_Insert, Qt::ShiftModifier);
        // CR LF, a lone CR and a lone LF all become one line break. 中 and the emoji each become a
        // single "?", the emoji even though it is two UTF-16 units.
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("eins\nzwei\ndrei\n??"));
        // Every line break in the document is stored as CR LF.
        QCOMPARE(F().Text1->DokumentBytes(), std::string("eins\r\nzwei\r\ndrei\r\n??"));
    }

    void rechteMaustasteZeigtDateimenue_data()
    {
        QTest::addColumn<Qt::MouseButton>("taste");
        QTest::addColumn<bool>("menue");
        QTest::newRow("right") << Qt::RightButton << true;
        QTest::newRow("left") << Qt::LeftButton << false;
        QTest::newRow("middle") << Qt::MiddleButton << false;
    }

    void rechteMaustasteZeigtDateimenue()
    {
        QFETCH(Qt::MouseButton, taste);
        QFETCH(bool, menue);
        const QPoint punkt(40, 30);
        // Only a press is sent, so the menu must open on the press and not wait for the release.
        QTest::mousePress(F().Text1->viewport(), taste, Qt::NoModifier, punkt);
        if (menue) {
            QTRY_VERIFY(F().mnuDatei->isVisible());
            // The menu opens at the screen position of the press.
            QCOMPARE(F().mnuDatei->pos(), F().Text1->viewport()->mapToGlobal(punkt));
            // The menu is hidden, so that no popup stays open and catches the release that follows
            // or the next test.
            F().mnuDatei->hide();
        } else {
            QVERIFY(!F().mnuDatei->isVisible());
            // No popup of any kind may open for the left or middle button.
            QVERIFY(QApplication::activePopupWidget() == nullptr);
        }
        // The release always follows, so no mouse button stays pressed for the next row.
        QTest::mouseRelease(F().Text1->viewport(), taste, Qt::NoModifier, punkt);
    }

    void sanduhrAuchBeiAusnahme()
    {
        struct Fehler
        {
        };
        try {
            // The Sanduhr object shows the hourglass when it is built; when the throw unwinds it,
            // the normal cursor must come back.
            Sanduhr sanduhr(*m_Plattform);
            throw Fehler{};
        } catch (const Fehler&) {
        }
        QCOMPARE(m_Plattform->Zeigerwechsel,
                 (QVector<Mauszeiger>{Mauszeiger::Sanduhr, Mauszeiger::Standard}));
    }

    void grosserText()
    {
        // No 16-bit limit: far more than 32,767 characters go through whole.
        std::string text;
        // 5000 lines of 17 bytes plus their line number make 103,890 bytes, well over 32,767.
        for (int i = 0; i < 5000; ++i) {
            text += "Zeile " + std::to_string(i) + " mit Text\r\n";
        }
        F().Text1->ErsetzeText(text);
        F().txtKey->setText(QStringLiteral("LANG"));
        F().cmdCode->click();
        Schluessel s;
        // The large text must come out exactly as VerschluesseleSicher makes it, with nothing cut
        // off at any length.
        QCOMPARE(F().Text1->DokumentBytes(), VerschluesseleSicher(s, text, "LANG", 'A'));
        F().cmdDecode->click();
        QCOMPARE(F().Text1->DokumentBytes(), text);
    }
};

QTEST_MAIN(tst_Befehle)
#include "tst_Befehle.moc"
