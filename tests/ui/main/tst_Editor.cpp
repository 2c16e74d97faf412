// The editor area under every way text comes in: the Windows-1252 filter, the size limit and
// its message, the undo history of transforms and its memory budget, and the font fallback
// for the stand-ins of a lone CR or LF.
#include "HauptfensterTest.h"
#include "core/cipher/SichereChiffre.h"
#include "platform/Ansi.h"
#include "platform/Schriftzuordnung.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRawFont>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include <memory>
#include <string>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

enum class Weg { Taste, Eingabemethode, Einfuegen, Ablegen, Vorlesehilfe };

const QString ZuLang = QStringLiteral("Das passt nicht mehr in den Editor: Er fasst höchstens "
                                      "32.767 Zeichen, ein Zeilenumbruch zählt doppelt.");

// A text of exactly this many bytes as saved: lines of "abc" and CR LF, the rest in letters.
std::string TextMitBytes(qsizetype bytes, bool zeilen)
{
    std::string text;
    while (static_cast<qsizetype>(text.size()) + 5 <= bytes) {
        text += zeilen ? "abc\r\n" : "abcde";
    }
    text.resize(static_cast<std::size_t>(bytes), 'z');
    return text;
}

} // namespace

Q_DECLARE_METATYPE(Weg)

class tst_Editor : public test::HauptfensterTest
{
    Q_OBJECT

private:
    EditorFeld& E() { return *m_Fenster->Text1; }

    // Puts the text in at the cursor the way the route does.
    void GibEin(Weg weg, const QString& text, Qt::KeyboardModifiers tasten = Qt::NoModifier)
    {
        E().setFocus();
        switch (weg) {
        case Weg::Taste:
            // One key press a character; one outside the basic plane is one press too.
            for (qsizetype i = 0; i < text.size(); ++i) {
                const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                QKeyEvent taste(QEvent::KeyPress, Qt::Key_unknown, tasten, text.mid(i, n));
                QApplication::sendEvent(&E(), &taste);
                i += n - 1;
            }
            break;
        case Weg::Eingabemethode: {
            QInputMethodEvent ereignis;
            ereignis.setCommitString(text);
            QApplication::sendEvent(&E(), &ereignis);
            break;
        }
        case Weg::Einfuegen: {
            auto* daten = new QMimeData;
            daten->setText(text);
            QApplication::clipboard()->setMimeData(daten);
            QTest::keyClick(&E(), Qt::Key_Insert, Qt::ShiftModifier);
            break;
        }
        case Weg::Ablegen: {
            QMimeData daten;
            daten.setText(text);
            const QPoint punkt = E().viewport()->rect().bottomRight() - QPoint(5, 5);
            QDragEnterEvent eintritt(punkt, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(E().viewport(), &eintritt);
            QDragMoveEvent bewegung(punkt, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(E().viewport(), &bewegung);
            QDropEvent ablage(punkt, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(E().viewport(), &ablage);
            break;
        }
        case Weg::Vorlesehilfe: {
            // What a screen reader does through AT-SPI's editable text.
            QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(&E());
            QVERIFY(zugang && zugang->editableTextInterface());
            zugang->editableTextInterface()->insertText(E().textCursor().position(), text);
            break;
        }
        }
    }

private Q_SLOTS:
    void filterJederWeg_data()
    {
        QTest::addColumn<Weg>("weg");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<int>("tasten");
        QTest::addColumn<QString>("gezeigt");
        const int keine = Qt::NoModifier;
        const int strgUmschalt = Qt::ControlModifier | Qt::ShiftModifier;
        const QString lachend = QStringLiteral("\U0001F600");
        // clang-format off
        QTest::newRow("key: right-to-left override")   << Weg::Taste << "a\u202Eb"           << keine << "a?b";
        QTest::newRow("key: zero-width marks")         << Weg::Taste << "\u200B\u200C\u200D\u200E\uFEFF" << keine << "?????";
        QTest::newRow("key: private use")              << Weg::Taste << "\uE000\uF8FF"       << keine << "??";
        QTest::newRow("key: outside the basic plane")  << Weg::Taste << u"abc"_s + lachend + u"d"_s << keine << "abc?d";
        QTest::newRow("key: a lone surrogate")         << Weg::Taste << QString(QChar(0xD800)) << keine << "?";
        QTest::newRow("key: no 1252 form")             << Weg::Taste << "\u0141\u00F3d\u017A" << keine << "?\u00F3d?";
        QTest::newRow("key: 1252 passes, soft hyphen too") << Weg::Taste << "\u00E4\u00DF\u20AC\u2030\u00AD" << keine << "\u00E4\u00DF\u20AC\u2030\u00AD";
        QTest::newRow("key: format mark with Ctrl+Shift") << Weg::Taste << "\u200C"          << strgUmschalt << "?";
        QTest::newRow("key: letter with Ctrl+Shift")   << Weg::Taste << "k"                  << strgUmschalt << "";
        QTest::newRow("input method")                  << Weg::Eingabemethode << u"x\u202E"_s + lachend + u"\uE000"_s << keine << "x???";
        QTest::newRow("paste")                         << Weg::Einfuegen << u"x\u202E"_s + lachend + u"\uE000"_s << keine << "x???";
        QTest::newRow("drop")                          << Weg::Ablegen << u"x\u202E"_s + lachend + u"\uE000"_s << keine << "x???";
        QTest::newRow("screen reader")                 << Weg::Vorlesehilfe << u"x\u202E"_s + lachend + u"\uE000\u2028y"_s << keine << "x???\ny";
        // clang-format on
    }

    void filterJederWeg()
    {
        QFETCH(Weg, weg);
        QFETCH(QString, eingabe);
        QFETCH(int, tasten);
        QFETCH(QString, gezeigt);

        GibEin(weg, eingabe, Qt::KeyboardModifiers(tasten));
        QTRY_COMPARE(E().toPlainText(), gezeigt);
        // What is shown is what is saved, and a transform there and back changes nothing.
        QCOMPARE(DekodiereAnsi(E().DokumentBytes()),
                 QString(gezeigt).replace(u'\n', QStringLiteral("\r\n")));
        QCOMPARE(E().DokumentLaenge(), qsizetype(E().DokumentBytes().size()));
        F().txtKey->setText(QStringLiteral("KEY"));
        F().cmdCode->click();
        F().cmdDecode->click();
        QCOMPARE(E().toPlainText(), gezeigt);
        E().undo();
        E().undo();
        QCOMPARE(E().toPlainText(), gezeigt);
        if (weg == Weg::Vorlesehilfe) {
            return; // its mending is an undo step of its own
        }
        // Undo back to the empty start never shows a character that would save otherwise.
        for (int i = 0; i < 20 && !E().IstLeer(); ++i) {
            E().undo();
            QCOMPARE(DekodiereAnsi(E().DokumentBytes()),
                     E().toPlainText().replace(u'\n', QStringLiteral("\r\n")));
        }
        QVERIFY(E().IstLeer());
    }

    void grenze_data()
    {
        QTest::addColumn<qsizetype>("vorher"); // bytes in the editor before
        QTest::addColumn<int>("markiert");     // characters selected at the end
        QTest::addColumn<Weg>("weg");
        QTest::addColumn<QString>("eingabe"); // "\r" stands for the Return key
        QTest::addColumn<bool>("angenommen");
        const qsizetype g = EditorFeld::GroessterText;
        // clang-format off
        QTest::newRow("key: the last byte")                 << g - 1 << 0 << Weg::Taste << "x"       << true;
        QTest::newRow("key: one past")                      << g     << 0 << Weg::Taste << "x"       << false;
        QTest::newRow("key: over a selection")              << g     << 1 << Weg::Taste << "x"       << true;
        QTest::newRow("Return: two bytes fit")              << g - 2 << 0 << Weg::Taste << "\r"      << true;
        QTest::newRow("Return: one byte left")              << g - 1 << 0 << Weg::Taste << "\r"      << false;
        QTest::newRow("Shift+Return: one byte left")        << g - 1 << 0 << Weg::Taste << "\r+"     << false;
        QTest::newRow("Shift+Return: a line break of two")  << g - 2 << 0 << Weg::Taste << "\r+"     << true;
        QTest::newRow("Ctrl+Tab: one byte")                 << g - 1 << 0 << Weg::Taste << "\t"      << true;
        QTest::newRow("Ctrl+Tab: one past")                 << g     << 0 << Weg::Taste << "\t"      << false;
        QTest::newRow("input method: fits")                 << g - 3 << 0 << Weg::Eingabemethode << "abc" << true;
        QTest::newRow("input method: one past")             << g - 2 << 0 << Weg::Eingabemethode << "abc" << false;
        QTest::newRow("paste: line breaks count twice")     << g - 7 << 0 << Weg::Einfuegen << "a\nb\r\nc" << true;
        QTest::newRow("paste: one past with a line break")  << g - 6 << 0 << Weg::Einfuegen << "a\nb\r\nc" << false;
        QTest::newRow("paste: over a selection of the same") << g    << 5 << Weg::Einfuegen << "12345"   << true;
        QTest::newRow("paste: ten megabytes")               << qsizetype(0) << 0 << Weg::Einfuegen << QString(10'000'000, u'x') << false;
        QTest::newRow("paste: surrogate pairs are one byte") << g - 2 << 0 << Weg::Einfuegen << "\U0001F600\U0001F600" << true;
        QTest::newRow("drop: fits")                         << g - 4 << 0 << Weg::Ablegen << "abcd"   << true;
        QTest::newRow("drop: one past")                     << g - 3 << 0 << Weg::Ablegen << "abcd"   << false;
        // clang-format on
    }

    void grenze()
    {
        QFETCH(qsizetype, vorher);
        QFETCH(int, markiert);
        QFETCH(Weg, weg);
        QFETCH(QString, eingabe);
        QFETCH(bool, angenommen);

        E().LadeText(TextMitBytes(vorher, true));
        QCOMPARE(E().DokumentLaenge(), vorher);
        QTextCursor cursor = E().textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, markiert);
        E().setTextCursor(cursor);
        const std::string alt = E().DokumentBytes();

        if (eingabe.startsWith(u'\r')) {
            E().setFocus();
            QTest::keyClick(&E(), Qt::Key_Return,
                            eingabe.endsWith(u'+') ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (eingabe == u"\t") {
            E().setFocus();
            QTest::keyClick(&E(), Qt::Key_Tab, Qt::ControlModifier);
        } else {
            GibEin(weg, eingabe);
        }

        if (angenommen) {
            QVERIFY(E().DokumentBytes() != alt);
            QVERIFY(E().DokumentLaenge() <= EditorFeld::GroessterText);
            QCoreApplication::processEvents();
            // A character that became '?' is told once; no word about the size.
            QStringList meldungen = m_Plattform->MeldungsTexte();
            meldungen.removeAll(QStringLiteral("Dieser Text wird in Windows-1252 gespeichert. "
                                               "Zeichen, die es dort nicht gibt, werden zu „?“."));
            QCOMPARE(meldungen, QStringList());
        } else {
            QVERIFY(E().DokumentBytes() == alt);
            QTRY_COMPARE(m_Plattform->MeldungsTexte(), QStringList{ZuLang});
            QCOMPARE(m_Plattform->Meldungen[0].Stil, Stil::Ausrufezeichen);
            QCOMPARE(m_Plattform->Meldungen[0].Titel, QStringLiteral("Velmora"));
        }
        // Counted as saved: a line break is two bytes however it came.
        QCOMPARE(E().DokumentLaenge(), qsizetype(E().DokumentBytes().size()));
    }

    void grenzeMeldetEinmalJeAnsage()
    {
        E().LadeText(TextMitBytes(EditorFeld::GroessterText, false));
        E().setFocus();
        // Keys that pile up while the box would be open: one message, not one a key.
        for (int i = 0; i < 5; ++i) {
            QKeyEvent taste(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(&E(), &taste);
        }
        QTRY_COMPARE(m_Plattform->MeldungsTexte(), QStringList{ZuLang});
        QTest::keyClick(&E(), Qt::Key_Y);
        QTRY_COMPARE(m_Plattform->MeldungsTexte(), (QStringList{ZuLang, ZuLang}));
        QCOMPARE(E().DokumentLaenge(), EditorFeld::GroessterText);
    }

    void verlaufHaeltSeinBudget()
    {
        // Short lines at the size limit: the costliest document there can be, so that few
        // steps reach the budget.
        std::string anfang;
        while (anfang.size() + 3 <= std::size_t(EditorFeld::GroessterText)) {
            anfang += "a\r\n";
        }
        E().LadeText(anfang);
        F().txtKey->setText(QStringLiteral("KEY"));

        // Each step's expected text, from the cipher itself.
        std::vector<std::string> staende{anfang};
        Schluessel schluessel;
        int behalten = 0;
        for (int i = 0; i < 100; ++i) {
            F().cmdCode->click();
            staende.push_back(VerschluesseleSicher(schluessel, staende.back(), "KEY", 'A'));
            QVERIFY(m_Fenster->TextVerlauf().Kosten() <= Verlauf::Budget);
            behalten = std::max(behalten, m_Fenster->TextVerlauf().SchritteZurueck());
            // Stop once the oldest steps have gone for a while.
            if (m_Fenster->TextVerlauf().SchritteZurueck() + 20 < i) {
                break;
            }
        }
        const int gemacht = static_cast<int>(staende.size()) - 1;
        QVERIFY2(m_Fenster->TextVerlauf().SchritteZurueck() < gemacht,
                 "the budget never took a step");
        QVERIFY(m_Fenster->TextVerlauf().SchritteZurueck() >= 2);
        QCOMPARE(m_Fenster->TextVerlauf().SchritteZurueck(), behalten);
        // The kept documents are all there is: none is left behind unreachable.
        QCOMPARE(E().findChildren<QTextDocument*>().size(), qsizetype(behalten + 1));

        // Undo walks back over the newest steps in order and stops at the oldest kept one.
        QCOMPARE(E().DokumentBytes(), staende.back());
        for (int i = 1; i <= behalten + 3; ++i) {
            QTest::keySequence(&E(), QKeySequence::Undo);
            const int erwartet = gemacht - std::min(i, behalten);
            QVERIFY2(E().DokumentBytes() == staende[static_cast<std::size_t>(erwartet)],
                     qPrintable(QStringLiteral("undo %1").arg(i)));
        }
        QCOMPARE(m_Fenster->TextVerlauf().SchritteVor(), behalten);
        for (int i = 0; i < behalten; ++i) {
            QTest::keySequence(&E(), QKeySequence::Redo);
        }
        QVERIFY(E().DokumentBytes() == staende.back());
        QCOMPARE(E().findChildren<QTextDocument*>().size(), qsizetype(behalten + 1));
    }

    void verlaufUeberTransformUndTippen()
    {
        // Typing on both sides of a transform: undo and redo go through all of it in order,
        // and typing after an undo ends the way forward.
        E().setFocus();
        QTest::keyClicks(&E(), u"abc"_s);
        F().txtKey->setText(QStringLiteral("B"));
        F().cmdCode->click();
        const QString verschluesselt = E().toPlainText();
        QTest::keyClick(&E(), Qt::Key_End);
        QTest::keyClicks(&E(), u"XY"_s);
        const QString zuletzt = E().toPlainText();

        const QStringList rueckwaerts{verschluesselt, QStringLiteral("abc"), QString(), QString()};
        for (const QString& erwartet : rueckwaerts) {
            QTest::keySequence(&E(), QKeySequence::Undo);
            QCOMPARE(E().toPlainText(), erwartet);
        }
        const QStringList vorwaerts{QStringLiteral("abc"), verschluesselt, zuletzt, zuletzt};
        for (const QString& erwartet : vorwaerts) {
            QTest::keySequence(&E(), QKeySequence::Redo);
            QCOMPARE(E().toPlainText(), erwartet);
        }

        QTest::keySequence(&E(), QKeySequence::Undo);
        QTest::keySequence(&E(), QKeySequence::Undo);
        QCOMPARE(E().toPlainText(), QStringLiteral("abc"));
        QCOMPARE(m_Fenster->TextVerlauf().SchritteVor(), 1);
        QTest::keyClicks(&E(), u"d"_s);
        QCOMPARE(m_Fenster->TextVerlauf().SchritteVor(), 0);
        QTest::keySequence(&E(), QKeySequence::Redo);
        QCOMPARE(E().toPlainText(), QStringLiteral("abcd"));
        QCOMPARE(E().findChildren<QTextDocument*>().size(), qsizetype(1));
    }

    void ersatzSchriftFuerSteuerzeichen_data()
    {
        QTest::addColumn<QString>("name"); // the font chosen in the font dialog; empty: none
        QTest::addColumn<bool>("kursiv");
        QTest::newRow("at start") << QString() << false;
        QTest::newRow("Liberation Serif") << QStringLiteral("Liberation Serif") << false;
        QTest::newRow("Liberation Mono, italic") << QStringLiteral("Liberation Mono") << true;
        QTest::newRow("a name no system has") << QStringLiteral("Keine Schrift 42") << false;
    }

    void ersatzSchriftFuerSteuerzeichen()
    {
        QFETCH(QString, name);
        QFETCH(bool, kursiv);
        if (!name.isEmpty()) {
            m_Plattform->SchriftAntworten.enqueue(SchriftWahl{name, 12, false, kursiv, QString()});
            F().mnuAuswahl->trigger();
            QCOMPARE(E().font().family(), name);
        }
        // The glyph the editor lays out for each stand-in comes from a font that has it: no
        // empty box. The shown document's font is the one that counts.
        for (const char16_t zeichen : {u'\u240A', u'\u240D'}) {
            QTextLayout layout(QString(QChar(zeichen)), E().document()->defaultFont());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> laeufe = layout.glyphRuns();
            QCOMPARE(laeufe.size(), qsizetype(1));
            QVERIFY2(laeufe[0].rawFont().supportsCharacter(QChar(zeichen)),
                     qPrintable(laeufe[0].rawFont().familyName()));
            QVERIFY(laeufe[0].glyphIndexes().value(0) != 0);
        }
        // The document shown uses the same font, also after a transform swapped it in.
        E().LadeText("a\rb\nc");
        F().txtKey->setText(QStringLiteral("KEY"));
        F().cmdCode->click();
        QCOMPARE(E().document()->defaultFont(), E().font());
        E().undo();
        QCOMPARE(E().document()->defaultFont(), E().font());
    }

    void buchstabenInDerTextschrift_data() { ersatzSchriftFuerSteuerzeichen_data(); }

    // Letters and digits are drawn by the text font, never by the stand-ins' fallback: read
    // from the glyph runs the editor's own layout draws, not from the font it asked for.
    void buchstabenInDerTextschrift()
    {
        QFETCH(QString, name);
        QFETCH(bool, kursiv);
        if (!name.isEmpty()) {
            m_Plattform->SchriftAntworten.enqueue(SchriftWahl{name, 12, false, kursiv, QString()});
            F().mnuAuswahl->trigger();
        }
        E().LadeText("Hallo Welt, 0123456789 \xe4\xf6\xfc\xdf\r\nzweite Zeile");
        const QString soll =
            name.isEmpty() ? Schriftfamilie(QStringLiteral("MS Sans Serif")) : name;
        // Each line as the editor lays it out: its text in the shown document's font. The
        // editor drops the glyphs of its own layouts once drawn, so they are laid out again.
        QSet<QString> gezeichnet;
        for (QTextBlock block = E().document()->firstBlock(); block.isValid();
             block = block.next()) {
            QTextLayout satz(block.text(), E().document()->defaultFont(), E().viewport());
            satz.beginLayout();
            satz.createLine();
            satz.endLayout();
            for (const QGlyphRun& lauf : satz.glyphRuns()) {
                gezeichnet.insert(lauf.rawFont().familyName().toLower());
            }
        }
        QVERIFY2(!gezeichnet.contains(EditorFeld::ErsatzSchrift.toLower()),
                 qPrintable(QStringList(gezeichnet.values()).join(u", ")));
        if (name != u"Keine Schrift 42") {
            QCOMPARE(QStringList(gezeichnet.values()), QStringList{soll.toLower()});
        }
    }
};

QTEST_MAIN(tst_Editor)
#include "tst_Editor.moc"
