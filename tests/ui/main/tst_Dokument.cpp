// The document commands New, Open, Save, Save As and Delete on real files in a temporary
// folder, with the fake platform answering the file dialog and the questions.
#include "AlleBytes.h"
#include "HauptfensterTest.h"
#include "QtDateien.h"
#include "core/cipher/SichereChiffre.h"
#include "core/cipher/Utf8Lauf.h"
#include "core/dokument/Datei.h"
#include "core/dokument/DateiFehler.h"
#include "platform/Systempfad.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora;
using namespace Qt::StringLiterals;
using velmora::test::Lies;
using velmora::test::Schreibe;

namespace {

// InhaltA holds a CR LF pair, so it opens as a CR LF document and Save appends "\r\n" to it, as
// the expected "InhaltA + \"!\r\n\"" in later tests shows.
const QByteArray InhaltA = "Inhalt A\r\nZeile 2";
// InhaltB has no line break at all, so opening b.txt gives a one-line text; saved, it gets "\r\n"
// appended like any text without a CR LF pair or LF.
const QByteArray InhaltB = "Inhalt B";
// The error text Delete gives when there is no file to delete; fehler() wraps it into the expected
// message line, and the context-menu test uses it directly.
const QString KeineDatei = QStringLiteral("Es ist keine Datei vorhanden!");

// Turns the std::string that DokumentBytes and the cipher functions return into a QByteArray, byte
// for byte, so QCOMPARE can match it against the table data.
QByteArray Bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

// Every byte value several times in a seeded shuffle, at the editor's size limit.
QByteArray Gemischt()
{
    // Appends whole rounds of AlleBytes until the array has at least 32765 bytes, then cuts it to
    // exactly 32765, so each byte value appears several times and the file stays just inside the
    // editor's limit.
    QByteArray bytes;
    while (bytes.size() < 32765) {
        bytes.append(Bytes(test::AlleBytes()));
    }
    bytes.truncate(32765);
    // The fixed seed gives the same shuffle on each run, so a failing byte order can be
    // reproduced.
    QRandomGenerator zufall(1252);
    // Fisher-Yates shuffle from the end: position i swaps with a random index in 0..i, since
    // bounded(i + 1) excludes i + 1; at i = 1 byte 1 swaps with byte 0 or with itself, and the
    // loop stops before i = 0.
    for (qsizetype i = bytes.size() - 1; i > 0; --i) {
        std::swap(bytes[i], bytes[zufall.bounded(i + 1)]);
    }
    return bytes;
}

// Soft limit on the size of files this process writes; restored when it goes.
class Dateigrenze
{
public:
    // Reads the current limits, then lowers only the soft limit and keeps the hard limit as it
    // was; SIGXFSZ is ignored first, so a write past the limit comes back as a failed write
    // instead of ending the test process.
    explicit Dateigrenze(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_Alt);
        // Kept so the destructor can put back whatever handler was there before.
        m_AltesSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit neu = m_Alt;
        neu.rlim_cur = bytes;
        // Gesetzt() reports this result; a test that goes on although setrlimit failed would write
        // the whole file and prove nothing.
        m_Gesetzt = ::setrlimit(RLIMIT_FSIZE, &neu) == 0;
    }
    // Puts back the saved limit and then the saved handler, so the tests after the scope can write
    // files of any size again.
    ~Dateigrenze()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_Alt);
        std::signal(SIGXFSZ, m_AltesSignal);
    }
    bool Gesetzt() const { return m_Gesetzt; }

private:
    // The limits as they were before, filled by getrlimit and written back by the destructor.
    rlimit m_Alt{};
    void (*m_AltesSignal)(int) = nullptr;
    bool m_Gesetzt = false;
};

} // namespace

// Each test gets a fresh temporary folder with fixture files from VorDemFenster, drives the window
// through menu actions, keys and toolbar buttons, answers dialogs and questions by queueing
// replies on m_Plattform, and then checks the editor bytes, path, caption, messages and the files
// on disk.
class tst_Dokument : public test::HauptfensterTest
{
    Q_OBJECT

private:
    // Created in VorDemFenster and reset in NachDemFenster, so the folder and everything a test
    // wrote into it goes away between tests.
    std::unique_ptr<QTemporaryDir> m_Ordner;
    // The name may hold subfolders, as in "ordner/b.cry", which filePath joins below the temporary
    // folder.
    QString Pfad(const QString& name) const { return m_Ordner->filePath(name); }

    // "%D" in an expected text stands for the temporary folder.
    // %D the test's folder; %S where a dialog starts before the first choice: the program's
    // folder where the user may write there, else the home folder (the unprivileged re-run).
    QString MitOrdner(QString text) const
    {
        // Example: with a program folder the user cannot write to, "%S/Neu.txt" becomes the home
        // folder followed by "/Neu.txt"; "%D/a.txt" becomes the temporary folder's a.txt.
        const QString programmordner = QCoreApplication::applicationDirPath();
        const QString start =
            QFileInfo(programmordner).isWritable() ? programmordner : QDir::homePath();
        return text.replace(QStringLiteral("%D"), m_Ordner->path())
            .replace(QStringLiteral("%S"), start);
    }

    // Each message as "style|title|focused control|text".
    QStringList Meldungen() const
    {
        // Example of one entry: "16|Fehler!|Text1|Datei nicht gefunden"; a message without a
        // focused control shows "-" in the third field, and the list keeps the order in which the
        // fake platform recorded them.
        QStringList liste;
        for (const auto& m : m_Plattform->Meldungen) {
            liste.append(QString::number(static_cast<int>(m.Stil)) + u'|' + m.Titel + u'|' +
                         (m.Fokus ? m.Fokus->objectName() : QStringLiteral("-")) + u'|' + m.Text);
        }
        return liste;
    }

    QString Fokus() const
    {
        // Gives "-" when no widget has focus, so a comparison still yields a readable mismatch.
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("-");
    }

    // What a command may change: the editor bytes, the current path, the caption and the name the
    // next file dialog starts from; the defaulted == compares all four, which lets a test prove
    // that a cancelled or failed command left everything as it was.
    struct Zustand
    {
        QByteArray Text;
        QString Pfad;
        QString Titel;
        QString Dialog;
        bool operator==(const Zustand&) const = default;
    };
    // Takes a snapshot of the four fields of Zustand at this moment.
    Zustand Jetzt()
    {
        return {Bytes(F().Text1->DokumentBytes()), F().AktuellerPfad(), F().windowTitle(),
                F().DialogDateiname()};
    }

    // Runs one user step. Each starts with the focus in the key field, so that a command
    // that moves it to the editor shows.
    bool Schritt(const QString& schritt)
    {
        // The first word is the command and the rest the argument: "tippe neuer Text" gives
        // "tippe" and "neuer Text", while "neu" gives an empty argument.
        const QString befehl = schritt.section(u' ', 0, 0);
        const QString arg = schritt.section(u' ', 1);
        // "-" answers the dialog with a cancel; an absolute path is used as given, any other name
        // lies in the temporary folder.
        const auto antwort = [&]() -> std::optional<QString> {
            if (arg == u"-") {
                return std::nullopt;
            }
            return QDir::isAbsolutePath(arg) ? arg : Pfad(arg);
        };
        F().txtKey->setFocus();
        if (befehl == u"neu") {
            F().mnuNeu->trigger();
        } else if (befehl == u"oeffne") {
            // The answer is queued before the trigger because the dialog is asked while the action
            // runs.
            m_Plattform->OeffnenAntworten.enqueue(antwort());
            F().mnuÖffnen->trigger();
        } else if (befehl == u"speichere") {
            // Without an argument nothing is queued: a text with its own file is expected to save
            // without a dialog, and "speichere name" answers the dialog for a text without one.
            if (!arg.isEmpty()) {
                m_Plattform->SpeichernAntworten.enqueue(antwort());
            }
            F().mnuSpeichern->trigger();
        } else if (befehl == u"unter") {
            m_Plattform->SpeichernAntworten.enqueue(antwort());
            F().mnuSpeichernunter->trigger();
        } else if (befehl == u"loesche") {
            // "ja" or "nein" answers the delete question; a bare "loesche" queues nothing, for
            // steps where no question is expected.
            if (arg == u"ja") {
                m_Plattform->MeldungsAntworten.enqueue(Antwort::Ja);
            } else if (arg == u"nein") {
                m_Plattform->MeldungsAntworten.enqueue(Antwort::Nein);
            }
            F().mnuDelete->trigger();
        } else if (befehl == u"tippe") {
            // Typing goes into the editor, so focus moves there first.
            F().Text1->setFocus();
            QTest::keyClicks(F().Text1, arg);
        } else if (befehl == u"verschluessele") {
            // Sets a key and presses Ctrl+V in the editor, which these tests use as the transform
            // that enciphers the text.
            F().txtKey->setText(QStringLiteral("KEY"));
            QTest::keyClick(F().Text1, Qt::Key_V, Qt::ControlModifier);
        } else if (befehl == u"zurueck" || befehl == u"vor") {
            // More often than there are steps to take.
            F().Text1->setFocus();
            // Five presses go past the number of undo or redo steps any row builds up.
            for (int i = 0; i < 5; ++i) {
                QTest::keySequence(F().Text1,
                                   befehl == u"zurueck" ? QKeySequence::Undo : QKeySequence::Redo);
            }
        } else if (befehl == u"entferne") {
            // Removes the file or folder straight from the disk, outside the program; the result
            // is returned so that a step which removed nothing fails the row.
            return QFileInfo(Pfad(arg)).isDir() ? QDir(Pfad(arg)).removeRecursively()
                                                : QFile::remove(Pfad(arg));
        } else if (befehl == u"aendere") {
            // Rewrites the file outside the program, so a later check can tell whether the program
            // read it again.
            return Schreibe(Pfad(arg), "geaendert");
        } else if (befehl == u"ordner") {
            return QDir().mkpath(Pfad(arg));
        } else if (befehl == u"sperre") {
            // Mode 0 takes away all permissions; a process running as root ignores them, which is
            // why BrauchtRechte skips such rows.
            return ::chmod(QFile::encodeName(Pfad(arg)).constData(), 0) == 0;
        } else {
            // An unknown step fails the row, so a misspelt step in a table cannot pass unnoticed.
            qWarning("unknown step %s", qPrintable(schritt));
            return false;
        }
        // Commands given through the window count as done; their outcome is what the test compares
        // afterwards.
        return true;
    }

    // Stops at the first step that fails and names it in the warning, so later steps do not run on
    // a broken state.
    bool Schritte(const QStringList& schritte)
    {
        for (const QString& s : schritte) {
            if (!Schritt(s)) {
                qWarning("step failed: %s", qPrintable(s));
                return false;
            }
        }
        return true;
    }

    // The new text's path, taken as a relative name in the program's folder, which is the
    // current directory: the only place where a mistaken write to it could land.
    static QString NeuImProgrammordner()
    {
        // The path a relative "Neu.txt" would resolve to when the program's folder is the current
        // directory.
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Neu.txt"));
    }

    // True for an effective user id of 0 and any step text containing "sperre"; the match is on
    // the joined string, so it also sees the word inside a longer step.
    static bool BrauchtRechte(const QStringList& schritte)
    {
        return ::geteuid() == 0 && schritte.join(u' ').contains(QStringLiteral("sperre"));
    }

    void VorDemFenster() override
    {
        // Fixture for each test: a.txt and b.txt with known content, gross.txt at 40,000 bytes and
        // thus above the 32,767-byte limit, a folder and a named pipe.
        m_Ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(m_Ordner->isValid());
        QVERIFY(Schreibe(Pfad(u"a.txt"_s), InhaltA));
        QVERIFY(Schreibe(Pfad(u"b.txt"_s), InhaltB));
        QVERIFY(Schreibe(Pfad(u"gross.txt"_s), QByteArray(40000, 'x')));
        QVERIFY(QDir().mkpath(Pfad(u"ordner"_s)));
        // The pipe gets no writer, so the open tests can show that opening it does not wait for
        // one.
        QVERIFY(::mkfifo(QFile::encodeName(Pfad(u"fifo"_s)).constData(), 0600) == 0);
    }
    // Dropping the pointer deletes the QTemporaryDir and with it the folder and all files the test
    // left.
    void NachDemFenster() override { m_Ordner.reset(); }

private Q_SLOTS:
    // Runs once before the first test, so a Neu.txt left in the program's folder cannot fail the
    // checks that no such file appears.
    void initTestCase()
    {
        // Left by an earlier faulty build, it would fail every later run.
        QFile::remove(NeuImProgrammordner());
    }

    // Each row gives the steps and the expected text, path, caption, dialog name, messages, focus
    // and files; "%D" and "%S" in the strings are expanded by MitOrdner.
    void zustaende_data()
    {
        QTest::addColumn<QStringList>("schritte");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<QString>("fokus");
        QTest::addColumn<QStringList>("dateien"); // "name" must exist, "!name" must not

        const QString a = QStringLiteral("%D/a.txt");
        // The caption is "Velmora  - " followed by the file name; plain "Velmora" is what the rows
        // expect at start, after a cancelled open and after a successful delete.
        const QString tA = QStringLiteral("Velmora  - a.txt");
        const QString neu = QStringLiteral("Neu.txt");
        const QString tNeu = QStringLiteral("Velmora  - Neu.txt");
        // The delete question as the fake platform records it: the number is the style, and the
        // focus is txtKey because Schritt puts it there before the command.
        const auto frage = [](const QString& name) {
            return QStringLiteral("52|Achtung!|txtKey|Wollen sie die Datei %1 wirklich löschen?")
                .arg(name);
        };
        // Error messages are recorded with the focus already moved to the editor.
        const auto fehler = [](const QString& text) {
            return QStringLiteral("16|Fehler!|Text1|") + text;
        };
        const QString keine = fehler(KeineDatei);
        const QString nichtGefunden = fehler(QStringLiteral("Datei nicht gefunden"));
        // The too-large refusal comes while the focus is still in txtKey, unlike the other errors.
        const QString zuGross = QStringLiteral("16|Fehler!|txtKey|Datei zu Groß für den Editor!");

        // clang-format off
        QTest::newRow("start")
            << QStringList{} << QByteArray() << "" << "Velmora" << "" << QStringList{} << "txtKey" << QStringList{};
        // New empties the text and gives the path the bare name "Neu.txt", while the dialog keeps
        // a.txt as its starting name.
        QTest::newRow("new: text emptied, dialog name kept")
            << QStringList{u"oeffne a.txt"_s, u"tippe xy"_s, u"neu"_s}
            << QByteArray() << neu << tNeu << a << QStringList{} << "txtKey" << QStringList{u"a.txt"_s};
        QTest::newRow("new right after start")
            << QStringList{u"neu"_s} << QByteArray() << neu << tNeu << "" << QStringList{} << "txtKey" << QStringList{};
        QTest::newRow("open: file read")
            << QStringList{u"oeffne a.txt"_s} << InhaltA << a << tA << a << QStringList{} << "txtKey" << QStringList{u"a.txt"_s};
        QTest::newRow("open: a second file replaces the first")
            << QStringList{u"oeffne a.txt"_s, u"oeffne b.txt"_s}
            << InhaltB << "%D/b.txt" << "Velmora  - b.txt" << "%D/b.txt" << QStringList{} << "txtKey" << QStringList{};
        // a.txt is rewritten on disk before the cancelled Open, and the text still holds "Z" plus
        // the old content, so cancelling did not read the file again.
        QTest::newRow("open: cancelled, file not read again")
            << QStringList{u"oeffne a.txt"_s, u"tippe Z"_s, u"aendere a.txt"_s, u"oeffne -"_s}
            << "Z" + InhaltA << a << tA << a << QStringList{} << "txtKey" << QStringList{};
        QTest::newRow("open: cancelled at start")
            << QStringList{u"oeffne -"_s} << QByteArray() << "" << "Velmora" << "" << QStringList{} << "txtKey" << QStringList{};
        // A failed Open keeps the text, path and caption of a.txt; only the dialog name follows
        // the new choice, and no message is expected.
        QTest::newRow("open: missing file")
            << QStringList{u"oeffne a.txt"_s, u"oeffne fehlt.txt"_s}
            << InhaltA << a << tA << "%D/fehlt.txt" << QStringList{} << "txtKey" << QStringList{};
        QTest::newRow("open: missing folder")
            << QStringList{u"oeffne a.txt"_s, u"oeffne weg/b.txt"_s}
            << InhaltA << a << tA << "%D/weg/b.txt" << QStringList{} << "txtKey" << QStringList{};
        QTest::newRow("open: a directory")
            << QStringList{u"oeffne a.txt"_s, u"oeffne ordner"_s}
            << InhaltA << a << tA << "%D/ordner" << QStringList{} << "txtKey" << QStringList{};
        // With no writer on the pipe, Open comes back and leaves a.txt shown.
        QTest::newRow("open: a pipe without writer does not block")
            << QStringList{u"oeffne a.txt"_s, u"oeffne fifo"_s}
            << InhaltA << a << tA << "%D/fifo" << QStringList{} << "txtKey" << QStringList{};
        QTest::newRow("open: no read permission")
            << QStringList{u"sperre b.txt"_s, u"oeffne a.txt"_s, u"oeffne b.txt"_s}
            << InhaltA << a << tA << "%D/b.txt" << QStringList{} << "txtKey" << QStringList{};
        // The file is refused with one message and stays on disk; the dialog name still moves to
        // it.
        QTest::newRow("open: too large")
            << QStringList{u"oeffne a.txt"_s, u"oeffne gross.txt"_s}
            << InhaltA << a << tA << "%D/gross.txt" << QStringList{zuGross} << "txtKey" << QStringList{u"gross.txt"_s};
        // Delete at start has no file, so the error comes and the focus goes to the editor.
        QTest::newRow("delete right after start")
            << QStringList{u"loesche"_s} << QByteArray() << "" << "Velmora" << "" << QStringList{keine} << "Text1" << QStringList{};
        // After New, Delete asks about a.txt, the last file chosen; answered No, the file stays
        // and the path and caption show a.txt again while the text stays empty.
        QTest::newRow("delete: no")
            << QStringList{u"oeffne a.txt"_s, u"neu"_s, u"loesche nein"_s}
            << QByteArray() << a << tA << a << QStringList{frage(u"%D/a.txt"_s)} << "Text1" << QStringList{u"a.txt"_s};
        // Yes removes a.txt and empties the text; the caption drops to "Velmora" but the path and
        // dialog name still read a.txt, and b.txt is untouched.
        QTest::newRow("delete: yes")
            << QStringList{u"oeffne a.txt"_s, u"loesche ja"_s}
            << QByteArray() << a << "Velmora" << a << QStringList{frage(u"%D/a.txt"_s)} << "Text1" << QStringList{u"!a.txt"_s, u"b.txt"_s};
        // The file vanished before Delete: after the question come two errors, first not found and
        // then no file, and the text stays.
        QTest::newRow("delete: yes, deleting failed")
            << QStringList{u"oeffne a.txt"_s, u"entferne a.txt"_s, u"loesche ja"_s}
            << InhaltA << a << tA << a << QStringList{frage(u"%D/a.txt"_s), nichtGefunden, keine} << "Text1" << QStringList{};
        // A folder now stands under the name: Delete reports an access error and leaves the folder
        // in place, which is why "a.txt" still exists afterwards.
        QTest::newRow("delete: yes, a directory under the name")
            << QStringList{u"oeffne a.txt"_s, u"entferne a.txt"_s, u"ordner a.txt"_s, u"loesche ja"_s}
            << InhaltA << a << tA << a
            << QStringList{frage(u"%D/a.txt"_s), fehler(u"Fehler beim Zugriff auf Pfad/Datei"_s), keine} << "Text1" << QStringList{u"a.txt"_s};
        // After New no file was chosen, so the question names an empty path; Yes leads to not
        // found and no file, and the second bare Delete gives only the no-file error.
        QTest::newRow("delete after New, nothing chosen: yes")
            << QStringList{u"neu"_s, u"loesche ja"_s, u"loesche"_s}
            << QByteArray() << "" << "Velmora  - " << "" << QStringList{frage(u""_s), nichtGefunden, keine, keine} << "Text1" << QStringList{};
        // Answered No, the second Delete does not ask again and only reports that there is no
        // file.
        QTest::newRow("delete after New, nothing chosen: no")
            << QStringList{u"neu"_s, u"loesche nein"_s, u"loesche"_s}
            << QByteArray() << "" << "Velmora  - " << "" << QStringList{frage(u""_s), keine} << "Text1" << QStringList{};
        // New and typing do not stop Delete from targeting the file opened before; it is removed
        // and the typed text goes.
        QTest::newRow("open, New, delete: the opened file goes")
            << QStringList{u"oeffne a.txt"_s, u"neu"_s, u"tippe neuer Text"_s, u"loesche ja"_s}
            << QByteArray() << a << "Velmora" << a << QStringList{frage(u"%D/a.txt"_s)} << "Text1" << QStringList{u"!a.txt"_s};
        // The second Delete asks about the same path again, then finds nothing and reports not
        // found and no file; the caption stays on a.txt.
        QTest::newRow("delete twice")
            << QStringList{u"oeffne a.txt"_s, u"loesche ja"_s, u"loesche ja"_s}
            << QByteArray() << a << tA << a
            << QStringList{frage(u"%D/a.txt"_s), frage(u"%D/a.txt"_s), nichtGefunden, keine} << "Text1" << QStringList{u"!a.txt"_s};
        // A refused large file still becomes the file Delete asks about and removes, while a.txt
        // stays.
        QTest::newRow("delete after a refused large file: that file goes")
            << QStringList{u"neu"_s, u"oeffne gross.txt"_s, u"loesche ja"_s}
            << QByteArray() << "%D/gross.txt" << "Velmora" << "%D/gross.txt"
            << QStringList{zuGross, frage(u"%D/gross.txt"_s)} << "Text1" << QStringList{u"!gross.txt"_s, u"a.txt"_s};
        // Save As makes the new file the one Delete removes.
        QTest::newRow("delete after Save As: the saved file goes")
            << QStringList{u"tippe neu"_s, u"unter neu.cry"_s, u"loesche ja"_s}
            << QByteArray() << "%D/neu.cry" << "Velmora" << "%D/neu.cry"
            << QStringList{frage(u"%D/neu.cry"_s)} << "Text1" << QStringList{u"!neu.cry"_s};
        // clang-format on
    }

    void zustaende()
    {
        QFETCH(QStringList, schritte);
        QFETCH(QByteArray, text);
        QFETCH(QString, pfad);
        QFETCH(QString, titel);
        QFETCH(QString, dialog);
        QFETCH(QStringList, meldungen);
        QFETCH(QString, fokus);
        QFETCH(QStringList, dateien);
        // Rows that rely on mode 0 cannot be checked as root, who reads and writes the file
        // anyway.
        if (BrauchtRechte(schritte)) {
            QSKIP("root reads and writes whatever the permissions say");
        }
        // Starts from the key field, as each step does, so the focus check sees where the last
        // command moved it.
        F().txtKey->setFocus();

        QVERIFY(Schritte(schritte));

        QCOMPARE(Bytes(F().Text1->DokumentBytes()), text);
        // Expected paths hold "%D" and "%S", which are expanded before the comparison.
        QCOMPARE(F().AktuellerPfad(), MitOrdner(pfad));
        QCOMPARE(F().windowTitle(), titel);
        QCOMPARE(F().DialogDateiname(), MitOrdner(dialog));
        QStringList erwartet;
        for (const QString& m : meldungen) {
            erwartet.append(MitOrdner(m));
        }
        // Message lists compare in order, so a missing, extra or reordered message fails the row.
        QCOMPARE(Meldungen(), erwartet);
        QCOMPARE(Fokus(), fokus);
        // A leading "!" means the file must be gone; without it the file must exist, and the name
        // is shown when the check fails.
        for (const QString& d : dateien) {
            const bool fehlt = d.startsWith(u'!');
            QVERIFY2(QFileInfo::exists(Pfad(fehlt ? d.mid(1) : d)) != fehlt, qPrintable(d));
        }
        // Only Save As asks for a file name, and no step writes to the new text's path.
        QCOMPARE(m_Plattform->SpeichernFragen.size(), schritte.filter(u"unter"_s).size());
        // A write to "Neu.txt" resolved against the current directory would show up here.
        QVERIFY(!QFileInfo::exists(NeuImProgrammordner()));
    }

    // Open, New and Delete put another text into the editor; undo must not bring back the
    // text before, nor may Save then write it under the new caption.
    void rueckgaengigEndetAmDokument_data()
    {
        // The columns give the steps, the text and caption right after them, and which file Save
        // then writes.
        QTest::addColumn<QStringList>("schritte");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("ziel"); // where Save writes; "c.txt" is the Save As answer
        const QString tB = QStringLiteral("Velmora  - b.txt");
        const QString tNeu = QStringLiteral("Velmora  - Neu.txt");
        // clang-format off
        QTest::newRow("Open after typing")
            << QStringList{u"oeffne a.txt"_s, u"tippe X"_s, u"oeffne b.txt"_s} << InhaltB << tB << "b.txt";
        QTest::newRow("Open after a transform")
            << QStringList{u"oeffne a.txt"_s, u"verschluessele"_s, u"oeffne b.txt"_s} << InhaltB << tB << "b.txt";
        QTest::newRow("Open after undoing a transform")
            << QStringList{u"oeffne a.txt"_s, u"verschluessele"_s, u"zurueck"_s, u"oeffne b.txt"_s} << InhaltB << tB << "b.txt";
        QTest::newRow("New after typing")
            << QStringList{u"oeffne a.txt"_s, u"tippe X"_s, u"neu"_s} << QByteArray() << tNeu << "c.txt";
        QTest::newRow("New after a transform")
            << QStringList{u"oeffne a.txt"_s, u"verschluessele"_s, u"neu"_s} << QByteArray() << tNeu << "c.txt";
        QTest::newRow("Delete after typing")
            << QStringList{u"oeffne a.txt"_s, u"tippe X"_s, u"oeffne b.txt"_s, u"tippe Y"_s, u"loesche ja"_s}
            << QByteArray() << "Velmora" << "c.txt";
        QTest::newRow("Delete after a transform")
            << QStringList{u"oeffne a.txt"_s, u"oeffne b.txt"_s, u"verschluessele"_s, u"loesche ja"_s}
            << QByteArray() << "Velmora" << "c.txt";
        // clang-format on
    }

    void rueckgaengigEndetAmDokument()
    {
        QFETCH(QStringList, schritte);
        QFETCH(QByteArray, text);
        QFETCH(QString, titel);
        QFETCH(QString, ziel);
        // The state right after the steps is the reference for each key press below.
        QVERIFY(Schritte(schritte));
        const Zustand danach = Jetzt();
        QCOMPARE(danach.Text, text);
        QCOMPARE(danach.Titel, titel);

        // Each press, since enough presses would reach the empty start as well.
        F().Text1->setFocus();
        // Three undos and two redos, each followed by a check, so no single press may step back
        // into the previous document.
        for (const auto taste : {QKeySequence::Undo, QKeySequence::Undo, QKeySequence::Undo,
                                 QKeySequence::Redo, QKeySequence::Redo}) {
            QTest::keySequence(F().Text1, taste);
            QCOMPARE(Jetzt(), danach);
        }

        // Contents of all three files before Save, to check that only the expected target changes.
        QMap<QString, QByteArray> vorher;
        for (const QString& name : QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}) {
            vorher.insert(name, Lies(Pfad(name)));
        }
        // For a text without a file Save opens the dialog and gets c.txt; a text with a file is
        // written without asking and the answer stays unused.
        m_Plattform->SpeichernAntworten.enqueue(Pfad(u"c.txt"_s));
        F().Text1->setFocus();
        QTest::keyClick(F().Text1, Qt::Key_S, Qt::ControlModifier);
        for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) {
            // Example: after "Open after typing" b.txt becomes "Inhalt B\r\n", since a text
            // without CR LF pair and without LF gets CR LF, while a.txt and c.txt keep what they
            // had.
            QCOMPARE(Lies(Pfad(it.key())), it.key() == ziel ? text + "\r\n" : it.value());
        }
    }

    // The expected starting names of the Open and Save As dialogs after each sequence of steps.
    void dialogWunsch_data()
    {
        QTest::addColumn<QStringList>("schritte");
        QTest::addColumn<QString>("oeffnen");
        QTest::addColumn<QString>("speichern");
        // clang-format off
        QTest::newRow("start")              << QStringList{} << "%S/" << "%S/Neu.txt";
        QTest::newRow("after New")          << QStringList{u"neu"_s} << "%S/" << "%S/Neu.txt";
        QTest::newRow("after Open")         << QStringList{u"oeffne a.txt"_s} << "%D/a.txt" << "%D/a.txt";
        QTest::newRow("after Open and New") << QStringList{u"oeffne a.txt"_s, u"neu"_s} << "%D/a.txt" << "%D/Neu.txt";
        // A refused Open moves the Open suggestion to the refused file, while Save As still
        // suggests the text's own a.txt.
        QTest::newRow("after a refused Open") << QStringList{u"oeffne a.txt"_s, u"oeffne fehlt.txt"_s} << "%D/fehlt.txt" << "%D/a.txt";
        QTest::newRow("after Save As")      << QStringList{u"unter ordner/c.cry"_s} << "%D/ordner/c.cry" << "%D/ordner/c.cry";
        // After Delete, Open suggests the deleted file and Save As suggests Neu.txt in its folder.
        QTest::newRow("after Delete")       << QStringList{u"oeffne a.txt"_s, u"loesche ja"_s} << "%D/a.txt" << "%D/Neu.txt";
        // clang-format on
    }

    void dialogWunsch()
    {
        QFETCH(QStringList, schritte);
        QFETCH(QString, oeffnen);
        QFETCH(QString, speichern);
        QVERIFY(Schritte(schritte));
        // Questions from the steps are cleared, so the checks below see only the two dialogs
        // opened next.
        m_Plattform->OeffnenFragen.clear();
        m_Plattform->SpeichernFragen.clear();
        // Both probes are cancelled, so the state reached by the steps stays as it is.
        QVERIFY(Schritt(u"oeffne -"_s));
        QVERIFY(Schritt(u"unter -"_s));

        // The filter list is compared as a whole, in this order.
        const QStringList filter{u"Textdateien (*.txt)"_s, u"Cryptdateien (*.cry)"_s,
                                 u"OpenPGP-Dateien (*.gpg *.pgp *.asc)"_s};
        QCOMPARE(m_Plattform->OeffnenFragen.size(), 1);
        QCOMPARE(m_Plattform->SpeichernFragen.size(), 1);
        for (const auto& w : {m_Plattform->OeffnenFragen[0], m_Plattform->SpeichernFragen[0]}) {
            QCOMPARE(w.Titel, QStringLiteral("Dateiauswahl"));
            QCOMPARE(w.Filter, filter);
        }
        QCOMPARE(m_Plattform->OeffnenFragen[0].Vorschlag, MitOrdner(oeffnen));
        QCOMPARE(m_Plattform->SpeichernFragen[0].Vorschlag, MitOrdner(speichern));
    }

    // Which control has the focus after each way of giving a command, and the caption it leaves.
    void fokusNachWeg_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QString>("fokus");
        QTest::addColumn<QString>("titel");
        // The open dialog is cancelled, the save dialog too.
        const QString neu = QStringLiteral("Velmora  - Neu.txt");
        // clang-format off
        QTest::newRow("New from the menu")        << "mnuNeu" << "txtKey" << neu;
        QTest::newRow("New by Ctrl+N")            << "Ctrl+N" << "txtKey" << neu;
        QTest::newRow("New from the toolbar")     << "cmdNew" << "Text1" << neu;
        QTest::newRow("Open from the menu")       << "mnuÖffnen" << "txtKey" << "Velmora";
        QTest::newRow("Open by Ctrl+O")           << "Ctrl+O" << "txtKey" << "Velmora";
        QTest::newRow("Open from the toolbar")    << "cmdOpen" << "Text1" << "Velmora";
        QTest::newRow("Save from the menu")       << "mnuSpeichern" << "Text1" << "Velmora";
        QTest::newRow("Save from the toolbar")    << "cmdSave" << "Text1" << "Velmora";
        QTest::newRow("Save As from the menu")    << "mnuSpeichernunter" << "Text1" << "Velmora";
        QTest::newRow("Delete from the menu")     << "mnuDelete" << "Text1" << "Velmora";
        QTest::newRow("Delete from the toolbar")  << "cmdDelete" << "Text1" << "Velmora";
        // clang-format on
    }

    void fokusNachWeg()
    {
        QFETCH(QString, weg);
        QFETCH(QString, fokus);
        QFETCH(QString, titel);
        F().txtKey->setFocus();
        // A "Ctrl+" entry is pressed as a key sequence in the key field, any other name is looked
        // up first as a QAction and then as a tool button.
        if (weg.startsWith(QStringLiteral("Ctrl+"))) {
            QTest::keySequence(F().txtKey, QKeySequence(weg));
        } else if (auto* aktion = F().findChild<QAction*>(weg)) {
            aktion->trigger();
        } else {
            F().findChild<QToolButton*>(weg)->click();
        }
        QCOMPARE(Fokus(), fokus);
        QCOMPARE(F().windowTitle(), titel);
    }

    void dateigroesse_data()
    {
        // The file size that is written and whether Open should take it.
        QTest::addColumn<int>("groesse");
        QTest::addColumn<bool>("gelesen");
        // 32,767 bytes is the largest file Open takes; one byte more is refused.
        QTest::newRow("32,767 bytes: read whole") << 32767 << true;
        QTest::newRow("32,768 bytes: refused") << 32768 << false;
        QTest::newRow("40,000 bytes: refused") << 40000 << false;
    }

    void dateigroesse()
    {
        QFETCH(int, groesse);
        QFETCH(bool, gelesen);
        // The file is all 'q' except for an 'A' in front.
        QByteArray inhalt(groesse, 'q');
        inhalt[0] = 'A';
        QVERIFY(Schreibe(Pfad(u"g.txt"_s), inhalt));
        // A text is set up first, so a refused Open can be seen to keep it.
        QVERIFY(Schritte({u"oeffne a.txt"_s, u"neu"_s, u"tippe Neuer Text"_s}));
        const Zustand vorher = Jetzt();

        QVERIFY(Schritt(u"oeffne g.txt"_s));
        if (gelesen) {
            QCOMPARE(Bytes(F().Text1->DokumentBytes()), inhalt);
            QCOMPARE(F().windowTitle(), QStringLiteral("Velmora  - g.txt"));
            QVERIFY(m_Plattform->Meldungen.isEmpty());
            return;
        }
        // A refused file gives exactly this one message and leaves the text, path and caption as
        // they were; only the dialog name moves to g.txt.
        QCOMPARE(Meldungen(), QStringList{u"16|Fehler!|txtKey|Datei zu Groß für den Editor!"_s});
        QVERIFY(Jetzt().Text == vorher.Text);
        QCOMPARE(F().AktuellerPfad(), vorher.Pfad);
        QCOMPARE(F().windowTitle(), vorher.Titel);
        QCOMPARE(F().DialogDateiname(), Pfad(u"g.txt"_s));

        // The refused file is closed again: Delete asks about it and removes it.
        QVERIFY(Schritt(u"loesche ja"_s));
        // The second message is the delete question about g.txt, after the refusal message.
        QCOMPARE(m_Plattform->Meldungen.size(), 2);
        QCOMPARE(m_Plattform->Meldungen[1].Text,
                 QStringLiteral("Wollen sie die Datei %1 wirklich löschen?").arg(Pfad(u"g.txt"_s)));
        QVERIFY(!QFileInfo::exists(Pfad(u"g.txt"_s)));
        QVERIFY(QFileInfo::exists(Pfad(u"a.txt"_s)));
        QCOMPARE(F().windowTitle(), QStringLiteral("Velmora"));
    }

    void einzelnesCrOderLf_data()
    {
        // The file bytes, the text the editor shows for them, and the line break Save appends.
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<QString>("angezeigt");
        QTest::addColumn<QByteArray>("umbruch"); // the document's kind, appended by Save
        const QByteArray crlf("\r\n");
        const QByteArray lf("\n");
        // clang-format off
        QTest::newRow("lone CR")        << QByteArray("ab\rcd")     << QStringLiteral("ab\u240Dcd")       << crlf;
        // LF without any CR LF pair: a file written on Linux, opened as lines.
        QTest::newRow("LF file")        << QByteArray("ab\ncd")     << QStringLiteral("ab\ncd")           << lf;
        // The file has no CR LF pair, so LF is the break and the CR after it shows as U+240D.
        QTest::newRow("LF CR")          << QByteArray("ab\n\rcd")   << QStringLiteral("ab\n\u240Dcd")     << lf;
        QTest::newRow("starts with LF") << QByteArray("\nabcd")     << QStringLiteral("\nabcd")           << lf;
        // The first CR stands alone and shows as a symbol, the CR LF after it is the line break.
        QTest::newRow("CR CR LF")       << QByteArray("ab\r\r\ncd") << QStringLiteral("ab\u240D\ncd")     << crlf;
        // One CR LF pair makes it a CR LF file: its lone LF stays visible.
        QTest::newRow("CR LF LF")       << QByteArray("ab\r\n\ncd") << QStringLiteral("ab\n\u240Acd")     << crlf;
        QTest::newRow("lone LF in CR LF") << QByteArray("ab\ncd\r\n") << QStringLiteral("ab\u240Acd\n")  << crlf;
        QTest::newRow("ends with CR")   << QByteArray("abcd\r")     << QStringLiteral("abcd\u240D")       << crlf;
        QTest::newRow("CR LF alone")    << QByteArray("\r\n")       << QStringLiteral("\n")               << crlf;
        // clang-format on
    }

    void einzelnesCrOderLf()
    {
        QFETCH(QByteArray, datei);
        QFETCH(QString, angezeigt);
        QFETCH(QByteArray, umbruch);
        QVERIFY(Schreibe(Pfad(u"c.txt"_s), datei));
        QVERIFY(Schritt(u"oeffne c.txt"_s));
        QCOMPARE(F().Text1->toPlainText(), angezeigt);
        QCOMPARE(F().Text1->document()->blockCount(), angezeigt.count(u'\n') + 1);
        // DokumentBytes returns the file's bytes unchanged, whatever the editor shows.
        QCOMPARE(Bytes(F().Text1->DokumentBytes()), datei);

        // Each byte of a line break takes one slot of the key, as in the file.
        F().txtKey->setText(QStringLiteral("BCD"));
        F().cmdCode->click();
        Schluessel s;
        const std::string verschluesselt = VerschluesseleSicher(s, datei.toStdString(), "BCD", 'A');
        QCOMPARE(Bytes(F().Text1->DokumentBytes()), Bytes(verschluesselt));
        // Decoding with the same key gives back the original bytes.
        F().cmdDecode->click();
        QCOMPARE(Bytes(F().Text1->DokumentBytes()), datei);

        // The text has its own file, so Ctrl+S writes it without a dialog, with the break of the
        // document's kind appended.
        QTest::keyClick(F().Text1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Lies(Pfad(u"c.txt"_s)), datei + umbruch);
        QVERIFY(m_Plattform->SpeichernFragen.isEmpty());
    }

    // A UTF-8 file keeps every character: shown decoded, ciphered one key slot a character
    // (the byte order mark included, as velmora-cli --encoding utf-8 does on the file), saved
    // back as UTF-8 with its own line breaks; typing keeps what Windows-1252 has not.
    void utf8Dokument_data()
    {
        // The UTF-8 bytes of the file, the text the editor shows, and the break Save appends.
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<QString>("angezeigt");
        QTest::addColumn<QByteArray>("umbruch");
        // clang-format off
        QTest::newRow("LF")       << QByteArray("Liebe Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln, 12 Uhr\n")
                                  << QStringLiteral("Liebe Grüße aus Köln, 12 Uhr\n") << QByteArray("\n");
        // A file with a byte order mark and CR LF breaks; the shown text has neither the mark nor
        // the CR.
        QTest::newRow("BOM, CR LF") << QByteArray("\xEF\xBB\xBF\xE2\x82\xAC 5\r\n\xF0\x9F\x98\x80 ok")
                                  << QStringLiteral("€ 5\n\U0001F600 ok") << QByteArray("\r\n");
        // Characters Qt's text document would take as breaks or frame marks stay what they are.
        QTest::newRow("separators") << QByteArray("a\xE2\x80\xA8" "b\xE2\x80\xA9" "c\xEF\xB7\x90" "d\xEF\xB7\x91" "e \xC3\xA4\n")
                                  << QStringLiteral("a\uFDD2b\uFDD3c\uFDD4d\uFDD5e ä\n") << QByteArray("\n");
        // clang-format on
    }

    // Opens a UTF-8 file, checks how it is shown and that its bytes come back unchanged, enciphers
    // and saves it, deciphers it, and then types characters into it and into a new text.
    void utf8Dokument()
    {
        QFETCH(QByteArray, datei);
        QFETCH(QString, angezeigt);
        QFETCH(QByteArray, umbruch);
        QVERIFY(Schreibe(Pfad(u"u.txt"_s), datei));
        QVERIFY(Schritt(u"oeffne u.txt"_s));
        QCOMPARE(F().Text1->toPlainText(), angezeigt);
        QCOMPARE(Bytes(F().Text1->DokumentBytes()), datei);

        // The expected cipher text is built from the same key and SichererLauf passed to
        // WandleStellvertreter on the raw file bytes, as the comment above the data describes.
        F().txtKey->setText(QStringLiteral("GEHEIM"));
        F().cmdCode->click();
        Schluessel s;
        BildeSchluessel(s, "GEHEIM", 'A');
        SichererLauf lauf(s, Richtung::Verschluesseln);
        const std::string verschluesselt = WandleStellvertreter(
            datei.toStdString(), [&lauf](char* p, std::size_t n) { lauf.Wandle(p, n); });
        QCOMPARE(Bytes(F().Text1->DokumentBytes()), Bytes(verschluesselt));
        // No '?' appears in the enciphered text, so no character was lost on the way.
        QVERIFY(!F().Text1->toPlainText().contains(u'?'));
        // The enciphered text goes to u.txt with the document's own break appended.
        QVERIFY(Schritt(u"speichere"_s));
        QCOMPARE(Lies(Pfad(u"u.txt"_s)), Bytes(verschluesselt) + umbruch);
        F().cmdDecode->click();
        QCOMPARE(Bytes(F().Text1->DokumentBytes()), datei);

        // One key press that types the text, as a keyboard layout or compose key sends it.
        const auto Tippe = [this](const QString& text) {
            QKeyEvent taste(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
            QApplication::sendEvent(F().Text1, &taste);
        };
        // Typed: a character that Windows-1252 lacks stays as it is.
        F().Text1->moveCursor(QTextCursor::End);
        Tippe(QStringLiteral("\U0001F600"));
        Tippe(QStringLiteral("\u0153"));
        QVERIFY(F().Text1->toPlainText().endsWith(QStringLiteral("\U0001F600\u0153")));
        // The typed characters are held as UTF-8 in the document bytes.
        QVERIFY(Bytes(F().Text1->DokumentBytes()).endsWith("\xF0\x9F\x98\x80\xC5\x93"));

        // New: a new text is Windows-1252 again.
        QVERIFY(Schritt(u"neu"_s));
        Tippe(QStringLiteral("\u0153"));
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("\u0153"));
        Tippe(QStringLiteral("\U0001F600"));
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("\u0153?"));
    }

    // The editor-full message speaks of what the limit counts in the document's kind.
    void volleMeldungNachArt_data()
    {
        // The file size, checked to be 32,767 bytes, and the message expected when one more
        // character is typed.
        QTest::addColumn<QByteArray>("datei"); // 32,767 bytes: the editor is full
        QTest::addColumn<QString>("meldung");
        const QString anfang =
            QStringLiteral("Das passt nicht mehr in den Editor: Er fasst höchstens 32.767 ");
        // clang-format off
        QTest::newRow("Windows-1252, CR LF") << QByteArray("a\r\n") + QByteArray(32764, 'b')
                                             << anfang + QStringLiteral("Zeichen, ein Zeilenumbruch zählt doppelt.");
        QTest::newRow("Windows-1252, LF")    << QByteArray("a\n") + QByteArray(32765, 'b')
                                             << anfang + QStringLiteral("Zeichen.");
        // The first two bytes form one UTF-8 character, so the message counts in bytes of UTF-8.
        QTest::newRow("UTF-8, LF")           << QByteArray("\xC3\xA4\n") + QByteArray(32764, 'b')
                                             << anfang + QStringLiteral("Byte UTF-8; ein Zeichen wie „ä“ zählt doppelt, manche bis vierfach.");
        QTest::newRow("UTF-8, CR LF")        << QByteArray("\xC3\xA4\r\n") + QByteArray(32763, 'b')
                                             << anfang + QStringLiteral("Byte UTF-8; ein Zeichen wie „ä“ zählt doppelt, manche bis vierfach, ein Zeilenumbruch doppelt.");
        // clang-format on
    }

    void volleMeldungNachArt()
    {
        QFETCH(QByteArray, datei);
        QFETCH(QString, meldung);
        QCOMPARE(datei.size(), 32767);
        // The file is written at the limit, opened, and then one x is typed.
        QVERIFY(Schreibe(Pfad(u"voll.txt"_s), datei));
        QVERIFY(Schritt(u"oeffne voll.txt"_s));
        QVERIFY(Schritt(u"tippe x"_s));
        // Waits for the message, which may arrive only after the key press has been handled.
        QTRY_COMPARE(m_Plattform->Meldungen.size(), 1);
        QCOMPARE(m_Plattform->Meldungen.front().Text, meldung);
        // The typed x was not taken: the bytes are still the file's.
        QCOMPARE(Bytes(F().Text1->DokumentBytes()), datei);
    }

    // Nothing changes silently: a pasted character Windows-1252 lacks either moves a pure-ASCII
    // file to UTF-8 (the system's encoding here) or becomes '?' with one word to the user per
    // document; the ciphers never change the encoding.
    void zeichenJenseitsVon1252_data()
    {
        // The steps before the paste, the text pasted, the expected saved file (empty: no save)
        // and the number of messages.
        QTest::addColumn<QStringList>("vorher");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QByteArray>("gespeichert"); // empty: not saved
        QTest::addColumn<int>("meldungen");
        const QString gruss = QStringLiteral("Grüße → Zażółć \U0001F600");
        const QByteArray gruss8 =
            QByteArray("Gr\xC3\xBC\xC3\x9F"
                       "e \xE2\x86\x92 Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xF0\x9F\x98\x80");
        // clang-format off
        QTest::newRow("a pure-ASCII file becomes UTF-8")   << QStringList{u"oeffne ascii.txt"_s} << gruss
                                                           << QByteArray("Brief\n") + gruss8 + "\n" << 0;
        // A Windows-1252 file stays so: characters it lacks become '?', its CR LF breaks stay, and
        // one message tells the user.
        QTest::newRow("a Windows-1252 file keeps its kind") << QStringList{u"oeffne ansi.txt"_s} << gruss
                                                           << QByteArray("Gr\xFC\xDF" "e\r\nGr\xFC\xDF" "e ? Za?\xF3??") + " ?\r\n" << 1;
        QTest::newRow("a new text stays Windows-1252")     << QStringList{u"neu"_s} << gruss << QByteArray() << 1;
        // An enciphered ASCII file is not moved to UTF-8; the arrow becomes '?' with a message.
        QTest::newRow("enciphered ASCII stays Windows-1252") << QStringList{u"oeffne ascii.txt"_s, u"tippe 2026"_s, u"verschluessele"_s}
                                                           << QStringLiteral("\u2192") << QByteArray() << 1;
        // clang-format on
    }

    void zeichenJenseitsVon1252()
    {
        QFETCH(QStringList, vorher);
        QFETCH(QString, eingabe);
        QFETCH(QByteArray, gespeichert);
        QFETCH(int, meldungen);
        // Both fixture files are written fresh, ascii.txt with only ASCII and an LF break,
        // ansi.txt with CR LF.
        QVERIFY(Schreibe(Pfad(u"ascii.txt"_s), "Brief\n"));
        QVERIFY(Schreibe(Pfad(u"ansi.txt"_s), "Gr\xFC\xDF"
                                              "e\r\n"));
        QVERIFY(Schritte(vorher));
        // Kept to check that enciphering did not change the kind.
        const Kodierung vorherArt = F().Art().Zeichen;
        const bool verschluesselt = vorher.contains(u"verschluessele"_s);
        // Pasted twice: the second time the user is not told again.
        QApplication::clipboard()->setText(eingabe);
        for (int mal = 0; mal < 2; ++mal) {
            F().Text1->setFocus();
            F().Text1->moveCursor(QTextCursor::End);
            // Rows that save paste once, so the saved file holds one copy of the text.
            if (mal == 1 && !gespeichert.isEmpty()) {
                break;
            }
            // Shift+Insert pastes the clipboard; the events are then processed so a queued message
            // can arrive before the next round.
            QTest::keyClick(F().Text1, Qt::Key_Insert, Qt::ShiftModifier);
            QCoreApplication::processEvents();
        }
        if (!gespeichert.isEmpty()) {
            QVERIFY(Schritt(u"speichere"_s));
            // The argument of the first step is the opened file's name, such as "ascii.txt".
            QCOMPARE(Lies(Pfad(vorher.front().section(u' ', 1))), gespeichert);
        }
        QCoreApplication::processEvents();
        // Two pastes still give at most one message per document, which is what the expected count
        // checks.
        QCOMPARE(m_Plattform->Meldungen.size(), meldungen);
        if (meldungen > 0) {
            QCOMPARE(m_Plattform->Meldungen.front().Text,
                     QStringLiteral("Dieser Text wird in Windows-1252 gespeichert. Zeichen, die es "
                                    "dort nicht gibt, werden zu „?“."));
        }
        if (verschluesselt) {
            QCOMPARE(vorherArt, Kodierung::Windows1252);
            QCOMPARE(F().Art().Zeichen, Kodierung::Windows1252);
        }
    }

    void jedesByteUebersteht_data()
    {
        QTest::addColumn<QByteArray>("datei");
        // The three rows run the same byte round trip through Open, Save and Save As.
        QTest::newRow("0 to 255") << Bytes(test::AlleBytes());
        QTest::newRow("255 to 0") << Bytes(test::AlleBytes(true));
        QTest::newRow("shuffled, 32,765 bytes") << Gemischt();
    }

    void jedesByteUebersteht()
    {
        QFETCH(QByteArray, datei);
        // Without a CR LF pair the bytes make an LF document, which gets LF appended.
        const QByteArray umbruch = datei.contains("\r\n") || !datei.contains('\n') ? "\r\n" : "\n";
        // The .cry name is used for the same raw bytes.
        QVERIFY(Schreibe(Pfad(u"d.cry"_s), datei));
        QVERIFY(Schritt(u"oeffne d.cry"_s));
        QCOMPARE(Bytes(F().Text1->DokumentBytes()), datei);
        QVERIFY(Schritt(u"speichere"_s));
        // Saving appends one break: "ab\r\ncd" gets "\r\n", "ab\ncd" gets "\n", a file with no LF
        // gets "\r\n".
        QCOMPARE(Lies(Pfad(u"d.cry"_s)), datei + umbruch);

        // Each cycle adds exactly one line break, also at the size limit.
        QVERIFY(Schritt(u"oeffne d.cry"_s));
        QCOMPARE(Bytes(F().Text1->DokumentBytes()), datei + umbruch);
        // Past 32,767 bytes the user is asked first, as Open would refuse the file.
        const qsizetype groesse = datei.size() + 2 * umbruch.size();
        // Yes is queued ahead in case the question comes; it is cleared at the end if no question
        // used it.
        m_Plattform->MeldungsAntworten.enqueue(Antwort::Ja);
        QVERIFY(Schritt(u"unter e.txt"_s));
        QCOMPARE(Lies(Pfad(u"e.txt"_s)), datei + umbruch + umbruch);
        const QStringList frage{
            QStringLiteral("308|Velmora|Text1|Mit %1 Byte wird die Datei zu groß, um sie hier "
                           "wieder zu öffnen; das geht bis 32.767 Byte. Trotzdem speichern?")
                .arg(QLocale(QLocale::German).toString(groesse))};
        QCOMPARE(Meldungen(), groesse > 32767 ? frage : QStringList{});
        m_Plattform->MeldungsAntworten.clear();
    }

    // A save past 32,767 bytes would make a file that Open refuses: the user is asked first,
    // No the default, and No leaves the file as it was.
    void frageVorZuGrosserDatei_data()
    {
        // The file written gets CR LF after the text: 32,765 bytes give a 32,767-byte file with no
        // question, 32,766 give 32,768 and a question.
        QTest::addColumn<int>("bytes"); // the text's bytes; the file gets CR LF more
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QString>("groesse"); // in the question; empty: no question
        QTest::addColumn<bool>("ja");
        // clang-format off
        QTest::newRow("Save, 32,767 bytes")            << 32765 << "speichere"    << ""       << false;
        QTest::newRow("Save, 32,768 bytes, No")        << 32766 << "speichere"    << "32.768" << false;
        QTest::newRow("Save, 32,768 bytes, Yes")       << 32766 << "speichere"    << "32.768" << true;
        QTest::newRow("Save As, 32,769 bytes, No")     << 32767 << "unter w2.txt" << "32.769" << false;
        QTest::newRow("Save As, 32,769 bytes, Yes")    << 32767 << "unter w2.txt" << "32.769" << true;
        QTest::newRow("Save As, a small text")         << 10    << "unter w2.txt" << ""       << false;
        // clang-format on
    }

    // Writes w.txt of 'w' bytes, opens it, then saves by Save or Save As and checks the question,
    // the file while asking, and the file and caption afterwards.
    void frageVorZuGrosserDatei()
    {
        QFETCH(int, bytes);
        QFETCH(QString, weg);
        QFETCH(QString, groesse);
        QFETCH(bool, ja);
        QVERIFY(Schreibe(Pfad(u"w.txt"_s), QByteArray(bytes, 'w')));
        QVERIFY(Schritt(u"oeffne w.txt"_s));
        // Save writes w.txt itself; Save As writes the name given after the command.
        const QString ziel =
            Pfad(weg.section(u' ', 1).isEmpty() ? u"w.txt"_s : weg.section(u' ', 1));
        const QByteArray vorher = Lies(ziel);
        QByteArray waehrendDerFrage;
        // Reads the target at the moment the question is shown, to prove nothing was written
        // before the answer.
        m_Plattform->BeiMeldung = [&](const test::FakePlattform::Meldung&) {
            waehrendDerFrage = Lies(ziel);
        };
        // Only Yes is queued; without an answer the rows expect the file left as it was.
        if (ja) {
            m_Plattform->MeldungsAntworten.enqueue(Antwort::Ja);
        }

        QVERIFY(Schritt(weg));
        if (groesse.isEmpty()) {
            QCOMPARE(Meldungen(), QStringList());
            // No question for a small enough file: the text plus CR LF is written.
            QCOMPARE(Lies(ziel), QByteArray(bytes, 'w') + "\r\n");
            return;
        }
        QCOMPARE(Meldungen(),
                 QStringList{QStringLiteral("308|Velmora|Text1|Mit %1 Byte wird die Datei zu "
                                            "groß, um sie hier wieder zu öffnen; das geht bis "
                                            "32.767 Byte. Trotzdem speichern?")
                                 .arg(groesse)});
        // Asked before anything was written.
        QCOMPARE(waehrendDerFrage, vorher);
        // Yes writes the text with CR LF; No keeps the file as it was before the question.
        QCOMPARE(Lies(ziel), ja ? QByteArray(bytes, 'w') + "\r\n" : vorher);
        // The caption follows the saved name only after Yes; after No it stays on w.txt.
        QCOMPARE(F().windowTitle(),
                 QStringLiteral("Velmora  - ") + (ja ? QFileInfo(ziel).fileName() : u"w.txt"_s));
    }

    // Save writes the text's own file without a dialog: where another window or program
    // changed, replaced or locked it since it was read or written here, the user is
    // asked first, No the default; No leaves the file and the text as they are.
    void fremdeAenderung_data()
    {
        // The change made to f.txt from outside, whether the question gets Yes, and the reason it
        // names.
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<bool>("ja");
        QTest::addColumn<QString>("grund"); // in the question; empty: no question
        const QString geaendert = QStringLiteral("wurde seit dem Öffnen oder letzten Speichern "
                                                 "von einem anderen Programm geändert.");
        const QString gesperrt = QStringLiteral("ist gerade von einem anderen Programm gesperrt.");
        // clang-format off
        QTest::newRow("unchanged")                       << "keine"       << false << "";
        // A change of mode alone does not count as a foreign change, so Save writes without
        // asking.
        QTest::newRow("only the mode changed")           << "rechte"      << false << "";
        QTest::newRow("rewritten, No")                   << "schreibe"    << false << geaendert;
        QTest::newRow("rewritten, Yes")                  << "schreibe"    << true  << geaendert;
        QTest::newRow("a newer file moved over it")      << "ersetze"     << false << geaendert;
        QTest::newRow("same size, another time")         << "zeit"        << false << geaendert;
        // Same size and the old modification time restored; only the change time differs.
        QTest::newRow("rewritten, old time put back")    << "verdeckt"    << false << geaendert;
        // A removed file is written anew without a question.
        QTest::newRow("removed: written anew")           << "loesche"     << false << "";
        // A file locked by another holder is reported as locked, not as changed.
        QTest::newRow("appended under flock")            << "flock"       << false << gesperrt;
        QTest::newRow("a POSIX write lock")              << "fcntl"       << false << gesperrt;
        // clang-format on
    }

    // A cut-off save left the whole new text beside the file: Open says so and offers it,
    // No the default.
    void oeffneMitNeuerFassung_data()
    {
        // Whether the question about the leftover new version is answered Yes.
        QTest::addColumn<bool>("ja");
        QTest::newRow("yes: the new version becomes the file") << true;
        QTest::newRow("no: the file opens as it is") << false;
    }

    void oeffneMitNeuerFassung()
    {
        QFETCH(bool, ja);
        // The file and the side file, named after it with ".velmora-neu" appended, that a cut-off
        // save leaves beside it.
        const QString pfad = Pfad(u"f.txt"_s);
        const QString fassung = Pfad(u"f.txt.velmora-neu"_s);
        QVERIFY(Schreibe(pfad, "alt\r\n"));
        // UTIME_OMIT leaves the access time alone; the modification time is set to a fixed earlier
        // value, so the side file written next is newer.
        const timespec vorher[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(pfad).constData(), vorher, 0), 0);
        QVERIFY(Schreibe(fassung, "neu\r\n"));
        // The answer is queued before Open, which asks during the command.
        m_Plattform->MeldungsAntworten.enqueue(ja ? Antwort::Ja : Antwort::Nein);
        QVERIFY(Schritt(u"oeffne f.txt"_s));
        QCOMPARE(m_Plattform->Meldungen.size(), 1);
        QCOMPARE(m_Plattform->Meldungen[0].Stil, Stil::JaNeinAusrufezeichenNein);
        QCOMPARE(m_Plattform->Meldungen[0].Titel, u"Achtung!"_s);
        QCOMPARE(m_Plattform->Meldungen[0].Text,
                 u"Ein abgebrochenes Speichern hat neben der Datei "_s + pfad +
                     u" eine neuere, vollständige Fassung hinterlassen. Soll sie die Datei "
                     u"ersetzen?"_s);
        // Yes makes the side file's content the text and the file, and removes the side file; No
        // opens the file as it is and leaves the side file.
        QCOMPARE(F().Text1->DokumentBytes(), std::string(ja ? "neu\r\n" : "alt\r\n"));
        QCOMPARE(Lies(pfad), QByteArray(ja ? "neu\r\n" : "alt\r\n"));
        QCOMPARE(QFile::exists(fassung), !ja);
    }

    void fremdeAenderung()
    {
        QFETCH(QString, aenderung);
        QFETCH(bool, ja);
        QFETCH(QString, grund);
        const QString pfad = Pfad(u"f.txt"_s);
        const QByteArray name = QFile::encodeName(pfad);
        // f.txt starts as "Brief\r\n", is opened and enciphered, so the text differs from the
        // file, and the shown text is kept for the check that no answer changes it.
        QVERIFY(Schreibe(pfad, "Brief\r\n"));
        QVERIFY(Schritt(u"oeffne f.txt"_s));
        F().txtKey->setText(QStringLiteral("KEY"));
        QTest::keyClick(F().Text1, Qt::Key_V, Qt::ControlModifier);
        const QString text = F().Text1->toPlainText();

        // The descriptor of a second open of the file, used for flock and handed to the child for
        // fcntl; -1 means none.
        int sperre = -1;
        // What the file holds after the outside change, which No must leave on disk.
        QByteArray fremd = "Brief\r\n";
        if (aenderung == u"rechte") {
            QCOMPARE(::chmod(name.constData(), 0600), 0);
        } else if (aenderung == u"schreibe") {
            fremd = "von nebenan\r\n";
            QVERIFY(Schreibe(pfad, fremd));
        } else if (aenderung == u"ersetze") {
            fremd = "neuere Fassung\r\n";
            QVERIFY(Schreibe(Pfad(u"neu.tmp"_s), fremd));
            QCOMPARE(::rename(QFile::encodeName(Pfad(u"neu.tmp"_s)).constData(), name.constData()),
                     0);
        } else if (aenderung == u"verdeckt") {
            // touch -d: the same size and the old time, only the change time tells.
            struct stat alt
            {
            };
            QCOMPARE(::stat(name.constData(), &alt), 0);
            // "Brief\n\n" has the same 7 bytes as "Brief\r\n", and the old modification time is
            // put back, so only the change time tells.
            fremd = "Brief\n\n";
            QVERIFY(Schreibe(pfad, fremd));
            const timespec zeiten[2] = {{0, UTIME_OMIT}, alt.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, name.constData(), zeiten, 0), 0);
        } else if (aenderung == u"zeit") {
            // Same content, only a different modification time.
            const timespec zeiten[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, name.constData(), zeiten, 0), 0);
        } else if (aenderung == u"loesche") {
            QVERIFY(QFile::remove(pfad));
        } else if (aenderung == u"flock" || aenderung == u"fcntl") {
            // Opened for appending, so the flock case adds a line at the end while holding the
            // lock.
            sperre = ::open(name.constData(), O_RDWR | O_APPEND | O_CLOEXEC);
            QVERIFY(sperre >= 0);
            if (aenderung == u"flock") {
                // The exclusive flock stays held until the descriptor is closed after the save.
                QCOMPARE(::flock(sperre, LOCK_EX), 0);
                QCOMPARE(::write(sperre, "Zeile\r\n", 7), ssize_t(7));
                fremd += "Zeile\r\n";
            }
        }
        pid_t halter = -1;
        int bereit[2] = {-1, -1};
        // A POSIX lock of our own process would not stand in our way: a child holds it.
        if (aenderung == u"fcntl") {
            // The pipe lets the child report that it holds the lock before the parent saves.
            QCOMPARE(::pipe(bereit), 0);
            halter = ::fork();
            if (halter == 0) {
                struct flock schloss
                {
                };
                // The zero-initialised struct leaves start and length at 0, which locks the whole
                // file for writing.
                schloss.l_type = F_WRLCK;
                schloss.l_whence = SEEK_SET;
                ::fcntl(sperre, F_SETLK, &schloss);
                // One byte signals the lock is in place; the child then waits in pause until it is
                // killed.
                [[maybe_unused]] const auto n = ::write(bereit[1], "x", 1);
                ::pause();
                ::_exit(0);
            }
            char zeichen = 0;
            // The parent blocks on this read until the child has taken the lock.
            QCOMPARE(::read(bereit[0], &zeichen, 1), ssize_t(1));
        }
        if (ja) {
            m_Plattform->MeldungsAntworten.enqueue(Antwort::Ja);
        }

        QVERIFY(Schritt(u"speichere"_s));

        // Kills and reaps the child, which frees its lock, then closes both pipe ends.
        if (halter > 0) {
            ::kill(halter, SIGKILL);
            ::waitpid(halter, nullptr, 0);
            ::close(bereit[0]);
            ::close(bereit[1]);
        }
        // Closing the descriptor also drops the flock lock.
        if (sperre >= 0) {
            ::close(sperre);
        }
        const QByteArray gespeichert = Lies(pfad);
        // Whatever the answer, the shown text stays as it was.
        QCOMPARE(F().Text1->toPlainText(), text);
        if (grund.isEmpty()) {
            QCOMPARE(Meldungen(), QStringList());
            // Without a question the file now holds the text's bytes with CR LF appended.
            QCOMPARE(gespeichert, Bytes(F().Text1->DokumentBytes()) + "\r\n");
            return;
        }
        QCOMPARE(Meldungen(),
                 QStringList{QStringLiteral("308|Achtung!|Text1|Die Datei ") + pfad + u' ' + grund +
                             QStringLiteral(" Soll sie trotzdem mit diesem Text "
                                            "überschrieben werden?")});
        // Yes writes the text; No leaves whatever the outside change put there.
        QCOMPARE(gespeichert, ja ? Bytes(F().Text1->DokumentBytes()) + "\r\n" : fremd);
        // After a save the file is ours again: the next save asks nothing.
        if (ja) {
            // Clears the messages so the second save can be shown to ask nothing.
            m_Plattform->Meldungen.clear();
            QVERIFY(Schritt(u"speichere"_s));
            QCOMPARE(Meldungen(), QStringList());
        }
    }

    void speichernOhneDatei_data()
    {
        // The steps before, the way Save is given, and the name the dialog should suggest.
        QTest::addColumn<QStringList>("vorher");
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QString>("vorschlag");
        // clang-format off
        QTest::newRow("at start, menu")                  << QStringList{u"tippe abc"_s} << "menu" << "%S/Neu.txt";
        QTest::newRow("after New, Ctrl+S")               << QStringList{u"neu"_s, u"tippe abc"_s} << "Ctrl+S" << "%S/Neu.txt";
        QTest::newRow("after Open and New, toolbar")     << QStringList{u"oeffne a.txt"_s, u"neu"_s, u"tippe abc"_s} << "cmdSave" << "%D/Neu.txt";
        // After Delete the text has no file, so Save asks, starting from Neu.txt in the deleted
        // file's folder.
        QTest::newRow("after Delete")                    << QStringList{u"oeffne b.txt"_s, u"loesche ja"_s, u"tippe abc"_s} << "menu" << "%D/Neu.txt";
        QTest::newRow("after Delete answered No on another text")
            << QStringList{u"oeffne a.txt"_s, u"neu"_s, u"tippe abc"_s, u"loesche nein"_s} << "Ctrl+S" << "%D/Neu.txt";
        // clang-format on
    }

    void speichernOhneDatei()
    {
        QFETCH(QStringList, vorher);
        QFETCH(QString, weg);
        QFETCH(QString, vorschlag);
        QVERIFY(Schritte(vorher));
        // The files in the folder before the cancelled save, to prove it wrote none.
        const QStringList dateienVorher = QDir(m_Ordner->path()).entryList(QDir::Files);
        const Zustand zustand = Jetzt();
        const QByteArray text = Bytes(F().Text1->DokumentBytes());
        QVERIFY(text.endsWith("abc"));

        // Gives Save by the row's way, each starting from focus in the key field.
        const auto speichere = [&] {
            F().txtKey->setFocus();
            if (weg == u"menu") {
                F().mnuSpeichern->trigger();
            } else if (weg == u"cmdSave") {
                F().cmdSave->click();
            } else {
                F().Text1->setFocus();
                QTest::keyClick(F().Text1, Qt::Key_S, Qt::ControlModifier);
            }
        };

        // Cancelled: nothing written anywhere, nothing changed.
        speichere();
        QCOMPARE(m_Plattform->SpeichernFragen.size(), 1);
        QCOMPARE(m_Plattform->SpeichernFragen[0].Vorschlag, MitOrdner(vorschlag));
        QVERIFY(Jetzt() == zustand);
        QCOMPARE(QDir(m_Ordner->path()).entryList(QDir::Files), dateienVorher);
        QCOMPARE(Lies(Pfad(u"a.txt"_s)), InhaltA);
        QVERIFY(!QFileInfo::exists(NeuImProgrammordner()));
        QVERIFY(!QFileInfo::exists(Pfad(u"Neu.txt"_s)));
        // Each "loesche" step left one message, and the cancelled save must add none.
        QVERIFY(m_Plattform->Meldungen.size() == vorher.filter(u"loesche"_s).size());

        // Answered: written there, and the window follows the new file.
        m_Plattform->SpeichernAntworten.enqueue(Pfad(u"neu.cry"_s));
        speichere();
        // The text with CR LF is written to neu.cry, while a.txt is untouched.
        QCOMPARE(Lies(Pfad(u"neu.cry"_s)), text + "\r\n");
        QCOMPARE(F().AktuellerPfad(), Pfad(u"neu.cry"_s));
        QCOMPARE(F().DialogDateiname(), Pfad(u"neu.cry"_s));
        QCOMPARE(F().windowTitle(), QStringLiteral("Velmora  - neu.cry"));
        QCOMPARE(Lies(Pfad(u"a.txt"_s)), InhaltA);

        // From now on Save writes to it without asking.
        QTest::keyClicks(F().Text1, u"d"_s);
        speichere();
        // Still two dialogs: the third save wrote to neu.cry without asking.
        QCOMPARE(m_Plattform->SpeichernFragen.size(), 2);
        QCOMPARE(Lies(Pfad(u"neu.cry"_s)), Bytes(F().Text1->DokumentBytes()) + "\r\n");
        QVERIFY(!QFileInfo::exists(NeuImProgrammordner()));
    }

    // Open a.txt, type "!" at its end and Save: the file is written without a dialog and keeps its
    // mode.
    void speichernSchreibtGeoeffneteDatei()
    {
        QVERIFY(Schritt(u"oeffne a.txt"_s));
        F().Text1->moveCursor(QTextCursor::End);
        QTest::keyClicks(F().Text1, u"!"_s);
        QVERIFY(Schritt(u"speichere"_s));
        QVERIFY(m_Plattform->SpeichernFragen.isEmpty());
        // "!" goes after "Zeile 2", and CR LF is appended as the document is a CR LF one.
        QCOMPARE(Lies(Pfad(u"a.txt"_s)), InhaltA + "!\r\n");
        QCOMPARE(F().windowTitle(), QStringLiteral("Velmora  - a.txt"));
        QCOMPARE(Fokus(), QStringLiteral("Text1"));
        // The file's permissions survive the replacement.
        const QByteArray name = QFile::encodeName(Pfad(u"a.txt"_s));
        // The mode is set to 0640 before a second save, to check that replacing the file keeps it.
        QCOMPARE(::chmod(name.constData(), 0640), 0);
        QVERIFY(Schritt(u"speichere"_s));
        struct stat info
        {
        };
        QCOMPARE(::stat(name.constData(), &info), 0);
        // The mask 07777 keeps the permission and special bits, so the file type bits do not
        // count.
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        // The second save writes the same bytes: the appended break is not added to the text.
        QCOMPARE(Lies(Pfad(u"a.txt"_s)), InhaltA + "!\r\n");
    }

    // Cancelled Save As changes nothing; answered, it writes the text to the new name and makes it
    // the current file; over an existing file it replaces it whole.
    void speichernUnter()
    {
        // X is typed at the start of a.txt's text, before the first line.
        QVERIFY(Schritte({u"oeffne a.txt"_s, u"tippe X"_s}));
        const Zustand vorher = Jetzt();

        QVERIFY(Schritt(u"unter -"_s));
        QVERIFY(Jetzt() == vorher);
        // The opened file is not touched by the cancelled Save As.
        QCOMPARE(Lies(Pfad(u"a.txt"_s)), InhaltA);
        QVERIFY(m_Plattform->Meldungen.isEmpty());
        QCOMPARE(Fokus(), QStringLiteral("Text1"));

        QVERIFY(Schritt(u"unter ordner/b.cry"_s));
        QCOMPARE(Lies(Pfad(u"ordner/b.cry"_s)), "X" + InhaltA + "\r\n");
        QCOMPARE(Lies(Pfad(u"a.txt"_s)), InhaltA);
        QCOMPARE(F().AktuellerPfad(), Pfad(u"ordner/b.cry"_s));
        QCOMPARE(F().DialogDateiname(), Pfad(u"ordner/b.cry"_s));
        QCOMPARE(F().windowTitle(), QStringLiteral("Velmora  - b.cry"));

        // Over an existing file (the dialog has asked): replaced whole.
        QVERIFY(Schritt(u"unter gross.txt"_s));
        // gross.txt loses its 40,000 bytes and holds only the new text.
        QCOMPARE(Lies(Pfad(u"gross.txt"_s)), "X" + InhaltA + "\r\n");
        QVERIFY(m_Plattform->Meldungen.isEmpty());
    }

    void speicherFehler_data()
    {
        // The steps before, the failing command, and the error text expected.
        QTest::addColumn<QStringList>("vorher");
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("beschreibung");
        // clang-format off
        QTest::newRow("Save As into a missing folder")
            << QStringList{u"oeffne a.txt"_s} << "unter weg/x.txt" << "Pfad nicht gefunden";
        QTest::newRow("Save As onto a directory")
            << QStringList{u"oeffne a.txt"_s} << "unter ordner" << "Fehler beim Zugriff auf Pfad/Datei";
        QTest::newRow("Save As onto a pipe")
            << QStringList{u"oeffne a.txt"_s} << "unter fifo" << "Fehler beim Zugriff auf Pfad/Datei";
        QTest::newRow("Save As onto a read-only file")
            << QStringList{u"sperre b.txt"_s, u"oeffne a.txt"_s} << "unter b.txt" << "Zugriff verweigert";
        // The text's file was written by Save As into sub, then sub is removed, so Save finds no
        // folder.
        QTest::newRow("Save after the file's folder was removed")
            << QStringList{u"ordner sub"_s, u"unter sub/c.txt"_s, u"entferne sub"_s} << "speichere" << "Pfad nicht gefunden";
        QTest::newRow("Save after a directory took the file's place")
            << QStringList{u"oeffne a.txt"_s, u"entferne a.txt"_s, u"ordner a.txt"_s} << "speichere" << "Fehler beim Zugriff auf Pfad/Datei";
        // A new text saved into a missing folder through the dialog.
        QTest::newRow("Save of a new text into a missing folder")
            << QStringList{u"neu"_s, u"tippe neu"_s} << "speichere weg/n.txt" << "Pfad nicht gefunden";
        // clang-format on
    }

    // A failing save gives one error message, changes nothing in the window and leaves no file
    // behind in the folder.
    void speicherFehler()
    {
        QFETCH(QStringList, vorher);
        QFETCH(QString, befehl);
        QFETCH(QString, beschreibung);
        if (BrauchtRechte(vorher)) {
            QSKIP("root reads and writes whatever the permissions say");
        }
        QVERIFY(Schritte(vorher));
        // Typing makes the text differ from any file, so a partial write would show.
        QTest::keyClicks(F().Text1, u"geaendert"_s);
        // Messages from the steps are cleared, so only the failing command's message is checked.
        m_Plattform->Meldungen.clear();
        const Zustand zustand = Jetzt();
        // Hidden and system entries are listed too, so a leftover temporary file counts; the pipe
        // is one of the system entries.
        const QStringList dateien =
            QDir(m_Ordner->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        const QByteArray b = Lies(Pfad(u"b.txt"_s));

        QVERIFY(Schritt(befehl));

        QCOMPARE(Meldungen(), QStringList{u"16|Fehler!|Text1|"_s + beschreibung});
        QVERIFY(Jetzt() == zustand);
        QCOMPARE(QDir(m_Ordner->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System),
                 dateien);
        // b.txt is read before and after, including the row where it is read-only.
        QCOMPARE(Lies(Pfad(u"b.txt"_s)), b);
    }

    void speichernBeiVollerPlatte()
    {
        // A write that stops half way, as on a full disk: the old file stays whole, one
        // message, no temporary file left behind.
        QVERIFY(Schritt(u"oeffne a.txt"_s));
        // 5,000 'w' bytes plus the break are well above the 1,000-byte limit set below.
        F().Text1->ErsetzeText(std::string(5000, 'w'));
        const QStringList dateien =
            QDir(m_Ordner->path()).entryList(QDir::AllEntries | QDir::Hidden);
        {
            // The limit holds only inside this scope; leaving it restores the old limit before the
            // next save.
            const Dateigrenze grenze(1000);
            // If the limit could not be set, the save would go through and the test would prove
            // nothing.
            QVERIFY(grenze.Gesetzt());
            QVERIFY(Schritt(u"speichere"_s));
        }
        // A write cut short by the limit is reported as no space left.
        QCOMPARE(Meldungen(),
                 QStringList{u"16|Fehler!|Text1|Kein Speicherplatz mehr auf dem Datenträger"_s});
        QCOMPARE(Lies(Pfad(u"a.txt"_s)), InhaltA);
        // The listing is the same as before, so no temporary file was left.
        QCOMPARE(QDir(m_Ordner->path()).entryList(QDir::AllEntries | QDir::Hidden), dateien);
        QCOMPARE(F().windowTitle(), QStringLiteral("Velmora  - a.txt"));

        // With room again the same Save goes through.
        QVERIFY(Schritt(u"speichere"_s));
        // Without the limit the same save writes the text with CR LF appended.
        QCOMPARE(Lies(Pfad(u"a.txt"_s)), QByteArray(5000, 'w') + "\r\n");
    }

    // Runs SchreibeDatei in a forked child with a 4,096-byte limit and checks its error number,
    // the old file and the folder from the parent.
    void kindProzessMitDateigrenze()
    {
        // The save path in a child process whose file size limit cuts the write short.
        const QString ziel = Pfad(u"alt.txt"_s);
        QVERIFY(Schreibe(ziel, "alter Inhalt\r\n"));
        const QStringList dateien =
            QDir(m_Ordner->path()).entryList(QDir::AllEntries | QDir::Hidden);
        // Forking keeps the limit and the ignored signal in the child, away from the test process.
        const pid_t kind = ::fork();
        QVERIFY(kind >= 0);
        if (kind == 0) {
            rlimit grenze{};
            ::getrlimit(RLIMIT_FSIZE, &grenze);
            grenze.rlim_cur = 4096;
            ::setrlimit(RLIMIT_FSIZE, &grenze);
            std::signal(SIGXFSZ, SIG_IGN);
            // 0 stands for a save that went through, 255 for any other exception, else the
            // DateiFehler number.
            int code = 0;
            try {
                // 100,000 bytes against a 4,096-byte limit cut the write short.
                SchreibeDatei(Systempfad(ziel), std::string(100000, 'k'));
            } catch (const DateiFehler& fehler) {
                code = static_cast<int>(fehler.Nummer());
            } catch (...) {
                code = 255;
            }
            ::_exit(code);
        }
        int status = 0;
        QCOMPARE(::waitpid(kind, &status, 0), kind);
        QVERIFY(WIFEXITED(status));
        // An exit status carries only the low 8 bits of the code, which this comparison relies on.
        QCOMPARE(WEXITSTATUS(status), static_cast<int>(Fehlernummer::KeinSpeicherplatz));
        // The old file stays as written before, and the listing shows no temporary file left.
        QCOMPARE(Lies(ziel), QByteArray("alter Inhalt\r\n"));
        QCOMPARE(QDir(m_Ordner->path()).entryList(QDir::AllEntries | QDir::Hidden), dateien);
    }

    void kuerzelImEditor_data()
    {
        // The key pressed with Ctrl, the caption then expected, the text, a.txt's content
        // afterwards and the messages.
        QTest::addColumn<int>("taste");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("inhaltA");
        QTest::addColumn<QStringList>("meldungen");
        const QString frage =
            QStringLiteral("52|Achtung!|Text1|Wollen sie die Datei %D/a.txt wirklich löschen?");
        // clang-format off
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << "Velmora  - Neu.txt" << QByteArray() << InhaltA << QStringList{};
        // Ctrl+O takes b.txt from the queued answer.
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << "Velmora  - b.txt" << InhaltB << InhaltA << QStringList{};
        // "z" was typed at the start and Ctrl+S saves it into a.txt with CR LF appended.
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << "Velmora  - a.txt" << "z" + InhaltA << "z" + InhaltA + "\r\n" << QStringList{};
        // Ctrl+L asks the delete question with focus in the editor and removes a.txt.
        QTest::newRow("Ctrl+L") << int(Qt::Key_L) << "Velmora" << QByteArray() << QByteArray("<fehlt>") << QStringList{frage};
        // clang-format on
    }

    // Opens a.txt, types z in the editor and presses the shortcut there, so the shortcuts are
    // shown to work with the focus in the editor.
    void kuerzelImEditor()
    {
        QFETCH(int, taste);
        QFETCH(QString, titel);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, inhaltA);
        QFETCH(QStringList, meldungen);
        QVERIFY(Schritt(u"oeffne a.txt"_s));
        // Queued for the Ctrl+O row; the other rows do not open a dialog for it.
        m_Plattform->OeffnenAntworten.enqueue(Pfad(u"b.txt"_s));
        F().Text1->setFocus();
        QTest::keyClick(F().Text1, Qt::Key_Z);
        QTest::keyClick(F().Text1, Qt::Key(taste), Qt::ControlModifier);
        QCOMPARE(F().windowTitle(), titel);
        QCOMPARE(Bytes(F().Text1->DokumentBytes()), text);
        QCOMPARE(Lies(Pfad(u"a.txt"_s)), inhaltA);
        // The expected messages hold "%D", replaced here with the folder before the comparison.
        QCOMPARE(Meldungen(), QStringList{meldungen}.replaceInStrings(u"%D"_s, m_Ordner->path()));
    }

    void dateimenueImEditor_data()
    {
        // The File menu entry clicked, the caption then expected and the messages.
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QStringList>("meldungen");
        // clang-format off
        QTest::newRow("Neu")              << "mnuNeu" << "Velmora  - Neu.txt" << QStringList{};
        QTest::newRow("Öffnen...")        << "mnuÖffnen" << "Velmora  - b.txt" << QStringList{};
        // Save As takes s.txt from the queued answer.
        QTest::newRow("Speichern unter...") << "mnuSpeichernunter" << "Velmora  - s.txt" << QStringList{};
        // Delete at start has no file to delete, so the error is the no-file message.
        QTest::newRow("Löschen")          << "mnuDelete" << "Velmora" << QStringList{u"16|Fehler!|Text1|"_s + KeineDatei};
        // clang-format on
    }

    // A right click in the editor opens the File menu there, and an entry is clicked with the
    // mouse.
    void dateimenueImEditor()
    {
        QFETCH(QString, eintrag);
        QFETCH(QString, titel);
        QFETCH(QStringList, meldungen);
        // Both answers are queued before the menu opens, since the entry's dialog is asked during
        // the click.
        m_Plattform->OeffnenAntworten.enqueue(Pfad(u"b.txt"_s));
        m_Plattform->SpeichernAntworten.enqueue(Pfad(u"s.txt"_s));
        QTest::mousePress(F().Text1->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(30, 20));
        // The menu shows after the press; QTRY waits until it is visible.
        QTRY_VERIFY(F().mnuDatei->isVisible());
        QTest::mouseRelease(F().Text1->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(30, 20));
        auto* aktion = F().findChild<QAction*>(eintrag);
        QVERIFY(aktion);
        // Clicks the centre of the entry's rectangle in the open menu.
        QTest::mouseClick(F().mnuDatei, Qt::LeftButton, Qt::NoModifier,
                          F().mnuDatei->actionGeometry(aktion).center());
        // The caption may change only after the click is handled, so QTRY waits for it.
        QTRY_COMPARE(F().windowTitle(), titel);
        QCOMPARE(Meldungen(), meldungen);
        // The menu is closed after the entry was chosen.
        QVERIFY(!F().mnuDatei->isVisible());
    }
};

QTEST_MAIN(tst_Dokument)
#include "tst_Dokument.moc"
