// OpenPGP files in the window: opened, saved and saved as, against the real gpg in a GnuPG home
// of each test's own, with the fake platform answering the file dialog and the scripted
// pinentry the passphrase.
#include "AlleBytes.h"
#include "GnuPGHeim.h"
#include "HauptfensterTest.h"
#include "core/dokument/OpenPgp.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QDir>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

constexpr const char* Passphrase = "Korrekt-Pferd-42";
const QString FehlerTitel = QStringLiteral("Fehler!");

std::string Std(const QString& pfad)
{
    return QFile::encodeName(pfad).toStdString();
}

// A line of /proc/self/status in kB, such as "VmRSS:" or "VmHWM:" (the peak).
long StatusKb(const char* feld)
{
    std::ifstream status("/proc/self/status");
    for (std::string zeile; std::getline(status, zeile);) {
        if (zeile.starts_with(feld)) {
            return std::stol(zeile.substr(std::strlen(feld)));
        }
    }
    return -1;
}

// Starts the peak anew from the memory in use now.
bool SetzeSpitzeZurueck()
{
    std::ofstream aus("/proc/self/clear_refs");
    aus << "5";
    aus.flush();
    return static_cast<bool>(aus);
}

} // namespace

class tst_OpenPgp : public test::HauptfensterTest
{
    Q_OBJECT

private:
    std::unique_ptr<test::GnuPGHeim> m_Heim;
    std::unique_ptr<QTemporaryDir> m_Ordner;

    void VorDemFenster() override
    {
        m_Heim = std::make_unique<test::GnuPGHeim>(VELMORA_PINENTRY);
        m_Ordner = std::make_unique<QTemporaryDir>();
    }
    void NachDemFenster() override
    {
        m_Ordner.reset();
        m_Heim.reset();
    }

    QString Pfad(const QString& name) const { return m_Ordner->filePath(name); }
    std::string Inhalt(const QString& name) const { return test::LiesDatei(Std(Pfad(name))); }

    // gpg's output for eingabe written to the file name; false when gpg failed.
    bool MitGpg(const QString& name, const std::string& argumente, const std::string& eingabe)
    {
        const auto aus = m_Heim->Gpg(argumente, eingabe);
        if (!aus) {
            qWarning("gpg %s: %s", argumente.c_str(), m_Heim->Protokoll().c_str());
            return false;
        }
        test::SchreibeDatei(Std(Pfad(name)), *aus);
        return true;
    }

    // What `gpg -d` makes of the file, or "<gpg failed>".
    std::string GpgD(const QString& name)
    {
        return m_Heim->Gpg("-d", Inhalt(name)).value_or("<gpg failed>");
    }

    void Oeffne(const QString& name)
    {
        m_Plattform->OeffnenAntworten.enqueue(Pfad(name));
        F().mnuÖffnen->trigger();
    }
    void SpeichereUnter(const QString& name)
    {
        m_Plattform->SpeichernAntworten.enqueue(Pfad(name));
        F().mnuSpeichernunter->trigger();
    }

    QStringList Meldungen() const
    {
        QStringList liste;
        for (const auto& m : m_Plattform->Meldungen) {
            liste.append(QString::number(static_cast<int>(m.Stil)) + u'|' + m.Titel + u'|' +
                         m.Text);
        }
        return liste;
    }

    struct Zustand
    {
        std::string Text;
        QString Pfad;
        QString Titel;
        bool operator==(const Zustand&) const = default;
    };
    Zustand Jetzt() { return {F().Text1->DokumentBytes(), F().AktuellerPfad(), F().windowTitle()}; }

    // The folder holds these files and nothing else: no plaintext left anywhere beside them.
    QStringList Dateien() const
    {
        return QDir(m_Ordner->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private Q_SLOTS:
    void gpgSymmetricOpensWhateverItsNameAndSavesTheSameWay()
    {
        m_Heim->Antworte(Passphrase);
        QVERIFY(MitGpg(u"notiz.dat"_s, "-c", "Liebes Tagebuch\r\n"));

        m_Plattform->PassphrasenAntworten.enqueue(std::string(Passphrase));
        Oeffne(u"notiz.dat"_s);
        QCOMPARE(Meldungen(), QStringList());
        // Asked by the window, naming the file; never by gpg-agent's own dialog.
        QCOMPARE(m_Plattform->PassphrasenFragen.size(), 1);
        QCOMPARE(m_Plattform->PassphrasenFragen[0].Datei, std::string("notiz.dat"));
        QVERIFY(!m_Plattform->PassphrasenFragen[0].Neu);
        QCOMPARE(F().Text1->DokumentBytes(), std::string("Liebes Tagebuch\r\n"));
        QCOMPARE(F().windowTitle(), u"Velmora  - notiz.dat"_s);

        F().Text1->ErsetzeText("Geheimnis \xE4\r\nZeile 2");
        const int vorher = m_Heim->Fragen();
        F().mnuSpeichern->trigger();
        F().mnuSpeichern->trigger();
        QCOMPARE(Meldungen(), QStringList());
        // Save protects it with the passphrase it was opened with: nothing more is asked.
        QCOMPARE(m_Heim->Fragen() - vorher, 0);
        QCOMPARE(m_Plattform->PassphrasenFragen.size(), 1);
        const std::string datei = Inhalt(u"notiz.dat"_s);
        QVERIFY(IstOpenPgp(datei));
        QVERIFY(!datei.starts_with("-----BEGIN"));
        QCOMPARE(datei.find("Geheimnis"), std::string::npos);
        QCOMPARE(GpgD(u"notiz.dat"_s), std::string("Geheimnis \xE4\r\nZeile 2\r\n"));
        QCOMPARE(Dateien(), QStringList{u"notiz.dat"_s});
    }

    void armouredForOurKeySavesToTheSameKeyWithoutAPassphrase()
    {
        const std::string fpr = m_Heim->ErzeugeSchluessel("anna");
        QCOMPARE(fpr.size(), std::size_t{40});
        QVERIFY(MitGpg(u"brief.asc"_s, "-e --armor -r " + fpr, "Hallo\n"));

        Oeffne(u"brief.asc"_s);
        QCOMPARE(F().Text1->DokumentBytes(), std::string("Hallo\n"));
        F().Text1->ErsetzeText("Hallo Anna");
        F().mnuSpeichern->trigger();

        QCOMPARE(Meldungen(), QStringList());
        QCOMPARE(m_Heim->Fragen(), 0);
        QVERIFY(Inhalt(u"brief.asc"_s).starts_with("-----BEGIN PGP MESSAGE-----"));
        // An LF document keeps its line break.
        QCOMPARE(GpgD(u"brief.asc"_s), std::string("Hallo Anna\n"));
        const auto pakete = m_Heim->Gpg("--list-packets " + Std(Pfad(u"brief.asc"_s)));
        QVERIFY(pakete);
        QVERIFY2(pakete->find("symkey enc packet") == std::string::npos, pakete->c_str());
        QVERIFY2(pakete->find("pubkey enc packet") != std::string::npos, pakete->c_str());
    }

    void saveAsByTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("openPgp");
        QTest::addColumn<bool>("gepanzert");
        // clang-format off
        QTest::newRow(".gpg: binary, passphrase")   << u"a.gpg"_s << true  << false;
        QTest::newRow(".pgp: binary, passphrase")   << u"a.pgp"_s << true  << false;
        QTest::newRow(".asc: armoured, passphrase") << u"a.asc"_s << true  << true;
        QTest::newRow(".ASC in capitals")           << u"a.ASC"_s << true  << true;
        QTest::newRow(".txt: plain")                << u"a.txt"_s << false << false;
        QTest::newRow(".cry: plain")                << u"a.cry"_s << false << false;
        // clang-format on
    }

    void saveAsByTheName()
    {
        QFETCH(QString, name);
        QFETCH(bool, openPgp);
        QFETCH(bool, gepanzert);
        // For gpg -d, which checks what was written.
        m_Heim->Antworte(Passphrase);
        F().mnuNeu->trigger();
        F().Text1->ErsetzeText("Text \xFC");

        m_Plattform->PassphrasenAntworten.enqueue(std::string(Passphrase));
        SpeichereUnter(name);
        QCOMPARE(Meldungen(), QStringList());
        // A text without a passphrase gets a new one: asked once, entry and confirmation.
        QCOMPARE(m_Plattform->PassphrasenFragen.size(), openPgp ? 1 : 0);
        if (openPgp) {
            QVERIFY(m_Plattform->PassphrasenFragen[0].Neu);
        }
        QCOMPARE(F().windowTitle(), u"Velmora  - "_s + name);
        const std::string datei = Inhalt(name);
        QCOMPARE(IstOpenPgp(datei), openPgp);
        QCOMPARE(datei.starts_with("-----BEGIN PGP MESSAGE-----"), gepanzert);
        QCOMPARE(openPgp ? GpgD(name) : datei, std::string("Text \xFC\r\n"));

        // Save keeps the way and the passphrase.
        F().Text1->ErsetzeText("zwei");
        F().mnuSpeichern->trigger();
        QCOMPARE(IstOpenPgp(Inhalt(name)), openPgp);
        QCOMPARE(openPgp ? GpgD(name) : Inhalt(name), std::string("zwei\r\n"));
        QCOMPARE(m_Plattform->PassphrasenFragen.size(), openPgp ? 1 : 0);
        // Save As under a plain name: a protected text asks first, No (the default) writes
        // nothing, Yes writes it readable from then on.
        SpeichereUnter(u"klar.txt"_s);
        QCOMPARE(Dateien().contains(u"klar.txt"_s), !openPgp);
        if (openPgp) {
            QCOMPARE(Meldungen().size(), 1);
            QVERIFY(Meldungen()[0].startsWith(u"308|Achtung!|Der Text ist bisher verschlüsselt"_s));
            m_Plattform->Meldungen.clear();
            m_Plattform->MeldungsAntworten.enqueue(Antwort::Ja);
            SpeichereUnter(u"klar.txt"_s);
            QCOMPARE(Meldungen().size(), 1);
            m_Plattform->Meldungen.clear();
        }
        F().Text1->ErsetzeText("drei");
        F().mnuSpeichern->trigger();
        QCOMPARE(Inhalt(u"klar.txt"_s), std::string("drei\r\n"));
        QCOMPARE(Meldungen(), QStringList());
    }

    void aFailureToOpenSaysWhichAndChangesNothing_data()
    {
        QTest::addColumn<QString>("antwort"); // "-": the pinentry is cancelled
        QTest::addColumn<QString>("datei");
        QTest::addColumn<int>("fehler"); // OpenPgpFehlerArt; -1: silent
        // clang-format off
        QTest::newRow("wrong passphrase")   << u"falsch"_s << u"sym.gpg"_s   << int(OpenPgpFehlerArt::FalschePassphrase);
        QTest::newRow("cancelled: silent")  << u"-"_s      << u"sym.gpg"_s   << -1;
        QTest::newRow("truncated")          << Passphrase  << u"kurz.gpg"_s  << int(OpenPgpFehlerArt::Beschaedigt);
        QTest::newRow("a byte changed")     << Passphrase  << u"kipp.gpg"_s  << int(OpenPgpFehlerArt::Beschaedigt);
        QTest::newRow("for a key not held") << u"-"_s      << u"fremd.asc"_s << int(OpenPgpFehlerArt::KeinGeheimerSchluessel);
        // clang-format on
    }

    void aFailureToOpenSaysWhichAndChangesNothing()
    {
        QFETCH(QString, antwort);
        QFETCH(QString, datei);
        QFETCH(int, fehler);
        m_Heim->Antworte(Passphrase);
        QVERIFY(MitGpg(u"sym.gpg"_s, "-c", std::string(300, 'x')));
        const std::string sym = Inhalt(u"sym.gpg"_s);
        test::SchreibeDatei(Std(Pfad(u"kurz.gpg"_s)), sym.substr(0, sym.size() - 7));
        std::string gekippt = sym;
        gekippt[sym.size() / 2] = static_cast<char>(gekippt[sym.size() / 2] ^ 0x20);
        test::SchreibeDatei(Std(Pfad(u"kipp.gpg"_s)), gekippt);
        const std::string fremd = m_Heim->ErzeugeSchluessel("fremd");
        QVERIFY(MitGpg(u"fremd.asc"_s, "-e --armor -r " + fremd, "x"));
        QCOMPARE(test::Sh("gpg --batch --yes --quiet --delete-secret-keys " + fremd), 0);
        test::SchreibeDatei(Std(Pfad(u"vorher.txt"_s)), "Vorher\r\n");
        Oeffne(u"vorher.txt"_s);
        F().Text1->ErsetzeText("bearbeitet");
        const Zustand vorher = Jetzt();

        if (antwort != u"-") {
            // A wrong one is asked again, three times in all.
            for (int i = 0; i < 3; ++i) {
                m_Plattform->PassphrasenAntworten.enqueue(antwort.toStdString());
            }
        }
        Oeffne(datei);

        const QStringList erwartet =
            fehler < 0 ? QStringList()
                       : QStringList{u"16|"_s + FehlerTitel + u'|' +
                                     QString::fromStdString(
                                         OpenPgpMeldung(static_cast<OpenPgpFehlerArt>(fehler)))};
        QCOMPARE(Meldungen(), erwartet);
        QCOMPARE(Jetzt(), vorher);
        // Delete names the file chosen, as after any open that failed.
        QCOMPARE(F().DialogDateiname(), Pfad(datei));
    }

    void aFailureToSaveLeavesFileAndStateAlone()
    {
        test::SchreibeDatei(Std(Pfad(u"a.txt"_s)), "Inhalt\r\n");
        Oeffne(u"a.txt"_s);
        F().Text1->ErsetzeText("neu");
        const Zustand vorher = Jetzt();

        SpeichereUnter(u"b.gpg"_s);
        // Cancelled: silent, no file, and the text is still plain for the next Save.
        QCOMPARE(Meldungen(), QStringList());
        QCOMPARE(Jetzt(), vorher);
        QCOMPARE(Dateien(), QStringList{u"a.txt"_s});
        F().mnuSpeichern->trigger();
        QCOMPARE(Inhalt(u"a.txt"_s), std::string("neu\r\n"));

        // A recipient whose key has gone: the old file stays as it was.
        const std::string fpr = m_Heim->ErzeugeSchluessel("anna");
        QVERIFY(MitGpg(u"c.gpg"_s, "-e -r " + fpr, "alt\r\n"));
        Oeffne(u"c.gpg"_s);
        QCOMPARE(test::Sh("gpg --batch --yes --quiet --delete-secret-and-public-key " + fpr), 0);
        const std::string alt = Inhalt(u"c.gpg"_s);
        F().Text1->ErsetzeText("neu");
        F().mnuSpeichern->trigger();
        // The key is named, and a passphrase offered instead; No, the default, saves nothing.
        QCOMPARE(Meldungen().size(), 1);
        QVERIFY2(Meldungen()[0].startsWith(u"308|Achtung!|"_s), qPrintable(Meldungen()[0]));
        QVERIFY2(Meldungen()[0].contains(u"Passphrase geschützt werden?"_s),
                 qPrintable(Meldungen()[0]));
        QCOMPARE(Inhalt(u"c.gpg"_s), alt);
        QCOMPARE(F().windowTitle(), u"Velmora  - c.gpg"_s);
    }

    void theSizeLimitHoldsForTheTextInside()
    {
        m_Heim->Antworte(Passphrase);
        // Armoured and uncompressed, the file is larger than the limit, its text is not.
        std::string passt;
        while (passt.size() < 30000) {
            passt += test::AlleBytes();
        }
        passt.resize(30000);
        QVERIFY(MitGpg(u"passt.asc"_s, "-c --armor --compress-algo none", passt));
        QVERIFY(Inhalt(u"passt.asc"_s).size() > 32767);
        QVERIFY(MitGpg(u"gross.gpg"_s, "-c", std::string(32768, 'a')));
        QVERIFY(Inhalt(u"gross.gpg"_s).size() < 32767);

        m_Plattform->PassphrasenAntworten.enqueue(std::string(Passphrase));
        m_Plattform->PassphrasenAntworten.enqueue(std::string(Passphrase));
        Oeffne(u"passt.asc"_s);
        QCOMPARE(Meldungen(), QStringList());
        QCOMPARE(F().Text1->DokumentBytes().size(), passt.size());
        QVERIFY(F().Text1->DokumentBytes() == passt);

        Oeffne(u"gross.gpg"_s);
        QCOMPARE(Meldungen(),
                 (QStringList{u"16|"_s + FehlerTitel + u"|Datei zu Groß für den Editor!"_s}));
        QCOMPARE(F().windowTitle(), u"Velmora  - passt.asc"_s);
    }

    // A file of a few kilobytes that inflates to more than a gigabyte: refused as too large,
    // with the text that was open before still there and the window at work, and without the
    // memory the inflated text would take.
    void aCompressionBombLeavesTheOpenTextAndTheWindowAlive()
    {
        m_Heim->Antworte(Passphrase);
        test::SchreibeDatei(m_Heim->Datei("passphrase"), Passphrase);
        QCOMPARE(test::Sh("head -c 1100M /dev/zero | gpg --batch --quiet --pinentry-mode loopback "
                          "--passphrase-fd 3 -c --compress-algo zlib -o " +
                          Std(Pfad(u"bombe.gpg"_s)) + " 3<" + m_Heim->Datei("passphrase").string()),
                 0);
        QVERIFY(Inhalt(u"bombe.gpg"_s).size() < 2 * 1024 * 1024);
        QVERIFY(MitGpg(u"brief.gpg"_s, "-c", "Liebe Anna\n"));
        m_Plattform->PassphrasenAntworten.enqueue(std::string(Passphrase));
        Oeffne(u"brief.gpg"_s);
        QCOMPARE(Meldungen(), QStringList());
        F().Text1->ErsetzeText("Liebe Anna, noch nicht gespeichert");
        const Zustand vorher = Jetzt();

        QVERIFY(SetzeSpitzeZurueck());
        const long jetzt = StatusKb("VmRSS:");
        m_Plattform->PassphrasenAntworten.enqueue(std::string(Passphrase));
        Oeffne(u"bombe.gpg"_s);
        const long zuwachs = StatusKb("VmHWM:") - jetzt;
        qInfo("bomb of %zu bytes: peak RSS %ld kB over %ld kB before",
              Inhalt(u"bombe.gpg"_s).size(), zuwachs, jetzt);
        QCOMPARE(Meldungen(),
                 (QStringList{u"16|"_s + FehlerTitel + u"|Datei zu Groß für den Editor!"_s}));
        QVERIFY(Jetzt() == vorher);
        QVERIFY(F().centralWidget()->isEnabled());
        QVERIFY(F().menuBar()->isEnabled());
        QVERIFY2(zuwachs < 64 * 1024, qPrintable(QString::number(zuwachs)));

        // The window goes on: the unsaved text saves under the passphrase it came with.
        F().mnuSpeichern->trigger();
        QCOMPARE(Meldungen().size(), 1);
        QCOMPARE(GpgD(u"brief.gpg"_s), "Liebe Anna, noch nicht gespeichert\n");
    }
};

QTEST_MAIN(tst_OpenPgp)
#include "tst_OpenPgp.moc"
