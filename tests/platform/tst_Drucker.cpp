// The printer of the Qt platform: the system's printer or a report that there is none, a
// printer that goes away while the program runs, and the real print dialog.
#include "Modal.h"
#include "platform/QtPlattform.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

const QString KeinDrucker = QStringLiteral("Es ist kein Drucker installiert.");

} // namespace

class tst_Drucker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The real platform finds the system's printer, or reports that there is none.
    void echterDrucker()
    {
        QtPlattform plattform;
        const QStringList drucker = QPrinterInfo::availablePrinterNames();
        if (drucker.isEmpty()) {
            try {
                plattform.Drucker();
                QFAIL("no printer is installed, yet the platform gave one");
            } catch (const PlattformFehler& fehler) {
                QCOMPARE(fehler.Beschreibung(), KeinDrucker);
            }
            return;
        }
        QPrinter& erster = plattform.Drucker();
        QCOMPARE(&plattform.Drucker(), &erster);
        QVERIFY(drucker.contains(erster.printerName()));
        const QString standard = QPrinterInfo::defaultPrinterName();
        if (!standard.isEmpty()) {
            QCOMPARE(erster.printerName(), standard);
        }
    }

    // A printer that goes away while the program runs: the next Print or printer set-up says
    // that there is no printer instead of sending the job nowhere. Needs a running CUPS
    // (the test set-up starts one) where the test's own printer is the one the program takes.
    void verschwundenerDrucker()
    {
        const QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"));
        if (lpadmin.isEmpty()) {
            QSKIP("no CUPS administration tool (lpadmin)");
        }
        const QString name =
            QStringLiteral("velmora-test-%1").arg(QCoreApplication::applicationPid());
        const auto lp = [&](const QStringList& argumente) {
            QProcess prozess;
            prozess.start(lpadmin, argumente);
            return prozess.waitForFinished(20000) && prozess.exitStatus() == QProcess::NormalExit &&
                   prozess.exitCode() == 0;
        };
        if (!lp({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                 QStringLiteral("file:///dev/null")})) {
            QSKIP("CUPS does not take a printer here (no cupsd, or no right to add one)");
        }
        auto weg = qScopeGuard([&] { lp({QStringLiteral("-x"), name}); });
        QTRY_VERIFY(QPrinterInfo::availablePrinterNames().contains(name));
        const QString standard = QPrinterInfo::defaultPrinterName();
        if (!(standard == name ||
              (standard.isEmpty() && QPrinterInfo::availablePrinterNames() == QStringList{name}))) {
            QSKIP("another printer of this system would be taken");
        }

        QtPlattform plattform;
        QCOMPARE(plattform.Drucker().printerName(), name);
        QVERIFY(lp({QStringLiteral("-x"), name}));
        weg.dismiss();
        QTRY_VERIFY(!QPrinterInfo::availablePrinterNames().contains(name));
        try {
            plattform.Drucker();
            QFAIL("the printer is gone, yet the platform gave it");
        } catch (const PlattformFehler& fehler) {
            QCOMPARE(fehler.Beschreibung(), KeinDrucker);
        }
    }

    // The real print dialog works on the printer it is given, offers no page range, and
    // its button does not claim to print.
    void echterDruckerDialog()
    {
        QtPlattform plattform;
        QWidget eltern;
        eltern.show();
        QVERIFY(QTest::qWaitForWindowActive(&eltern));
        const QTemporaryDir ordner;
        const QString pdf = ordner.filePath(u"druck.pdf"_s);
        QPrinter drucker(QPrinter::HighResolution);
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(pdf);
        QPrintDialog* gesehen = nullptr;
        QString knopf;
        bool seitenbereich = true;
        test::SobaldDannZu<QPrintDialog>(this, [&](QPrintDialog* dialog) {
            gesehen = dialog;
            QVERIFY(dialog->printer() == &drucker);
            seitenbereich = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            if (auto* knoepfe = dialog->findChild<QDialogButtonBox*>()) {
                knopf = knoepfe->button(QDialogButtonBox::Ok)->text();
            }
        });
        plattform.ZeigeDruckerDialog(&eltern, drucker);

        QVERIFY(gesehen != nullptr);
        QVERIFY(!seitenbereich);
        QCOMPARE(knopf, QStringLiteral("OK"));
        QVERIFY(!QFile::exists(pdf));
    }

    // The PDF that stands in for a missing printer: a German save dialog, which opens in the
    // folder chosen last; the PDF printer writes the file and names it, a print dialog's file
    // as well.
    void pdfStattDrucker()
    {
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        QtPlattform plattform;
        velmora::test::DialogWache wache;
        const QString erste = ordner.filePath(u"erste.pdf"_s);
        QString titel;
        QStringList filter;
        QString ordnerGezeigt;
        QString name;
        const auto frage = [&](const QString& antwort) {
            velmora::test::SobaldDannZu<QFileDialog>(this, [&, antwort](QFileDialog* dialog) {
                titel = dialog->windowTitle();
                filter = dialog->nameFilters();
                ordnerGezeigt = dialog->directory().absolutePath();
                auto* feld = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
                name = feld->text();
                feld->setText(antwort);
                QTest::keyClick(feld, Qt::Key_Return);
            });
        };

        frage(erste);
        QCOMPARE(plattform.ZeigePdfDialog(nullptr, u"brief.pdf"_s), std::optional<QString>(erste));
        QCOMPARE(titel, u"Als PDF-Datei drucken"_s);
        QCOMPARE(filter, QStringList{u"PDF-Dateien (*.pdf)"_s});
        QCOMPARE(ordnerGezeigt, QDir::homePath());
        QCOMPARE(name, u"brief.pdf"_s);

        frage(ordner.filePath(u"zweite.pdf"_s));
        QVERIFY(plattform.ZeigePdfDialog(nullptr, u"anderer.pdf"_s).has_value());
        QCOMPARE(ordnerGezeigt, QDir(ordner.path()).absolutePath());
        QCOMPARE(name, u"anderer.pdf"_s);
        QVERIFY2(!wache.Haengt(), "a dialog stayed open unanswered");

        QPrinter& pdf = plattform.PdfDrucker(erste);
        QCOMPARE(pdf.outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(plattform.Druckdatei(pdf), erste);
        QPainter maler;
        QVERIFY(maler.begin(&pdf));
        maler.drawText(100, 100, u"PDF"_s);
        QVERIFY(maler.end());
        QVERIFY(QFile(erste).size() > 0);
    }
};

QTEST_MAIN(tst_Drucker)
#include "tst_Drucker.moc"
