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
    std::mt19937 zufall(7);
    const char zeichen[] = "abcdefghijklmnopqrstuvwxyz     ";
    QByteArray text;
    for (int i = 0; i < 300; ++i) {
        text += zeichen[zufall() % (sizeof zeichen - 1)];
    }
    return text;
}

enum class Fall { Gefunden, UnsicherJa, UnsicherNein, Leer, OhneBuchstaben };

const QString AlterSchluessel = u"ALT"_s;
const char AlterBuchstabe = 'Q';

} // namespace

Q_DECLARE_METATYPE(Fall)
Q_DECLARE_METATYPE(Kodierung)

class tst_Schluesselsuche : public test::HauptfensterTest
{
    Q_OBJECT

private:
    QTemporaryDir m_Ordner;

    // As a user would have it: a file opened, its kind taken from its bytes.
    void Oeffne(const std::string& bytes)
    {
        const QString pfad = m_Ordner.filePath(u"brief.cry"_s);
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(datei.write(bytes.data(), static_cast<qint64>(bytes.size())),
                 static_cast<qint64>(bytes.size()));
        datei.close();
        F().LadeDatei(pfad);
        QCOMPARE(F().Text1->DokumentBytes(), bytes);
    }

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
        const auto w1252 = Kodierung::Windows1252;
        // clang-format off
        QTest::newRow("found: German, Windows-1252") << Deutsch.toLatin1()   << w1252 << u"WINTER"_s  << 'M' << Fall::Gefunden;
        QTest::newRow("found: English, UTF-8")       << Englisch.toUtf8()    << Kodierung::Utf8 << u"LANTERN"_s << 'C' << Fall::Gefunden;
        QTest::newRow("unsure: Yes takes the guess") << Zufallsbuchstaben()  << w1252 << u""_s << 'A' << Fall::UnsicherJa;
        QTest::newRow("unsure: No keeps the fields") << Zufallsbuchstaben()  << w1252 << u""_s << 'A' << Fall::UnsicherNein;
        QTest::newRow("empty text")                  << QByteArray()         << w1252 << u""_s << 'A' << Fall::Leer;
        QTest::newRow("no letters")                  << "12 345,67 -- 89!\r\n"_ba << w1252 << u""_s << 'A' << Fall::OhneBuchstaben;
        // clang-format on
    }

    void suche()
    {
        QFETCH(QByteArray, klar);
        QFETCH(Kodierung, kodierung);
        QFETCH(QString, wort);
        QFETCH(char, buchstabe);
        QFETCH(Fall, fall);

        const std::string klartext = klar.toStdString();
        const std::string geheim =
            wort.isEmpty()
                ? klartext
                : WandleDokument(klartext, kodierung, Chiffre{false, wort.toStdString(), buchstabe},
                                 Richtung::Verschluesseln);
        QVERIFY(geheim != klartext || wort.isEmpty());
        Oeffne(geheim);
        QCOMPARE(F().Art().Zeichen, kodierung);
        F().txtKey->setText(AlterSchluessel);
        F().vsbLetter->setValue(AlterBuchstabe);
        const int rueckgaengig = F().Text1->document()->availableUndoSteps();
        const int zurueck = F().TextVerlauf().SchritteZurueck();
        if (fall == Fall::UnsicherJa) {
            P().MeldungsAntworten.enqueue(Antwort::Ja);
        }

        QTest::keyClick(F().Text1, Qt::Key_F, Qt::ControlModifier);

        QCOMPARE(F().Text1->DokumentBytes(), geheim);
        QCOMPARE(F().Text1->document()->availableUndoSteps(), rueckgaengig);
        QCOMPARE(F().TextVerlauf().SchritteZurueck(), zurueck);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().Text1));
        QCOMPARE(P().Meldungen.size(), 1);
        const auto& meldung = P().Meldungen.constFirst();
        QCOMPARE(meldung.Titel, u"Velmora"_s);
        const QVector<Mauszeiger> sanduhr =
            fall == Fall::Leer ? QVector<Mauszeiger>{}
                               : QVector<Mauszeiger>{Mauszeiger::Sanduhr, Mauszeiger::Standard};
        QCOMPARE(P().Zeigerwechsel, sanduhr);
        const bool unveraendert =
            fall == Fall::UnsicherNein || fall == Fall::Leer || fall == Fall::OhneBuchstaben;
        if (unveraendert) {
            QCOMPARE(F().txtKey->text(), AlterSchluessel);
            QCOMPARE(F().txtLetter->text(), QString(QLatin1Char(AlterBuchstabe)));
        } else {
            QVERIFY(F().txtKey->text() != AlterSchluessel);
            QCOMPARE(F().txtLetter->text(), QString(QChar(F().vsbLetter->value())));
        }

        switch (fall) {
        case Fall::Gefunden:
            QCOMPARE(meldung.Stil, Stil::Information);
            QVERIFY2(meldung.Text.startsWith(u"Schlüssel gefunden (Sicherheit "_s),
                     qPrintable(meldung.Text));
            QVERIFY2(meldung.Text.contains(Felder()), qPrintable(meldung.Text));
            // Any rotation of key word and letter serves; the text must come back whole.
            F().cmdDecode->click();
            QCOMPARE(F().Text1->DokumentBytes(), klartext);
            QCOMPARE(P().Meldungen.size(), 1);
            break;
        case Fall::UnsicherJa:
        case Fall::UnsicherNein:
            QCOMPARE(meldung.Stil, Stil::JaNeinAusrufezeichenNein);
            QVERIFY2(meldung.Text.startsWith(u"Kein Schlüssel gefunden: Der beste Schlüssel ist "
                                             u"nur zu "_s),
                     qPrintable(meldung.Text));
            if (fall == Fall::UnsicherJa) {
                QVERIFY2(meldung.Text.contains(u"Der beste Vorschlag:\n"_s + Felder()),
                         qPrintable(meldung.Text));
            }
            break;
        case Fall::Leer:
            QCOMPARE(meldung.Stil, Stil::Ausrufezeichen);
            QCOMPARE(meldung.Text, u"Sie müssen eine Datei laden!"_s);
            break;
        case Fall::OhneBuchstaben:
            QCOMPARE(meldung.Stil, Stil::Ausrufezeichen);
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
        QCOMPARE(datei.indexOf(F().mnuSuchen), datei.indexOf(F().mnuEncrypt) + 1);
        for (QAction* aktion : datei) {
            if (aktion != F().mnuSuchen && !aktion->isSeparator()) {
                QVERIFY2(QKeySequence::mnemonic(aktion->text()) !=
                             QKeySequence::mnemonic(F().mnuSuchen->text()),
                         qPrintable(aktion->text()));
            }
        }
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
        F().mnuSuchen->trigger();
        QCOMPARE(P().MeldungsTexte(), QStringList{u"Sie müssen eine Datei laden!"_s});
    }
};

QTEST_MAIN(tst_Schluesselsuche)
#include "tst_Schluesselsuche.moc"
