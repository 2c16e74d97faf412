// Hostile files for Open: each ends as the document commands say, and none holds up the
// window. The file is named by the dialog; some vanish or change between dialog and read.
#include "FakePlattform.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// The three ways a hostile Open can end. With Gelesen, the file replaces the document. Still and
// ZuGross both keep the earlier document, path and title; Still must show no message, while
// ZuGross must show exactly the size message.
enum class Ausgang { Gelesen, Still, ZuGross };

// Runs a step right after the user confirmed the dialog and before the file is read.
class DialogPlattform : public test::FakePlattform
{
public:
    // Empty by default, which leaves the override behaving like the base fake. It runs inside
    // ZeigeOeffnenDialog after the answer has been produced, which is the moment between the
    // user's choice and the read.
    std::function<void()> NachDialog;

    std::optional<QString> ZeigeOeffnenDialog(QWidget* eltern,
                                              const DateiDialogWunsch& wunsch) override
    {
        // The answer is taken first, so any change NachDialog makes to the file is seen only by
        // the read that follows.
        auto antwort = FakePlattform::ZeigeOeffnenDialog(eltern, wunsch);
        if (NachDialog) {
            NachDialog();
        }
        return antwort;
    }
};

} // namespace

Q_DECLARE_METATYPE(Ausgang)

class tst_Feindlich : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oeffnen_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<Ausgang>("ausgang");
        // The explicit length of 14 (3 + 1 + 5 + 1 + 4) keeps both embedded NUL bytes; a plain
        // C-string constructor would stop at the first NUL.
        QByteArray mitNul("vor\0mitte\0nach", 14);
        // clang-format off
        QTest::newRow("0 bytes")                       << "datei"     << QByteArray()          << Ausgang::Gelesen;
        QTest::newRow("NUL bytes in the middle")       << "datei"     << mitNul                << Ausgang::Gelesen;
        // These two rows bracket the size limit: 32,767 bytes must still be read, and 32,768 is
        // the first size refused with the message.
        QTest::newRow("32,767 bytes")                  << "datei"     << QByteArray(32767, 'a') << Ausgang::Gelesen;
        QTest::newRow("32,768 bytes")                  << "datei"     << QByteArray(32768, 'a') << Ausgang::ZuGross;
        QTest::newRow("40,000 bytes")                  << "datei"     << QByteArray(40000, 'a') << Ausgang::ZuGross;
        // A real file is written and then removed by NachDialog, so the dialog saw it but the read
        // finds nothing and must fail without a message.
        QTest::newRow("deleted after the dialog")      << "geloescht" << QByteArray("weg")     << Ausgang::Still;
        // The file has 5 bytes when chosen and 50,000 when read, so ZuGross shows that the limit
        // is judged on what is read, not on what the dialog saw.
        QTest::newRow("grown past the limit after the dialog") << "gewachsen" << QByteArray("klein") << Ausgang::ZuGross;
        QTest::newRow("link to a file")                << "link"      << QByteArray("Ziel")    << Ausgang::Gelesen;
        // For totlink, echt.txt is never written, so ziel points at nothing.
        QTest::newRow("link to nothing")               << "totlink"   << QByteArray()          << Ausgang::Still;
        QTest::newRow("a directory")                   << "ordner"    << QByteArray()          << Ausgang::Still;
        QTest::newRow("a pipe without writer")         << "fifo"      << QByteArray()          << Ausgang::Still;
        // The pipe holds five bytes but never reaches end of file while the writer keeps it open;
        // it must still be refused silently.
        QTest::newRow("a pipe with a writer")          << "fifo+"     << QByteArray()          << Ausgang::Still;
        QTest::newRow("a device that never ends")      << "geraet"    << QByteArray()          << Ausgang::Still;
        // clang-format on
    }

    void oeffnen()
    {
        QFETCH(QString, art);
        QFETCH(QByteArray, inhalt);
        QFETCH(Ausgang, ausgang);

        // Every path in a row lies inside this directory, which is removed when the test function
        // returns.
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        DialogPlattform plattform;
        frmHaupt fenster(plattform);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));

        // An earlier text that must survive every refusal.
        const QString vorher = ordner.filePath(u"vorher.txt"_s);
        {
            QFile datei(vorher);
            QVERIFY(datei.open(QIODevice::WriteOnly));
            datei.write("vorher\r\n");
        }
        // The first Open loads a known CRLF document that every refused Open below must leave byte
        // for byte intact.
        plattform.OeffnenAntworten.enqueue(vorher);
        fenster.OeffneDatei();
        QCOMPARE(fenster.Text1->DokumentBytes(), std::string("vorher\r\n"));

        QString ziel = ordner.filePath(u"ziel.txt"_s);
        // Returns false if the open fails or the write is short, so the QVERIFY calls catch a
        // partial file.
        const auto schreibe = [](const QString& pfad, const QByteArray& bytes) {
            QFile datei(pfad);
            return datei.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   datei.write(bytes) == bytes.size();
        };
        // A value of -1 means no writer descriptor; only the fifo+ row sets one.
        int schreiber = -1;
        if (art == u"datei"_s || art == u"geloescht"_s || art == u"gewachsen"_s) {
            QVERIFY(schreibe(ziel, inhalt));
        } else if (art == u"link"_s || art == u"totlink"_s) {
            const QString echt = ordner.filePath(u"echt.txt"_s);
            if (art == u"link"_s) {
                QVERIFY(schreibe(echt, inhalt));
            }
            // ziel becomes a symbolic link whose target is echt.txt.
            QVERIFY(QFile::link(echt, ziel));
        } else if (art == u"ordner"_s) {
            // The directory takes the name ziel.txt, so the dialog answer has the same path as in
            // the other rows.
            QVERIFY(QDir(ordner.path()).mkdir(u"ziel.txt"_s));
        } else if (art.startsWith(u"fifo"_s)) {
            QCOMPARE(::mkfifo(QFile::encodeName(ziel).constData(), 0600), 0);
            if (art == u"fifo+"_s) {
                // Keeps the pipe open for writing, as a program that is still producing.
                schreiber = ::open(QFile::encodeName(ziel).constData(), O_RDWR | O_NONBLOCK);
                QVERIFY(schreiber >= 0);
                // These five bytes are written before the editor opens its end of the pipe.
                QCOMPARE(::write(schreiber, "daten", 5), ssize_t(5));
            }
        } else if (art == u"geraet"_s) {
            // Here ziel is replaced by a device path, and the dialog-name check later expects that
            // path.
            ziel = QStringLiteral("/dev/zero");
        }
        if (art == u"geloescht"_s) {
            // ziel is captured by value, so the lambda still holds the path when it runs inside
            // the dialog override.
            plattform.NachDialog = [ziel] {
                QFile::remove(ziel);
            };
        } else if (art == u"gewachsen"_s) {
            plattform.NachDialog = [ziel, schreibe] {
                schreibe(ziel, QByteArray(50000, 'g'));
            };
        }

        plattform.OeffnenAntworten.enqueue(ziel);
        // A read that blocked would never come back; the test's time limit catches that.
        fenster.OeffneDatei();
        // The writer is closed only after OeffneDatei has returned, so the editor cannot have
        // relied on the end of file to finish.
        if (schreiber >= 0) {
            ::close(schreiber);
        }

        // The dialog's name is recorded in every row, including the ones that were refused.
        QCOMPARE(fenster.DialogDateiname(), ziel);
        switch (ausgang) {
        case Ausgang::Gelesen:
            QCOMPARE(fenster.Text1->DokumentBytes(), inhalt.toStdString());
            QCOMPARE(fenster.AktuellerPfad(), ziel);
            // The title uses two spaces before the dash and shows only the file name, not its
            // folder.
            QCOMPARE(fenster.windowTitle(), QStringLiteral("Velmora  - ziel.txt"));
            QVERIFY(plattform.Meldungen.isEmpty());
            break;
        case Ausgang::Still:
        case Ausgang::ZuGross:
            QCOMPARE(fenster.Text1->DokumentBytes(), std::string("vorher\r\n"));
            QCOMPARE(fenster.AktuellerPfad(), vorher);
            QCOMPARE(fenster.windowTitle(), QStringLiteral("Velmora  - vorher.txt"));
            // ZuGross expects exactly one message, and Still expects the list to be empty.
            QCOMPARE(plattform.MeldungsTexte(),
                     ausgang == Ausgang::ZuGross
                         ? QStringList{QStringLiteral("Datei zu Groß für den Editor!")}
                         : QStringList{});
            break;
        }
    }
};

QTEST_MAIN(tst_Feindlich)
#include "tst_Feindlich.moc"
