// The key search of the main window: from a ciphertext alone the key fields are filled, and
// Entschlüsseln then gives the text back, in either encoding; a guess only on the user's word;
// a text that decides nothing gets a message. The text itself is never touched.
#include "HauptfensterTest.h"
#include "core/dokument/Dokumentwandler.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/Verlauf.h"
#include "ui/main/frmHaupt.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <random>
#include <string>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Prose written for this test, long enough that the search is sure of its key.
const QString Deutsch =
    u"Am Rand des kleinen Dorfes steht eine alte Mühle, die seit vielen Jahren still ist. Im "
    u"Sommer wachsen Brennnesseln zwischen den Steinen, und die Kinder erzählen sich, dass dort "
    u"nachts ein Licht brennt. Der Müller ist längst fortgezogen, aber sein Garten blüht noch "
    u"immer, weil die Nachbarin jeden Morgen mit der Gießkanne kommt und die Rosen pflegt."_s;
const QString Englisch =
    u"The lighthouse keeper wrote a short letter every evening, although nobody ever answered. "
    u"He described the weather, the colour of the sea and the ships that passed on their way to "
    u"the harbour — some nights the fog was so thick that he could not see the rocks below.\n"
    u"His daughter found the letters years later in a café box under the stairs, tied with a "
    u"faded ribbon.\n"_s;

// Letters and blanks at random: no language, so no key can be sure, yet every slot of every
// period holds letters and there is a best guess.
QByteArray Zufallsbuchstaben()
{
    // A fixed seed gives the same 300 characters on every run, so both unsure rows that call this
    // get one and the same text and the same best guess.
    std::mt19937 zufall(7);
    // Twenty-six letters and five blanks; the literal's closing NUL is not drawn, which is why the
    // modulus below takes sizeof minus one.
    const char zeichen[] = "abcdefghijklmnopqrstuvwxyz     ";
    QByteArray text;
    for (int i = 0; i < 300; ++i) {
        text += zeichen[zufall() % (sizeof zeichen - 1)];
    }
    return text;
}

// A few words, enciphered: too few letters for a key of ten letters to be sure.
const QString KurzerBrief = u"Treffen wir uns morgen um acht am Bahnhof."_s;

// Prose under a Vigenère square whose every shift moves its letter, the last slot too: a
// cipher, but not Velmora's.
QByteArray UnterVigenere(const QString& text)
{
    // None of the five shifts is a multiple of 26, so every letter moves; the shift is picked by
    // the byte's position in the whole text, blanks and punctuation included, not by a count of
    // letters.
    const int schiebe[] = {3, 17, 8, 22, 11};
    // toLatin1 gives one byte per character, so ä, ö, ü and ß fall outside both letter ranges
    // below and pass through unchanged.
    QByteArray aus = text.toLatin1();
    for (qsizetype i = 0; i < aus.size(); ++i) {
        const char c = aus[i];
        const char basis = c >= 'a' && c <= 'z' ? 'a' : c >= 'A' && c <= 'Z' ? 'A' : 0;
        if (basis != 0) {
            // Example: 'A' at position 0 shifts by 3 to 'D'; 'z' at position 1 gives (25 + 17) %
            // 26 = 16, which is 'q'; upper and lower case are kept.
            aus[i] = static_cast<char>(basis + (c - basis + schiebe[i % 5]) % 26);
        }
    }
    return aus;
}

// How a row expects the search to end: a sure key, an unsure guess taken with Ja or refused, a
// text with nothing in it, or a text without letters.
enum class Fall { Gefunden, UnsicherJa, UnsicherNein, Leer, OhneBuchstaben };

// Causes that must close an unsure message word for word, followed only by the question.
const QString KeineSprache =
    u"Mit keinem Schlüssel wird daraus ein deutscher oder englischer Text."_s;
const QString AndereChiffre =
    u"Der Text ist wohl nicht mit Velmora verschlüsselt, sondern mit einem anderen Verfahren."_s;

// Put into the fields before each search, so the checks can tell whether the search wrote its own
// key or left the fields as they were.
const QString AlterSchluessel = u"ALT"_s;
const char AlterBuchstabe = 'Q';

} // namespace

// Registered so that QTest::addColumn and QFETCH can carry these enums as row values.
Q_DECLARE_METATYPE(Fall)
Q_DECLARE_METATYPE(Kodierung)

class tst_Schluesselsuche : public test::HauptfensterTest
{
    Q_OBJECT

private:
    // Holds the file each row writes; QTemporaryDir removes it with its contents when the test
    // object is destroyed.
    QTemporaryDir m_Ordner;

    // As a user would have it: a file opened, its kind taken from its bytes.
    void Oeffne(const std::string& bytes)
    {
        // Every row reuses this name; Truncate keeps a shorter text from inheriting the tail of a
        // longer one written before.
        const QString pfad = m_Ordner.filePath(u"brief.cry"_s);
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(datei.write(bytes.data(), static_cast<qint64>(bytes.size())),
                 static_cast<qint64>(bytes.size()));
        datei.close();
        F().LadeDatei(pfad);
        // Confirms that loading leaves the bytes as written, so any later change could only come
        // from the search; the \r\n of the no-letters row must survive too.
        QCOMPARE(F().Text1->DokumentBytes(), bytes);
    }

    // The two fields in the exact wording the messages use, so a found key or a taken guess can be
    // matched against what was entered.
    QString Felder() const
    {
        return u"Schlüsselwort: %1\nZusatzschlüssel: %2"_s.arg(m_Fenster->txtKey->text(),
                                                               m_Fenster->txtLetter->text());
    }

private Q_SLOTS:
    void suche_data()
    {
        QTest::addColumn<QByteArray>("klar");
        QTest::addColumn<Kodierung>("kodierung");
        QTest::addColumn<QString>("wort"); // empty: the text stays as it is
        QTest::addColumn<char>("buchstabe");
        QTest::addColumn<Fall>("fall");
        QTest::addColumn<QString>("grund"); // the likely cause an unsure search names
        const auto w1252 = Kodierung::Windows1252;
        // The 34 is KurzerBrief's count of letters: 7+3+3+6+2+4+2+7 over its eight words.
        const QString zuKurz = u"Der Text ist zu kurz: 34 Buchstaben reichen nicht, um den "
                               u"Schlüssel sicher zu bestimmen."_s;
        // clang-format off
        QTest::newRow("found: German, Windows-1252") << Deutsch.toLatin1()   << w1252 << u"WINTER"_s  << 'M' << Fall::Gefunden << u""_s;
        QTest::newRow("found: English, UTF-8")       << Englisch.toUtf8()    << Kodierung::Utf8 << u"LANTERN"_s << 'C' << Fall::Gefunden << u""_s;
        // The Ja and Nein rows share one random text and differ only in the answer queued in
        // suche.
        QTest::newRow("unsure: Yes takes the guess") << Zufallsbuchstaben()  << w1252 << u""_s << 'A' << Fall::UnsicherJa << KeineSprache;
        QTest::newRow("unsure: No keeps the fields") << Zufallsbuchstaben()  << w1252 << u""_s << 'A' << Fall::UnsicherNein << KeineSprache;
        QTest::newRow("unsure: too few letters")     << KurzerBrief.toLatin1() << w1252 << u"QXWVBRTZ"_s << 'K' << Fall::UnsicherNein << zuKurz;
        // Rows with an empty key word are not run through Velmora's cipher; the search gets their
        // bytes as they stand.
        QTest::newRow("unsure: another cipher")      << UnterVigenere(Deutsch) << w1252 << u""_s << 'A' << Fall::UnsicherNein << AndereChiffre;
        QTest::newRow("empty text")                  << QByteArray()         << w1252 << u""_s << 'A' << Fall::Leer << u""_s;
        // Digits, punctuation and a line break: there are bytes to read but no letter in them.
        QTest::newRow("no letters")                  << "12 345,67 -- 89!\r\n"_ba << w1252 << u""_s << 'A' << Fall::OhneBuchstaben << u""_s;
        // clang-format on
    }

    void suche()
    {
        QFETCH(QByteArray, klar);
        QFETCH(Kodierung, kodierung);
        QFETCH(QString, wort);
        QFETCH(char, buchstabe);
        QFETCH(Fall, fall);
        QFETCH(QString, grund);

        const std::string klartext = klar.toStdString();
        // With no key word the file holds the given bytes; otherwise WandleDokument enciphers them
        // with the row's word and letter, in the row's encoding.
        const std::string geheim =
            wort.isEmpty()
                ? klartext
                : WandleDokument(klartext, kodierung, Chiffre{false, wort.toStdString(), buchstabe},
                                 Richtung::Verschluesseln);
        // Guards the rows with a key word: if enciphering left the text as it was, a found key
        // would prove nothing.
        QVERIFY(geheim != klartext || wort.isEmpty());
        Oeffne(geheim);
        // The kind detected from the bytes must match the row, Windows-1252 for the Latin-1 rows
        // and UTF-8 for the English text with its dash and é.
        QCOMPARE(F().Art().Zeichen, kodierung);
        F().txtKey->setText(AlterSchluessel);
        // The scroll bar takes the letter's character code; the unchanged branch below expects
        // txtLetter to show that same letter.
        F().vsbLetter->setValue(AlterBuchstabe);
        // Counted before the search, so the checks after it prove it added no undo step and no
        // history step.
        const int rueckgaengig = F().Text1->document()->availableUndoSteps();
        const int zurueck = F().TextVerlauf().SchritteZurueck();
        // Only this row queues Ja to the yes/no question; the Nein rows expect the fields to keep
        // ALT and Q.
        if (fall == Fall::UnsicherJa) {
            P().MeldungsAntworten.enqueue(Antwort::Ja);
        }

        // The checks follow straight after the key press, so the search must have finished when
        // keyClick returns.
        QTest::keyClick(F().Text1, Qt::Key_F, Qt::ControlModifier);

        QCOMPARE(F().Text1->DokumentBytes(), geheim);
        QCOMPARE(F().Text1->document()->availableUndoSteps(), rueckgaengig);
        QCOMPARE(F().TextVerlauf().SchritteZurueck(), zurueck);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().Text1));
        // Exactly one message in every case, the report or the question, and nothing else.
        QCOMPARE(P().Meldungen.size(), 1);
        const auto& meldung = P().Meldungen.constFirst();
        QCOMPARE(meldung.Titel, u"Velmora"_s);
        // The empty text is turned away without a wait cursor; every other row switches to the
        // hourglass and back.
        const QVector<Mauszeiger> sanduhr =
            fall == Fall::Leer ? QVector<Mauszeiger>{}
                               : QVector<Mauszeiger>{Mauszeiger::Sanduhr, Mauszeiger::Standard};
        QCOMPARE(P().Zeigerwechsel, sanduhr);
        // Cases where the fields must keep ALT and Q: the guess refused, and the two texts that
        // offer no key at all.
        const bool unveraendert =
            fall == Fall::UnsicherNein || fall == Fall::Leer || fall == Fall::OhneBuchstaben;
        if (unveraendert) {
            QCOMPARE(F().txtKey->text(), AlterSchluessel);
            QCOMPARE(F().txtLetter->text(), QString(QLatin1Char(AlterBuchstabe)));
        } else {
            QVERIFY(F().txtKey->text() != AlterSchluessel);
            // Whatever letter the search chose, the field shows the character of the scroll bar's
            // value.
            QCOMPARE(F().txtLetter->text(), QString(QChar(F().vsbLetter->value())));
        }

        switch (fall) {
        case Fall::Gefunden:
            QCOMPARE(meldung.Stil, Stil::Information);
            QVERIFY2(meldung.Text.startsWith(u"Schlüssel gefunden.\n\n"_s + Felder() + u"\n"_s),
                     qPrintable(meldung.Text));
            QVERIFY2(meldung.Text.contains(
                         u"\nDer Schlüssel stimmt so gut wie sicher (über 99,99 %).\n"_s),
                     qPrintable(meldung.Text));
            QVERIFY2(
                meldung.Text.endsWith(u"\n\nSchlüsselwort und Zusatzschlüssel sind eingetragen. "
                                      u"Mit Strg+E (Entschlüsseln) wird der Text lesbar."_s),
                qPrintable(meldung.Text));
            QVERIFY2(!meldung.Text.contains(u"Wörterliste"_s), qPrintable(meldung.Text));
            // Any rotation of key word and letter serves; the text must come back whole.
            F().cmdDecode->click();
            // Decrypting with the entered fields restores the exact plaintext bytes in their
            // original encoding.
            QCOMPARE(F().Text1->DokumentBytes(), klartext);
            // Still one message: the decryption itself reports nothing.
            QCOMPARE(P().Meldungen.size(), 1);
            break;
        case Fall::UnsicherJa:
        case Fall::UnsicherNein: {
            QCOMPARE(meldung.Stil, Stil::JaNeinAusrufezeichenNein);
            QVERIFY2(meldung.Text.startsWith(u"Der Schlüssel ist nicht sicher.\n\nDer beste "
                                             u"Vorschlag:\nSchlüsselwort: "_s),
                     qPrintable(meldung.Text));
            // Only after Ja do the fields hold the guess, so only then can the suggestion be
            // matched against Felder().
            if (fall == Fall::UnsicherJa) {
                QVERIFY2(meldung.Text.contains(u"Der beste Vorschlag:\n"_s + Felder() + u"\n"_s),
                         qPrintable(meldung.Text));
            }
            // The guess with its figure in words, then the one cause that fits this text.
            static const QRegularExpression gewissheit(
                u"\nDer Vorschlag stimmt (wohl, aber nicht sicher|vielleicht|eher nicht) "
                u"\\(\\d+,\\d\\d %\\)\\.\n\nWahrscheinlicher Grund: "_s);
            // The figure has two decimals after a comma, as in 12,34 %; its wording is one of
            // three phrases.
            QVERIFY2(meldung.Text.contains(gewissheit), qPrintable(meldung.Text));
            QVERIFY2(meldung.Text.endsWith(u"Wahrscheinlicher Grund: "_s + grund +
                                           u"\n\nSoll der Vorschlag eingetragen werden?"_s),
                     qPrintable(meldung.Text));
            break;
        }
        case Fall::Leer:
            QCOMPARE(meldung.Stil, Stil::Ausrufezeichen);
            // The same text the other commands show when no file is loaded.
            QCOMPARE(meldung.Text, u"Sie müssen eine Datei laden!"_s);
            break;
        case Fall::OhneBuchstaben:
            QCOMPARE(meldung.Stil, Stil::Ausrufezeichen);
            // Only the opening is fixed; the reason after the colon is left unchecked.
            QVERIFY2(meldung.Text.startsWith(u"Kein Schlüssel gefunden: "_s),
                     qPrintable(meldung.Text));
            break;
        }
    }

    // Right after Entschlüsseln, with a mnemonic and a shortcut of its own; for a screen reader
    // with a name and a description.
    void menueeintrag()
    {
        const QList<QAction*> datei = F().mnuDatei->actions();
        // The search item must sit directly after Entschlüsseln in the File menu.
        QCOMPARE(datei.indexOf(F().mnuSuchen), datei.indexOf(F().mnuEncrypt) + 1);
        for (QAction* aktion : datei) {
            if (aktion != F().mnuSuchen && !aktion->isSeparator()) {
                QVERIFY2(QKeySequence::mnemonic(aktion->text()) !=
                             QKeySequence::mnemonic(F().mnuSuchen->text()),
                         qPrintable(aktion->text()));
            }
        }
        // Every action of the window, not just the File menu, is checked for a clash with the
        // search's shortcut.
        for (QAction* aktion : F().findChildren<QAction*>()) {
            if (aktion != F().mnuSuchen) {
                QVERIFY2(!aktion->shortcuts().contains(F().mnuSuchen->shortcut()),
                         qPrintable(aktion->objectName()));
            }
        }
        QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(F().mnuSuchen);
        QVERIFY(zugang != nullptr);
        QCOMPARE(zugang->text(QAccessible::Name), u"Schlüssel suchen..."_s);
        QVERIFY(!zugang->text(QAccessible::Description).isEmpty());
        // Triggered on a window with no file loaded, the item shows only the loading message.
        F().mnuSuchen->trigger();
        QCOMPARE(P().MeldungsTexte(), QStringList{u"Sie müssen eine Datei laden!"_s});
    }
};

QTEST_MAIN(tst_Schluesselsuche)
#include "tst_Schluesselsuche.moc"
