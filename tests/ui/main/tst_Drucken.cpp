// Print and printer set-up. The fake platform's printer is a real QPrinter writing a PDF
// file, so the whole printing path runs; poppler's pdftotext and pdffonts read it back.
#include "HauptfensterTest.h"
#include "platform/Drucken.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <memory>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// The message texts every test compares against the platform's recorded messages, so each must
// match the shown message character for character.
const QString FehlerTitel = QStringLiteral("Fehler!");
const QString KeinText = QStringLiteral("Es ist kein Text vorhanden!");
const QString Abgelehnt = QStringLiteral("Der Drucker hat den Druckauftrag nicht angenommen.");
const QString DialogFehlt = QStringLiteral("Die Druckereinrichtung kann nicht geöffnet werden.");

// One word as pdftotext -bbox reports it, with its box and the page it sits on.
struct Wort
{
    QString Text;
    QRectF Rahmen; // in points, origin top-left of the page
    int Seite;     // from 0
};

// What a printout holds: the page sizes in page order, and the words in reading order, each
// pointing back into Seiten by its index.
struct PdfInhalt
{
    QList<QSizeF> Seiten;
    QList<Wort> Woerter;

    QStringList Texte() const
    {
        QStringList texte;
        for (const auto& w : Woerter) {
            texte.append(w.Text);
        }
        return texte;
    }
};

// QStandardPaths::findExecutable searches PATH and gives an empty string when the program is not
// there.
bool HatWerkzeug(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// Runs a tool and returns its standard output. A timeout after 60 seconds, a crash or a non-zero
// exit gives an empty array and a warning with the tool's stderr. Callers then parse empty text,
// find no pages or lines, and the comparison fails instead of the test hanging.
QByteArray Starte(const QString& programm, const QStringList& argumente)
{
    QProcess prozess;
    prozess.start(programm, argumente);
    if (!prozess.waitForFinished(60000) || prozess.exitStatus() != QProcess::NormalExit ||
        prozess.exitCode() != 0) {
        qWarning() << programm << argumente << prozess.readAllStandardError();
        return {};
    }
    return prozess.readAllStandardOutput();
}

// Every word with its box, page by page, as pdftotext finds it on the page.
PdfInhalt LiesPdf(const QString& pdf)
{
    // With "-" as the output file, pdftotext -bbox writes its XHTML with page and word elements to
    // stdout.
    const QString html =
        QString::fromUtf8(Starte(QStringLiteral("pdftotext"), {u"-bbox"_s, pdf, u"-"_s}));
    static const QRegularExpression seite(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wort(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>)re"));
    PdfInhalt inhalt;
    // Splitting on "<page " leaves the header before the first page in part 0, which the loop
    // skips. Each later part gets its prefix back so the page pattern matches its own header.
    // Words are searched only inside that part. For two pages the split gives three parts, and i =
    // 1 and 2 give pages 0 and 1.
    const QStringList seiten = html.split(QStringLiteral("<page "));
    for (qsizetype i = 1; i < seiten.size(); ++i) {
        const QString teil = QStringLiteral("<page ") + seiten[i];
        const auto kopf = seite.match(teil);
        // The page is appended before its words, so Seiten.size() - 1 below is the index of the
        // page being read.
        inhalt.Seiten.append(QSizeF(kopf.captured(1).toDouble(), kopf.captured(2).toDouble()));
        for (auto it = wort.globalMatch(teil); it.hasNext();) {
            const auto m = it.next();
            const QRectF rahmen(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
            // Word text comes HTML-escaped, for example & as &amp;, so it goes through fromHtml to
            // get the plain characters back.
            inhalt.Woerter.append({QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText(),
                                   rahmen, int(inhalt.Seiten.size() - 1)});
        }
    }
    return inhalt;
}

// The lines of text that pdftotext reads, empty ones left out.
QStringList LiesZeilen(const QString& pdf)
{
    // UTF-8 output keeps characters such as € and „ intact. pdftotext ends each page with a form
    // feed, so splitting on both \n and \f drops page breaks along with blank lines.
    const QString text = QString::fromUtf8(
        Starte(QStringLiteral("pdftotext"), {u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s}));
    QStringList zeilen;
    for (const QString& z : text.split(QRegularExpression(QStringLiteral("[\n\f]")))) {
        if (!z.trimmed().isEmpty()) {
            zeilen.append(z.trimmed());
        }
    }
    return zeilen;
}

// Font names as pdffonts lists them, without a subset prefix such as "ABCDEF+".
QStringList LiesSchriften(const QString& pdf)
{
    // pdffonts prints a column header and a dashed rule before the first font, hence i starts at
    // 2. The name is the first blank-separated column.
    const QStringList zeilen = QString::fromUtf8(Starte(QStringLiteral("pdffonts"), {pdf}))
                                   .split(u'\n', Qt::SkipEmptyParts);
    QStringList namen;
    for (qsizetype i = 2; i < zeilen.size(); ++i) {
        QString name = zeilen[i].section(u' ', 0, 0, QString::SectionSkipEmpty);
        // A subset prefix is six capital letters and '+', removed so the name can be compared with
        // a family name.
        name.remove(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+")));
        namen.append(name);
    }
    return namen;
}

// Numbered lines with no trailing line break, each line distinct and in order. For example
// Nummeriert(3) gives "Zeile 001 von 3\nZeile 002 von 3\nZeile 003 von 3". The three-digit padding
// keeps every "Zeile" word the same width.
QString Nummeriert(int anzahl)
{
    QStringList zeilen;
    for (int i = 1; i <= anzahl; ++i) {
        zeilen.append(
            QStringLiteral("Zeile %1 von %2").arg(i, 3, 10, QLatin1Char('0')).arg(anzahl));
    }
    return zeilen.join(QStringLiteral("\n"));
}

} // namespace

// Each test prints through the main window into m_Pdf and reads the file back with the helpers
// above. A new temporary folder per window means the PDF exists only if that test printed.
class tst_Drucken : public test::HauptfensterTest
{
    Q_OBJECT

private:
    // Owned so that NachDemFenster can delete the folder and every printout in it by resetting the
    // pointer.
    std::unique_ptr<QTemporaryDir> m_Ordner;
    QString m_Pdf;

    // The printable area of the fake's printer, in points.
    QRectF Druckflaeche() const
    {
        // Points with the origin at the top left, the same units and origin pdftotext uses for
        // word boxes, so the two can be compared directly.
        return m_Plattform->Druckerobjekt().pageLayout().paintRect(QPageLayout::Point);
    }

    // Sets the editor text and runs the Print menu command, the route most tests share.
    void Drucke(const QString& text)
    {
        F().Text1->setPlainText(text);
        F().mnuDrucken->trigger();
    }

    // Runs before the window is built, so the fake's printer already writes to the new folder's
    // file when the window first asks for it.
    void VorDemFenster() override
    {
        m_Ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(m_Ordner->isValid());
        m_Pdf = m_Ordner->filePath(QStringLiteral("druck.pdf"));
        m_Plattform->DruckeInPdf(m_Pdf);
    }
    void NachDemFenster() override { m_Ordner.reset(); }

private Q_SLOTS:
    // Without poppler's tools no printout can be read back, so the whole test case is skipped
    // rather than failed.
    void initTestCase()
    {
        if (!HatWerkzeug(QStringLiteral("pdftotext")) || !HatWerkzeug(QStringLiteral("pdffonts"))) {
            QSKIP("pdftotext and pdffonts (poppler-utils) are needed to read the printout");
        }
    }

    // All three routes to the print command, including the shortcut while the key field has focus.
    void leererTextStartetKeinenAuftrag_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::newRow("toolbar button") << "cmdPrint";
        QTest::newRow("menu item") << "mnuDrucken";
        QTest::newRow("Ctrl+D in the key field") << "Strg+D";
    }

    void leererTextStartetKeinenAuftrag()
    {
        QFETCH(QString, weg);
        // The key text and focus in the key field let the test check that the key survives and
        // that focus moves to the empty editor.
        F().txtKey->setText(QStringLiteral("KEY"));
        F().txtKey->setFocus();
        if (weg == u"cmdPrint"_s) {
            F().cmdPrint->click();
        } else if (weg == u"mnuDrucken"_s) {
            F().mnuDrucken->trigger();
        } else {
            QTest::keyClick(F().txtKey, Qt::Key_D, Qt::ControlModifier);
        }

        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{KeinText});
        const auto& m = m_Plattform->Meldungen.constFirst();
        QCOMPARE(m.Stil, Stil::Stop);
        QCOMPARE(m.Titel, FehlerTitel);
        QCOMPARE(m.Fokus.data(), static_cast<QWidget*>(F().Text1));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().Text1));
        // Zero calls means the printer was never even fetched for an empty text.
        QCOMPARE(m_Plattform->DruckerAbrufe, 0);
        QVERIFY(!QFile::exists(m_Pdf));
        QCOMPARE(F().txtKey->text(), QStringLiteral("KEY"));
    }

    void drucktDenText_data()
    {
        // The bytes are Windows-1252 as the editor stores them. A blank or a lone line break
        // prints no readable line but still one page.
        QTest::addColumn<QByteArray>("ansi");
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<int>("seiten");
        // clang-format off
        QTest::newRow("one blank")       << QByteArray(" ")    << QStringList{} << 1;
        QTest::newRow("one line break")  << QByteArray("\r\n") << QStringList{} << 1;
        QTest::newRow("three lines")     << QByteArray("Erste Zeile\r\nzweite\r\ndritte Zeile")
                                         << QStringList{u"Erste Zeile"_s, u"zweite"_s, u"dritte Zeile"_s} << 1;
        // Windows-1252 bytes for ü, ß, €, „, “, – and ½; the expected line is their Unicode form
        // read back from the PDF.
        QTest::newRow("Windows-1252")    << QByteArray("Gr\xfc\xdf" "e \x80 \x84Zitat\x93 \x96 \xbd")
                                         << QStringList{QStringLiteral("Grüße € „Zitat“ – ½")} << 1;
        // Bytes outside ASCII as a transformed text may hold; they print as the editor shows them.
        QTest::newRow("encrypted text")  << QByteArray("Ubmmp \xa7\xb6\r\nXfmu")
                                         << QStringList{QStringLiteral("Ubmmp §¶"), u"Xfmu"_s} << 1;
        // clang-format on
    }

    void drucktDenText()
    {
        QFETCH(QByteArray, ansi);
        QFETCH(QStringList, zeilen);
        QFETCH(int, seiten);
        // ErsetzeText takes the raw bytes, so the test sets exactly the document that gets
        // printed.
        F().Text1->ErsetzeText(ansi.toStdString());
        const std::string vorher = F().Text1->DokumentBytes();
        const QString titel = F().windowTitle();
        F().txtKey->setFocus();

        F().cmdPrint->click();

        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
        QVERIFY(QFile::exists(m_Pdf));
        QCOMPARE(LiesZeilen(m_Pdf), zeilen);
        QCOMPARE(LiesPdf(m_Pdf).Seiten.size(), seiten);
        // Printing only reads: document bytes, window title and file path stay as they were.
        QCOMPARE(F().Text1->DokumentBytes(), vorher);
        QCOMPARE(F().windowTitle(), titel);
        QCOMPARE(F().AktuellerPfad(), QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().Text1));
    }

    void beginntObenLinksOhneKopfzeile()
    {
        Drucke(QStringLiteral("Oben\nlinks"));
        const PdfInhalt pdf = LiesPdf(m_Pdf);
        QCOMPARE(pdf.Texte(), (QStringList{u"Oben"_s, u"links"_s}));
        const QRectF flaeche = Druckflaeche();
        // The first word must sit at the top-left corner of the printable area, which rules out a
        // header line or an extra margin above it.
        const QRectF erstes = pdf.Woerter.constFirst().Rahmen;
        // A glyph's box starts a little right of and below the pen position.
        QVERIFY2(
            erstes.left() >= flaeche.left() && erstes.left() < flaeche.left() + 2,
            qPrintable(QStringLiteral("left %1, area %2").arg(erstes.left()).arg(flaeche.left())));
        // Allows 0.5 points above and up to 4 below the area's top, since a glyph's box starts
        // below the line top.
        QVERIFY2(
            erstes.top() >= flaeche.top() - 0.5 && erstes.top() < flaeche.top() + 4,
            qPrintable(QStringLiteral("top %1, area %2").arg(erstes.top()).arg(flaeche.top())));
        // The second word is on the next line: its top lies below the first word's bottom, with 1
        // point of slack.
        QVERIFY(pdf.Woerter[1].Rahmen.top() > erstes.bottom() - 1);
    }

    // The printout must use the application font, not the editor's. The editor is first set to a
    // font that the printout can be told apart from by name and by size.
    void drucktInDerSchriftDesDruckers()
    {
        // The editor in a font that no default could be: monospaced, large, bold italic.
        m_Plattform->SchriftAntworten.enqueue(SchriftWahl{
            QStringLiteral("Liberation Mono"), 28, true, true, QStringLiteral("Bold Italic")});
        F().mnuAuswahl->trigger();
        QCOMPARE(F().Text1->font().family(), QStringLiteral("Liberation Mono"));
        QVERIFY(F().Text1->font().italic());

        Drucke(QStringLiteral("Schrift des Druckers"));

        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
        const QStringList schriften = LiesSchriften(m_Pdf);
        QCOMPARE(schriften.size(), 1);
        // pdffonts lists names without spaces, so the family's spaces are removed before
        // comparing.
        const QString erwartet = QFontInfo(QApplication::font()).family().remove(u' ');
        QCOMPARE(schriften.constFirst(), erwartet);
        const PdfInhalt pdf = LiesPdf(m_Pdf);
        QCOMPARE(pdf.Texte(), (QStringList{u"Schrift"_s, u"des"_s, u"Druckers"_s}));
        // 28 points would give boxes about twice this tall.
        for (const auto& w : pdf.Woerter) {
            // Under 16 points tall rules out the editor's 28-point size.
            QVERIFY2(w.Rahmen.height() < 16, qPrintable(w.Text));
        }
    }

    void langerTextAufMehrerenSeiten()
    {
        // 260 numbered lines need at least three pages, so more than one page break is checked.
        const int anzahl = 260;
        const QString text = Nummeriert(anzahl);
        Drucke(text);

        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
        // Every line once, in order: nothing lost at a page break, nothing printed twice.
        QCOMPARE(LiesZeilen(m_Pdf), text.split(u'\n'));
        const PdfInhalt pdf = LiesPdf(m_Pdf);
        QVERIFY2(pdf.Seiten.size() >= 3, qPrintable(QString::number(pdf.Seiten.size())));
        const QRectF flaeche = Druckflaeche();
        // Words arrive page by page, so each change of page must go up by exactly one, with no
        // page left without a word.
        int seite = -1;
        for (const auto& w : pdf.Woerter) {
            // Each page starts at the top of the printable area, and no line runs off it.
            if (w.Seite != seite) {
                QCOMPARE(w.Seite, seite + 1);
                seite = w.Seite;
                QVERIFY(w.Rahmen.top() < flaeche.top() + 4);
            }
            QVERIFY2(w.Rahmen.bottom() <= flaeche.bottom() + 0.5, qPrintable(w.Text));
        }
        // The last page with words must be the last page of the PDF: no trailing empty page.
        QCOMPARE(seite, int(pdf.Seiten.size() - 1));
    }

    void leereZeilenAmSeitenende()
    {
        // How many lines a page holds, read from a printout.
        Drucke(Nummeriert(200));
        // Every printed line holds exactly one word "Zeile", so counting those on page 0 gives the
        // lines a page holds.
        PdfInhalt pdf = LiesPdf(m_Pdf);
        qsizetype jeSeite = 0;
        for (const auto& w : pdf.Woerter) {
            jeSeite += (w.Seite == 0 && w.Text == QStringLiteral("Zeile")) ? 1 : 0;
        }
        QVERIFY(jeSeite > 10);

        // Line ends after the last line leave no empty page behind.
        Drucke(Nummeriert(int(jeSeite)) + QString(3 * jeSeite, u'\n'));
        QCOMPARE(LiesPdf(m_Pdf).Seiten.size(), 1);

        // Blank lines that fill a whole page in the middle keep it: the last line moves on.
        Drucke(QStringLiteral("oben") + QString(2 * jeSeite, u'\n') + QStringLiteral("unten"));
        pdf = LiesPdf(m_Pdf);
        QCOMPARE(pdf.Seiten.size(), 3);
        QCOMPARE(pdf.Texte(), (QStringList{u"oben"_s, u"unten"_s}));
        QCOMPARE(pdf.Woerter[1].Seite, 2);
    }

    void langeZeilenWerdenUmbrochen()
    {
        // 150 words w001 to w150 with blanks make about 750 characters, too long for one line, so
        // the line must wrap between words.
        QStringList woerter;
        for (int i = 1; i <= 150; ++i) {
            woerter.append(QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0')));
        }
        QString lauf;
        // Blocks of 36 characters until at least 700, giving 720 characters with no blank, so it
        // can only break inside the word.
        while (lauf.size() < 700) {
            lauf += QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        }
        Drucke(woerter.join(u' ') + u'\n' + lauf + QStringLiteral("\nEnde"));

        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
        const PdfInhalt pdf = LiesPdf(m_Pdf);
        const QRectF flaeche = Druckflaeche();
        QSet<qreal> zeilenDerWoerter;
        QString gelesenerLauf;
        QStringList gelesen;
        for (const auto& w : pdf.Woerter) {
            // Every box must stay within the printable area's width, with 0.5 points of slack.
            QVERIFY2(w.Rahmen.left() >= flaeche.left() - 0.5 &&
                         w.Rahmen.right() <= flaeche.right() + 0.5,
                     qPrintable(QStringLiteral("%1 at %2..%3")
                                    .arg(w.Text)
                                    .arg(w.Rahmen.left())
                                    .arg(w.Rahmen.right())));
            if (w.Text.startsWith(u'w')) {
                gelesen.append(w.Text);
                // Distinct box tops count the lines the "w" words fill; two or more prove the wrap
                // happened.
                zeilenDerWoerter.insert(w.Rahmen.top());
            } else if (w.Text != QStringLiteral("Ende")) {
                // The long run holds only capitals and digits, so every word not starting with 'w'
                // and not "Ende" is a piece of it. Joined together, the pieces must give it back
                // whole.
                gelesenerLauf += w.Text;
            }
        }
        QCOMPARE(gelesen, woerter);
        QVERIFY(zeilenDerWoerter.size() >= 2);
        QCOMPARE(gelesenerLauf, lauf);
        QCOMPARE(pdf.Woerter.constLast().Text, QStringLiteral("Ende"));
    }

    void einrichtungTeiltDenDrucker()
    {
        F().txtKey->setFocus();
        // Acts as the user's choice in the set-up dialog: it turns the printer it is handed to
        // landscape.
        m_Plattform->BeiDruckerDialog = [](QPrinter& drucker) {
            drucker.setPageOrientation(QPageLayout::Landscape);
        };
        F().mnuEinrichtung->trigger();

        QCOMPARE(m_Plattform->DruckerDialoge.size(), 1);
        // The dialog got the very printer object that printing uses, which is why its setting
        // carries over to the next print.
        QCOMPARE(m_Plattform->DruckerDialoge[0].Drucker, &m_Plattform->Druckerobjekt());
        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().txtKey));
        // Set-up on its own prints nothing.
        QVERIFY(!QFile::exists(m_Pdf));

        Drucke(QStringLiteral("quer"));
        const PdfInhalt pdf = LiesPdf(m_Pdf);
        QCOMPARE(pdf.Seiten.size(), 1);
        // A page wider than tall shows the landscape setting reached the printout.
        QVERIFY(pdf.Seiten[0].width() > pdf.Seiten[0].height());
        QCOMPARE(pdf.Texte(), QStringList{u"quer"_s});
    }

    // With no dialog action set, set-up changes nothing: no message, focus back in the key field,
    // text kept, nothing printed.
    void einrichtungAbgebrochen()
    {
        F().Text1->setPlainText(QStringLiteral("bleibt"));
        F().txtKey->setFocus();
        F().mnuEinrichtung->trigger();

        QCOMPARE(m_Plattform->DruckerDialoge.size(), 1);
        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().txtKey));
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("bleibt"));
        QVERIFY(!QFile::exists(m_Pdf));
    }

    void druckerFehler_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("fehler");
        QTest::addColumn<QString>("meldung");
        // clang-format off
        QTest::newRow("print, job refused")          << "mnuDrucken"     << "abgelehnt"     << Abgelehnt;
        QTest::newRow("set-up, dialog cannot open")  << "mnuEinrichtung" << "kein Dialog"   << DialogFehlt;
        // clang-format on
    }

    void druckerFehler()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, fehler);
        QFETCH(QString, meldung);
        if (fehler == u"abgelehnt"_s) {
            // A printer that cannot take the job: its file cannot be written.
            m_Plattform->DruckeInPdf(m_Ordner->filePath(QStringLiteral("fehlt/druck.pdf")));
        } else {
            m_Plattform->DruckerDialogFehler =
                BildeDruckerFehler(DruckerProblem::DialogGehtNichtAuf);
        }
        F().Text1->ErsetzeText("Geheim\r\n123");
        F().txtKey->setFocus();

        // The column holds the QAction's object name, so it must match the window's action names
        // exactly.
        F().findChild<QAction*>(befehl)->trigger();

        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{meldung});
        QCOMPARE(m_Plattform->Meldungen[0].Stil, Stil::Stop);
        QCOMPARE(m_Plattform->Meldungen[0].Titel, FehlerTitel);
        QCOMPARE(F().Text1->DokumentBytes(), std::string("Geheim\r\n123"));
        QVERIFY(F().isVisible());
        QCOMPARE(m_Plattform->Beendet, 0);
        // After a failed print, focus goes to the editor; after a failed set-up, it goes back to
        // where it was.
        QWidget* fokus = befehl == u"mnuDrucken"_s ? static_cast<QWidget*>(F().Text1) : F().txtKey;
        QCOMPARE(QApplication::focusWidget(), fokus);
        QVERIFY(!QFile::exists(m_Pdf));

        // The program goes on: once the printer works, the next print succeeds.
        m_Plattform->DruckeInPdf(m_Pdf);
        F().mnuDrucken->trigger();
        QCOMPARE(m_Plattform->Meldungen.size(), 1);
        QCOMPARE(LiesZeilen(m_Pdf), (QStringList{u"Geheim"_s, u"123"_s}));
    }

    // With no printer installed, Print writes a PDF file that the user names, then says where
    // it went; a cancelled dialog ends the command without a word.
    void ohneDruckerEinePdfDatei_data()
    {
        // The suggested file name comes from the text's own file with .pdf in place of its suffix,
        // or Velmora.pdf for a text with no file.
        QTest::addColumn<QString>("datei"); // the text's own file; empty for a new text
        QTest::addColumn<QString>("vorschlag");
        QTest::addColumn<bool>("abgebrochen");
        // clang-format off
        QTest::newRow("new text")        << QString()     << "Velmora.pdf" << false;
        QTest::newRow("opened file")     << "brief.txt"   << "brief.pdf"   << false;
        QTest::newRow("cancelled")       << QString()     << "Velmora.pdf" << true;
        // clang-format on
    }

    void ohneDruckerEinePdfDatei()
    {
        QFETCH(QString, datei);
        QFETCH(QString, vorschlag);
        QFETCH(bool, abgebrochen);
        // With no printer, the print command must ask for a PDF file name instead.
        m_Plattform->KeinDrucker = true;
        if (!datei.isEmpty()) {
            QFile brief(m_Ordner->filePath(datei));
            QVERIFY(brief.open(QIODevice::WriteOnly));
            brief.write("Lieber Leser");
            brief.close();
            F().LadeDatei(brief.fileName());
        } else {
            F().Text1->ErsetzeText("Lieber Leser");
        }
        const QString ziel = m_Ordner->filePath(QStringLiteral("ausgabe.pdf"));
        if (!abgebrochen) {
            // An answer queued here is the name the user picks. Leaving the queue empty is the
            // cancelled case.
            m_Plattform->PdfAntworten.enqueue(ziel);
        }
        F().txtKey->setFocus();

        F().cmdPrint->click();

        // Asked exactly once, with the suggested name.
        QCOMPARE(m_Plattform->PdfFragen, QVector<QString>{vorschlag});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().Text1));
        // m_Pdf belongs to the missing printer and must stay unwritten on every path.
        QVERIFY(!QFile::exists(m_Pdf));
        if (abgebrochen) {
            QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
            QVERIFY(!QFile::exists(ziel));
            return;
        }
        QCOMPARE(LiesZeilen(ziel), QStringList{u"Lieber Leser"_s});
        QCOMPARE(m_Plattform->MeldungsTexte(),
                 QStringList{u"Der Text ist als PDF-Datei gespeichert: "_s + ziel});
        QCOMPARE(m_Plattform->Meldungen[0].Stil, Stil::Information);
        QCOMPARE(m_Plattform->Meldungen[0].Titel, u"Velmora"_s);
        QCOMPARE(m_Plattform->Meldungen[0].Fokus.data(), static_cast<QWidget*>(F().Text1));
    }

    // Printer set-up without a printer asks for the PDF file's name; it prints nothing.
    void einrichtungOhneDruckerFragtNachPdf()
    {
        // Without a printer, set-up asks only for the name: no printer dialog, no message, and no
        // file written yet.
        m_Plattform->KeinDrucker = true;
        F().Text1->ErsetzeText("Text");
        const QString ziel = m_Ordner->filePath(QStringLiteral("vorab.pdf"));
        m_Plattform->PdfAntworten.enqueue(ziel);
        F().mnuEinrichtung->trigger();
        QCOMPARE(m_Plattform->PdfFragen, QVector<QString>{u"Velmora.pdf"_s});
        QCOMPARE(m_Plattform->DruckerDialoge.size(), 0);
        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
        QVERIFY(!QFile::exists(ziel));
    }

    // A printer that the print dialog set to write a file: the print says where it went.
    void druckInEineDateiNenntSie()
    {
        // The printer writes to a file as if the print dialog chose that, so after printing the
        // user is told the file's path.
        m_Plattform->DruckerSchreibtDatei = true;
        Drucke(QStringLiteral("in eine Datei"));
        QCOMPARE(LiesZeilen(m_Pdf), QStringList{u"in eine Datei"_s});
        QCOMPARE(m_Plattform->MeldungsTexte(),
                 QStringList{u"Der Text ist als PDF-Datei gespeichert: "_s + m_Pdf});
    }
};

// QTEST_MAIN builds the QApplication that the window and the printer need, then runs every slot
// above.
QTEST_MAIN(tst_Drucken)
#include "tst_Drucken.moc"
