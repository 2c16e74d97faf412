// velmora-cli without --encoding against the window itself: a file opened in frmHaupt,
// encrypted or decrypted there and saved under a new name holds the bytes the tool writes for
// the same file, and the line break the window appends on saving.
#include "HauptfensterTest.h"
#include "QtDateien.h"
#include "ui/main/frmHaupt.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace velmora;
using namespace Qt::StringLiterals;
using velmora::test::Lies;

namespace {

// An ASCII text this long with one umlaut at its end: the whole file decides, as in the window.
QByteArray LangMitUmlautAmEnde()
{
    QByteArray text;
    while (text.size() < 30000) {
        text += "Treffen am alten Tor, Gleis drei.\n";
    }
    return text + "Gr\xC3\xBC\xC3\x9F"
                  "e 7\n";
}

} // namespace

class tst_WieDasFenster : public test::HauptfensterTest
{
    Q_OBJECT

private:
    QTemporaryDir m_Ordner;

private Q_SLOTS:
    void gleicheBytes_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<bool>("verschluesseln");
        QTest::addColumn<bool>("einfach");
        QTest::addColumn<QByteArray>("umbruch"); // what the window appends on saving
        const QByteArray crlf = "\r\n";
        const QByteArray lf = "\n";
        // clang-format off
        QTest::newRow("encrypt, Windows-1252 CR LF") << QByteArray("K\xE4se f\xFCr 12 Leute\r\nGru\xDF 7") << true << false << crlf;
        QTest::newRow("encrypt, ASCII with digits")  << QByteArray("Treffen um 23 Uhr\r\nam Tor 4") << true << false << crlf;
        QTest::newRow("encrypt, UTF-8 LF")           << QByteArray("K\xC3\xA4se f\xC3\xBCr 12 Leute\nGr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80 7\n") << true << false << lf;
        QTest::newRow("encrypt, UTF-8 BOM CR LF")    << QByteArray("\xEF\xBB\xBF" "Brief 1\r\nZeile zwei \xE2\x82\xAC 5\r\n") << true << false << crlf;
        QTest::newRow("encrypt, UTF-8 long")         << LangMitUmlautAmEnde() << true << false << lf;
        // The editor's own stand-in for a lone LF: the window keeps such a file in Windows-1252.
        QTest::newRow("encrypt, UTF-8 with a stand-in") << QByteArray("K\xC3\xA4se \xE2\x90\x8A 12\n") << true << false << lf;
        QTest::newRow("encrypt simple, UTF-8 LF")    << QByteArray("K\xC3\xA4se f\xC3\xBCr 12\n") << true << true << lf;
        QTest::newRow("decrypt, Windows-1252 CR LF") << QByteArray("M\xE4uf g\xFCs \xA6\xA8 Mfvuf\r\nHsv\xDF \xDE") << false << false << crlf;
        QTest::newRow("decrypt, UTF-8 LF")           << QByteArray("M\xC3\xA4uf g\xC3\xBCs \xC2\xA6\xC2\xA8 Mfvuf\nHsv\xC3\x9F \xC3\x9E\n") << false << false << lf;
        // Two table characters that happen to form one UTF-8 character: both tools read UTF-8.
        QTest::newRow("decrypt, reads as UTF-8")     << QByteArray("Fs jtu \xD0\xB8") << false << false << crlf;
        QTest::newRow("decrypt simple, Windows-1252") << QByteArray("Ymj \xA6\xA8 \xFC\r\n") << false << true << crlf;
        // clang-format on
    }

    void gleicheBytes()
    {
        QFETCH(QByteArray, datei);
        QFETCH(bool, verschluesseln);
        QFETCH(bool, einfach);
        QFETCH(QByteArray, umbruch);
        QVERIFY(m_Ordner.isValid());
        const QString ein = m_Ordner.filePath(u"ein.txt"_s);
        const QString aus = m_Ordner.filePath(u"aus.txt"_s);
        QFile::remove(aus);
        {
            QFile f(ein);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(datei), datei.size());
        }

        m_Plattform->OeffnenAntworten.enqueue(ein);
        F().mnuÖffnen->trigger();
        if (einfach) {
            F().optNorm->click();
        } else {
            F().txtKey->setText(u"GEHEIM"_s);
            F().vsbLetter->setValue('K');
            QCOMPARE(F().txtLetter->text(), u"K"_s);
        }
        (verschluesseln ? F().cmdCode : F().cmdDecode)->click();
        m_Plattform->SpeichernAntworten.enqueue(aus);
        F().mnuSpeichernunter->trigger();
        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
        const QByteArray fenster = Lies(aus);
        QVERIFY2(fenster.endsWith(umbruch), fenster.right(8).toHex(' ').constData());

        QStringList argumente{verschluesseln ? u"encrypt"_s : u"decrypt"_s};
        argumente << (einfach ? QStringList{u"--simple"_s}
                              : QStringList{u"--key"_s, u"GEHEIM"_s, u"--letter"_s, u"K"_s});
        argumente << ein;
        QProcess cli;
        cli.start(QStringLiteral(VELMORA_CLI), argumente);
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(cli.readAllStandardError(), QByteArray());
        QCOMPARE(cli.readAllStandardOutput(), fenster.chopped(umbruch.size()));
    }
};

QTEST_MAIN(tst_WieDasFenster)
#include "tst_WieDasFenster.moc"
