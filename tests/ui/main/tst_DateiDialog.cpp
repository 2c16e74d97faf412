// The real Qt file dialog behind Open and Save As, driven as a user would: where it opens,
// its title and filter, the extension of the chosen filter, and the question before a file
// is replaced.
#include "HauptfensterTest.h"
#include "Modal.h"
#include "QtDateien.h"
#include "platform/QtPlattform.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace velmora;
using namespace Qt::StringLiterals;
using velmora::test::Lies;
using velmora::test::Schreibe;

// These tests use the real platform and Qt's real dialogs, which handlers answer as they appear.
class tst_DateiDialog : public test::HauptfensterTest
{
    Q_OBJECT

private:
    QTranslator m_Deutsch;
    std::unique_ptr<QTemporaryDir> m_Ordner;
    // The handlers' findings are checked as a list in order, which also shows which dialogs came
    // and in which order.
    QStringList m_Gesehen; // what the handlers found, in order
    std::unique_ptr<velmora::test::DialogWache> m_Wache;

    QString Pfad(const QString& name) const { return m_Ordner->filePath(name); }

    // Hands tun to test::Sobald for dialogs of type T, with this test as the context object.
    template <class T> void Sobald(std::function<void(T*)> tun)
    {
        velmora::test::Sobald<T>(this, std::move(tun));
    }

    static QLineEdit* Namensfeld(QFileDialog* d)
    {
        // The file-name field is found by the object name Qt's own, non-native dialog gives it.
        return d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    }

    void Tippe(QFileDialog* d, const QString& name)
    {
        // It waits until the dialog is the active window, since key clicks would otherwise not
        // reach its field.
        QVERIFY(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
        QLineEdit* feld = Namensfeld(d);
        feld->setFocus();
        // Selecting everything and pressing Delete clears any name the dialog put in first; Return
        // then accepts.
        feld->selectAll();
        QTest::keyClick(feld, Qt::Key_Delete);
        QTest::keyClicks(feld, name);
        QTest::keyClick(feld, Qt::Key_Return);
    }

    // Opens a file through the real open dialog, typing its full path.
    void OeffneUeberDialog(const QString& pfad)
    {
        Sobald<QFileDialog>([this, pfad](QFileDialog* d) {
            m_Gesehen.append(QStringLiteral("open"));
            Tippe(d, pfad);
        });
        // Triggering the menu action opens the dialog, which the handler registered before it then
        // answers.
        F().mnuÖffnen->trigger();
    }

    void VorDemFenster() override
    {
        // Each test gets a new temporary folder holding a.txt and b.txt, so no test sees another's
        // files.
        m_Ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(m_Ordner->isValid());
        QVERIFY(Schreibe(Pfad(u"a.txt"_s), "Inhalt A"));
        QVERIFY(Schreibe(Pfad(u"b.txt"_s), "Inhalt B"));
        m_Gesehen.clear();
    }
    void MitDemFenster() override { m_Wache = std::make_unique<velmora::test::DialogWache>(); }
    void NachDemFenster() override
    {
        // Whether a dialog hangs is read before the guard is reset. The check only fails after the
        // guard and the folder are released, so they are cleaned up even on failure.
        const bool haengt = m_Wache != nullptr && m_Wache->Haengt();
        m_Wache.reset();
        m_Ordner.reset();
        QVERIFY2(!haengt, "a dialog stayed open unanswered");
    }

public:
    tst_DateiDialog() : HauptfensterTest(Plattformart::Echt) {}

private Q_SLOTS:
    void initTestCase()
    {
        // The German locale and the qtbase translation make Qt's dialog texts German:
        // "Dateiauswahl", "&Ja", "&Nein", "existiert bereits".
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The load must succeed, or the German texts expected below would not appear.
        QVERIFY(m_Deutsch.load(QLocale(QLocale::German), QStringLiteral("qtbase"),
                               QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QApplication::installTranslator(&m_Deutsch);
    }

    void oeffnenDialog()
    {
        Sobald<QFileDialog>([this](QFileDialog* d) {
            m_Gesehen.append(d->windowTitle());
            m_Gesehen.append(d->nameFilters().join(u'|'));
            // The dialog must be Qt's own, since the tests reach into its widgets by object name.
            m_Gesehen.append(d->testOption(QFileDialog::DontUseNativeDialog) ? u"qt"_s
                                                                             : u"native"_s);
            m_Gesehen.append(d->acceptMode() == QFileDialog::AcceptOpen ? u"open"_s : u"save"_s);
            Tippe(d, Pfad(u"a.txt"_s));
        });
        F().mnuÖffnen->trigger();
        QCOMPARE(
            m_Gesehen,
            (QStringList{
                u"Dateiauswahl"_s,
                u"Textdateien (*.txt)|Cryptdateien (*.cry)|OpenPGP-Dateien (*.gpg *.pgp *.asc)"_s,
                u"qt"_s, u"open"_s}));
        QCOMPARE(F().Text1->DokumentBytes(), std::string("Inhalt A"));
        // The title puts two spaces before the hyphen, and then the file name without its folder.
        QCOMPARE(F().windowTitle(), QStringLiteral("Velmora  - a.txt"));
        QCOMPARE(F().DialogDateiname(), Pfad(u"a.txt"_s));

        // The next time it opens in that folder with the file chosen; a cancel ends quietly.
        Sobald<QFileDialog>([this](QFileDialog* d) {
            // Both folders are compared as canonical paths, since the temporary folder may lie
            // behind a symbolic link.
            m_Gesehen = {QDir(d->directory()).canonicalPath(), Namensfeld(d)->text()};
            // Cancelling must leave the loaded file and the title as they were.
            d->reject();
        });
        F().mnuÖffnen->trigger();
        QCOMPARE(m_Gesehen, (QStringList{QDir(m_Ordner->path()).canonicalPath(), u"a.txt"_s}));
        QCOMPARE(F().windowTitle(), QStringLiteral("Velmora  - a.txt"));
    }

    void endungDesFilters_data()
    {
        QTest::addColumn<QString>("vorher"); // a file opened first, or none
        QTest::addColumn<bool>("cryWaehlen");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("filter"); // chosen when the dialog opens
        // clang-format off
        QTest::newRow("no extension, text filter")      << "a.txt" << false << "geheim" << "geheim.txt" << "Textdateien (*.txt)";
        // Down in the filter list picks the crypt filter, so the typed name without an extension
        // gets ".cry".
        QTest::newRow("no extension, crypt filter")     << "a.txt" << true  << "geheim" << "geheim.cry" << "Textdateien (*.txt)";
        QTest::newRow("own extension kept")             << "a.txt" << true  << "brief.txt" << "brief.txt" << "Textdateien (*.txt)";
        // A name that already has an extension keeps it, even one that matches no filter.
        QTest::newRow("other extension kept")           << "a.txt" << false << "notiz.text" << "notiz.text" << "Textdateien (*.txt)";
        // When a .cry file was opened, the save dialog opens on the crypt filter.
        QTest::newRow("crypt file opened: crypt filter") << "c.cry" << false << "weiter" << "weiter.cry" << "Cryptdateien (*.cry)";
        // clang-format on
    }

    void endungDesFilters()
    {
        QFETCH(QString, vorher);
        QFETCH(bool, cryWaehlen);
        QFETCH(QString, getippt);
        QFETCH(QString, datei);
        QFETCH(QString, filter);
        // c.cry is written in every row, so the row that opens it finds it.
        QVERIFY(Schreibe(Pfad(u"c.cry"_s), "Inhalt C"));
        OeffneUeberDialog(Pfad(vorher));
        QCOMPARE(F().AktuellerPfad(), Pfad(vorher));
        // The text is replaced after opening, so the saved contents can be told apart from the
        // opened file.
        F().Text1->ErsetzeText("neuer Text");

        Sobald<QFileDialog>([&, this](QFileDialog* d) {
            m_Gesehen = {d->windowTitle(), QDir(d->directory()).canonicalPath(),
                         Namensfeld(d)->text(), d->selectedNameFilter()};
            if (cryWaehlen) {
                // The user picks the second filter with the keyboard.
                auto* liste = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                liste->setFocus();
                QTest::keyClick(liste, Qt::Key_Down);
            }
            Tippe(d, getippt);
        });
        F().mnuSpeichernunter->trigger();

        QCOMPARE(m_Gesehen, (QStringList{u"Dateiauswahl"_s, QDir(m_Ordner->path()).canonicalPath(),
                                         vorher, filter}));
        // The saved file holds the text followed by a CR LF line break.
        QCOMPARE(Lies(Pfad(datei)), QByteArray("neuer Text\r\n"));
        QCOMPARE(QFileInfo(F().AktuellerPfad()).canonicalFilePath(),
                 QFileInfo(Pfad(datei)).canonicalFilePath());
        QCOMPARE(F().windowTitle(), QStringLiteral("Velmora  - ") + datei);
        // The file opened first is left as it was.
        QCOMPARE(Lies(Pfad(vorher)), QByteArray(vorher == u"a.txt" ? "Inhalt A" : "Inhalt C"));
    }

    void ueberschreibenNurNachFrage_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::newRow("Nein: dialog stays, then cancelled") << false;
        QTest::newRow("Ja: file replaced") << true;
    }

    void ueberschreibenNurNachFrage()
    {
        QFETCH(bool, ja);
        OeffneUeberDialog(Pfad(u"a.txt"_s));
        F().Text1->ErsetzeText("ersetzt");

        QString frage;
        Sobald<QFileDialog>([&, this](QFileDialog* dialog) {
            // This handler is registered inside the file dialog's handler, so it answers the
            // question that typing the name brings up.
            Sobald<QMessageBox>([&, this, dialog](QMessageBox* box) {
                frage = box->text();
                m_Gesehen.append(box->windowTitle());
                for (auto* knopf : box->buttons()) {
                    m_Gesehen.append(knopf->text());
                }
                if (!ja) {
                    // Back in the dialog, the user gives up.
                    Sobald<QFileDialog>([](QFileDialog* d) { d->reject(); });
                }
                box->button(ja ? QMessageBox::Yes : QMessageBox::No)->click();
                Q_UNUSED(dialog);
            });
            // Typed "b" is given the text filter's extension, so it names the existing b.txt.
            Tippe(dialog, QStringLiteral("b"));
        });
        F().mnuSpeichernunter->trigger();

        QVERIFY2(frage.contains(QStringLiteral("b.txt")), qPrintable(frage));
        QVERIFY2(frage.contains(QStringLiteral("existiert bereits")), qPrintable(frage));
        // "open" comes from OeffneUeberDialog; then come the question's title and its two buttons
        // in order, Ja before Nein.
        QCOMPARE(m_Gesehen, (QStringList{u"open"_s, u"Dateiauswahl"_s, u"&Ja"_s, u"&Nein"_s}));
        QCOMPARE(Lies(Pfad(u"b.txt"_s)), QByteArray(ja ? "ersetzt\r\n" : "Inhalt B"));
        // Only after Yes does the window take b.txt as its file.
        QCOMPARE(F().windowTitle(),
                 ja ? QStringLiteral("Velmora  - b.txt") : QStringLiteral("Velmora  - a.txt"));
        // a.txt is never touched, whichever answer is given.
        QCOMPARE(Lies(Pfad(u"a.txt"_s)), QByteArray("Inhalt A"));
    }

    void loeschenZeigtDenPfadWoertlich_data()
    {
        // The "/" inside the tags splits the name into nested folders, which mkpath creates.
        QTest::addColumn<QString>("ordner"); // below the test's folder; %1 is that folder
        QTest::newRow("bold tags") << "<b>fett</b>";
        QTest::newRow("image of a FIFO") << "<img src=%1/rohr>";
    }

    // The question names the file that Yes deletes, as it stands: a path is no markup, and a
    // FIFO that an image tag names is never opened.
    void loeschenZeigtDenPfadWoertlich()
    {
        QFETCH(QString, ordner);
        const QString rohr = Pfad(QStringLiteral("rohr"));
        // The FIFO is made with mode 0600, and the guard then reports whether anything opened it.
        QVERIFY(::mkfifo(QFile::encodeName(rohr).constData(), 0600) == 0);
        const velmora::test::RohrWache wache(QFile::encodeName(rohr));
        // The folder name is put into the path after %1 is replaced with the temporary folder, so
        // the image tag names the FIFO by its full path.
        const QString pfad = m_Ordner->path() + u'/' + ordner.arg(m_Ordner->path()) + u"/x.txt"_s;
        QVERIFY(QDir().mkpath(QFileInfo(pfad).path()));
        QVERIFY(Schreibe(pfad, "Inhalt X"));
        OeffneUeberDialog(pfad);
        QCOMPARE(F().AktuellerPfad(), pfad);

        QString frage;
        Qt::TextFormat format = Qt::AutoText;
        Sobald<QMessageBox>([&](QMessageBox* box) {
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            frage = label->text();
            format = label->textFormat();
            box->button(QMessageBox::No)->click();
        });
        // The delete command must ask its question before it deletes anything.
        F().cmdDelete->click();

        QVERIFY2(!wache.Geoeffnet(), "the FIFO named in the path was opened");
        // The question repeats the path character for character, tags included.
        QCOMPARE(frage, u"Wollen sie die Datei "_s + pfad + u" wirklich löschen?"_s);
        // The label's format is plain text, so the tags are shown as text and never run as markup.
        QCOMPARE(format, Qt::PlainText);
        // Answering No leaves the file where it was, with its contents unchanged.
        QCOMPARE(Lies(pfad), QByteArray("Inhalt X"));
    }
};

QTEST_MAIN(tst_DateiDialog)
#include "tst_DateiDialog.moc"
