/*
 * Tests reading, saving and deleting text files through paths that Systempfad turns into the bytes
 * the system takes. The wrappers at the top let each test pass a QString path, and the DateiTest
 * fixture gives each test its own temporary folder. Checks compare the error numbers of the
 * DateiFehler thrown, and they count the entries of /proc/self/fd so that a failure path which
 * leaves a descriptor open shows. ImKindprozess forks a child to hold file size limits or the
 * identity of uid 65534, and it returns the child's error number through the exit status and its
 * message through a pipe. The cases cover the byte encoding and the appended line end, the read
 * limit, read, write and delete failures, permissions and ownership, in-place saving against
 * replacement, a full disk, long names and names that are not UTF-8.
 */
#include "platform/Systempfad.h"

#include "core/dokument/Datei.h"
#include "core/dokument/DateiFehler.h"
#include "platform/Ansi.h"

#include "QtAusgabe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <string>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

using namespace Qt::StringLiterals;

// The windows name files by their own paths and reach the system through Systempfad.
std::string LeseDatei(const QString& pfad, std::size_t grenze = GroessteDatei)
{
    // The qualified call picks velmora's overload that takes a Systempfad, so this wrapper only
    // converts the path and passes the limit through.
    return velmora::LeseDatei(Systempfad(pfad), grenze);
}

// CrLf is the default line end, so every save in these tests appends "\r\n" unless a case asks for
// Lf.
void SchreibeDatei(const QString& pfad, std::string_view text,
                   Zeilenende umbruch = Zeilenende::CrLf)
{
    velmora::SchreibeDatei(Systempfad(pfad), text, umbruch);
}

void LoescheDatei(const QString& pfad)
{
    velmora::LoescheDatei(Systempfad(pfad));
}

// The descriptors this process holds open; a failure path that forgets to close shows here.
int OffeneDeskriptoren()
{
    // Listing the folder opens a descriptor that is itself listed, but it does so on every call,
    // so only the difference between two calls matters.
    return static_cast<int>(
        QDir(u"/proc/self/fd"_s)
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
            .size());
}

// The unprivileged saver: uid 65534, whose own group is 65534, and one shared group.
constexpr uid_t Nobody = 65534;
// The saver's own group, which it receives through setgid.
constexpr gid_t Nogroup = 65534;
// The one supplementary group WerdeNobody keeps, and the group GeteilteGruppe reports when running
// as root.
constexpr gid_t Users = 100;
// WerdeNobody does not give the child this group, so a file in it belongs to a group that is not
// the saver's.
constexpr gid_t Staff = 50;

// Error numbers are compared as int so that they match both Wirft's result and a child's exit
// status.
constexpr int N(Fehlernummer nummer)
{
    return static_cast<int>(nummer);
}

// Holds what a child reported: the exit status in nummer and the text the child wrote into the
// pipe.
struct Ausgang
{
    int nummer = 0; // of the DateiFehler thrown; 0 for none, 255 for anything else
    std::string beschreibung;
};

// Runs aufruf in a child process after vorbereitung, so that limits and a changed identity
// stay with the child.
Ausgang ImKindprozess(const std::function<void()>& vorbereitung,
                      const std::function<void()>& aufruf)
{
    Ausgang ausgang;
    int rohr[2];
    // The exit status holds only one byte, so the error text has to come back through the pipe.
    if (::pipe(rohr) != 0) {
        ADD_FAILURE() << "no pipe";
        return ausgang;
    }
    const pid_t kind = ::fork();
    // In the child, a failure inside vorbereitung ends the process before aufruf runs, as
    // WerdeNobody does with status 254.
    if (kind == 0) {
        ::close(rohr[0]);
        vorbereitung();
        try {
            aufruf();
        } catch (const DateiFehler& fehler) {
            ausgang.nummer = N(fehler.Nummer());
            ausgang.beschreibung = fehler.what();
        } catch (...) {
            // 255 marks any other exception and keeps it apart from the error numbers, which must
            // lie within 0 to 255 to arrive unchanged through the exit status.
            ausgang.nummer = 255;
        }
        // _exit ends the forked copy without running the test framework's cleanup a second time;
        // the parent reads the pipe until it is empty.
        [[maybe_unused]] const auto n =
            ::write(rohr[1], ausgang.beschreibung.data(), ausgang.beschreibung.size());
        ::_exit(ausgang.nummer);
    }
    ::close(rohr[1]);
    // The parent closes its write end first; otherwise read would never see the end of the pipe,
    // because a writer would still be open.
    char puffer[256];
    // The pipe is read empty before waitpid, so a child whose text fills the pipe cannot block
    // while the parent waits for it.
    for (ssize_t n; (n = ::read(rohr[0], puffer, sizeof puffer)) > 0;) {
        ausgang.beschreibung.append(puffer, static_cast<std::size_t>(n));
    }
    ::close(rohr[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(kind, &status, 0), kind);
    // Where a signal ended the child, WEXITSTATUS carries nothing of use; this expectation records
    // the signal instead.
    EXPECT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
    ausgang.nummer = WEXITSTATUS(status);
    return ausgang;
}

void WerdeNobody()
{
    const gid_t gruppen[] = {Users};
    // The groups and the gid have to go while the process is still root, because after setuid it
    // could no longer change them. 254 tells this failure apart from the error numbers and from
    // 255.
    if (::setgroups(1, gruppen) != 0 || ::setgid(Nogroup) != 0 || ::setuid(Nobody) != 0) {
        ::_exit(254);
    }
}

bool IstRoot()
{
    // Uses the effective uid, the one that permission checks apply to.
    return ::geteuid() == 0;
}

// As root, uid 65534 in a child process with the shared group 100; otherwise this process
// with its first group besides its own. 0 where it has none.
gid_t GeteilteGruppe()
{
    if (IstRoot()) {
        return Users;
    }
    gid_t gruppen[64];
    // With more than 64 groups, getgroups returns -1, the loop does not run and the result is 0,
    // as it is for a user with no further group.
    const int anzahl = ::getgroups(64, gruppen);
    for (int i = 0; i < anzahl; ++i) {
        if (gruppen[i] != ::getegid()) {
            return gruppen[i];
        }
    }
    return 0;
}

// The number of the DateiFehler that saving text as the unprivileged saver throws; 0 for none.
int SpeichereUnprivilegiert(const QString& pfad, std::string_view text)
{
    const auto speichere = [&] {
        SchreibeDatei(pfad, text);
    };
    // Without root, this process is already an unprivileged owner and saves directly.
    if (!IstRoot()) {
        try {
            speichere();
        } catch (const DateiFehler& fehler) {
            return N(fehler.Nummer());
        }
        return 0;
    }
    // As root, the save runs in a child that has become uid 65534; 254 comes back if that change
    // failed.
    return ImKindprozess(WerdeNobody, speichere).nummer;
}

struct stat Status(const QString& pfad)
{
    // Zero-initialised, so that a failed stat returns zeros while the expectation records the
    // path.
    struct stat info
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(pfad).constData(), &info), 0) << pfad.toStdString();
    return info;
}

// Checks that pfad holds the saved text "neu" with owner, group and mode as before, in the
// same file where it was written in place and in a new one otherwise.
struct stat PruefeGespeichert(const QString& pfad, const struct stat& vorher, bool anOrt)
{
    QFile datei(pfad);
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
    // The saved text "neu" plus the appended CrLf.
    EXPECT_EQ(datei.readAll(), QByteArray("neu\r\n"));
    const struct stat nachher = Status(pfad);
    EXPECT_EQ(nachher.st_uid, vorher.st_uid);
    EXPECT_EQ(nachher.st_gid, vorher.st_gid);
    // st_mode includes the file type and the set-ID bits, not only the permissions.
    EXPECT_EQ(nachher.st_mode, vorher.st_mode);
    // An unchanged inode means the bytes went into the existing file. A new inode means another
    // file took the name's place.
    EXPECT_EQ(nachher.st_ino == vorher.st_ino, anOrt);
    return nachher;
}

// Each test gets a fresh QTemporaryDir that is removed together with its contents when the test
// ends.
class DateiTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Ordner.isValid()); }

    QString Pfad(const QString& name) const { return m_Ordner.filePath(name); }

    // Writes raw bytes without SchreibeDatei, so no line end is added. A failing ASSERT here
    // returns from this helper only.
    static void LegeAn(const QString& pfad, const std::string& bytes)
    {
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        ASSERT_EQ(datei.write(bytes.data(), static_cast<qint64>(bytes.size())),
                  static_cast<qint64>(bytes.size()));
    }

    // Reads the bytes with Qt alone, apart from the code under test.
    static std::string LiesRoh(const QString& pfad)
    {
        QFile datei(pfad);
        EXPECT_TRUE(datei.open(QIODevice::ReadOnly)) << pfad.toStdString();
        return datei.readAll().toStdString();
    }

    QStringList Eintraege() const
    {
        // Hidden and system entries are listed as well, so a leftover temporary file beside the
        // target would show.
        return QDir(m_Ordner.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    // The number of the DateiFehler that aufruf throws; 0 where it throws none.
    static int Wirft(const std::function<void()>& aufruf)
    {
        // Beyond the number, every DateiFehler must carry a non-empty description that what() also
        // returns. Other exceptions are not caught here and fail the test.
        try {
            aufruf();
        } catch (const DateiFehler& fehler) {
            EXPECT_FALSE(fehler.Beschreibung().empty());
            EXPECT_EQ(fehler.what(), fehler.Beschreibung());
            return N(fehler.Nummer());
        }
        return 0;
    }

    QTemporaryDir m_Ordner;
};

struct Schreibfall
{
    const char* name;
    QString text;
    std::string bytes;
};

TEST_F(DateiTest, WritesTheTextBytesAndCrLfAndReadsThemBack)
{
    // bytes is the exact file content expected: KodiereAnsi gives one byte per character, and the
    // save appends CR LF.
    const Schreibfall faelle[] = {
        {"abc", u"abc"_s, "\x61\x62\x63\x0D\x0A"},
        {"empty", u""_s, "\x0D\x0A"},
        {"umlauts", u"äöüß"_s, "\xE4\xF6\xFC\xDF\x0D\x0A"},
        {"euro", u"5 €"_s, "5 \x80\x0D\x0A"},
        {"line break inside", u"a\r\nb"_s, "a\r\nb\r\n"},
        {"zero byte", QString(QChar(u'\0')), std::string("\0\r\n", 3)},
    };
    // The zero byte case builds its std::string with an explicit length of 3, because a literal
    // would end at the NUL.
    for (const Schreibfall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString pfad = Pfad(QString::fromLatin1(f.name) + u".txt"_s);
        SchreibeDatei(pfad, KodiereAnsi(f.text));
        EXPECT_EQ(LiesRoh(pfad), f.bytes);
        const std::string gelesen = LeseDatei(pfad);
        EXPECT_EQ(gelesen, f.bytes);
        // Decoding what was read gives back the text with the appended "\r\n".
        EXPECT_EQ(DekodiereAnsi(gelesen), f.text + u"\r\n"_s);
    }
}

// A 1000-byte file shrinks to the 5 bytes of the new text, with no old bytes after them and no
// second entry in the folder.
TEST_F(DateiTest, ReplacesALongerFileWhole)
{
    const QString pfad = Pfad(u"alt.txt"_s);
    LegeAn(pfad, std::string(1000, 'z'));
    SchreibeDatei(pfad, "abc");
    EXPECT_EQ(LiesRoh(pfad), "abc\r\n");
    EXPECT_EQ(Eintraege(), QStringList{u"alt.txt"_s});
}

TEST_F(DateiTest, EverySaveAndOpenAddsOneCrLf)
{
    const QString pfad = Pfad(u"zyklus.cry"_s);
    SchreibeDatei(pfad, "abc");
    std::string erwartet = "abc\r\n";
    // The text read back includes the CrLf of the previous save, so each save adds one more. After
    // "abc\r\n", the first round saves "abc\r\n\r\n", the second expects that and saves
    // "abc\r\n\r\n\r\n".
    for (int zyklus = 1; zyklus <= 3; ++zyklus) {
        const std::string text = LeseDatei(pfad);
        EXPECT_EQ(text, erwartet) << "cycle " << zyklus;
        SchreibeDatei(pfad, text);
        erwartet += "\r\n";
    }
}

TEST_F(DateiTest, AnLfDocumentGetsOneLfAppended)
{
    const QString pfad = Pfad(u"unix.txt"_s);
    // With Lf only "\n" is appended: "a\nb" becomes "a\nb\n", and saving that text again gives
    // "a\nb\n\n".
    SchreibeDatei(pfad, "a\nb", Zeilenende::Lf);
    EXPECT_EQ(LiesRoh(pfad), "a\nb\n");
    SchreibeDatei(pfad, LeseDatei(pfad), Zeilenende::Lf);
    EXPECT_EQ(LiesRoh(pfad), "a\nb\n\n");
}

TEST_F(DateiTest, ReadsUpTo32767BytesAndRefusesMore)
{
    // At 32767 bytes the file is still accepted. The pattern i * 7 % 256 gives every byte value,
    // NUL included; for example i = 37 gives 259 % 256 = 3.
    std::string groesstes(32767, '\0');
    for (std::size_t i = 0; i < groesstes.size(); ++i) {
        groesstes[i] = static_cast<char>(i * 7 % 256);
    }
    const QString passt = Pfad(u"passt.txt"_s);
    LegeAn(passt, groesstes);
    EXPECT_EQ(LeseDatei(passt), groesstes);

    // Sizes from one byte over the limit up to 1 MiB must each be refused with Ueberlauf. The same
    // name is reused and removed after each size.
    for (const int groesse : {32768, 40000, 1 << 20}) {
        SCOPED_TRACE(groesse);
        const QString zuGross = Pfad(u"zu_gross.txt"_s);
        LegeAn(zuGross, std::string(static_cast<std::size_t>(groesse), 'x'));
        // Counted after LegeAn has closed its QFile, so only a descriptor that LeseDatei leaves
        // open changes the count.
        const int offen = OffeneDeskriptoren();
        EXPECT_EQ(Wirft([&] { LeseDatei(zuGross); }), N(Fehlernummer::Ueberlauf));
        EXPECT_EQ(OffeneDeskriptoren(), offen) << "the refused file was left open";
        EXPECT_TRUE(QFile::remove(zuGross));
    }
}

// Files in /proc state a size of 0: only their content counts.
TEST_F(DateiTest, FilesOfUnknownSizeAreLimitedByTheirContent)
{
    QFile klein(u"/proc/version"_s);
    QFile gross(u"/proc/kallsyms"_s);
    if (!klein.open(QIODevice::ReadOnly) || !gross.open(QIODevice::ReadOnly)) {
        GTEST_SKIP() << "no /proc/version or /proc/kallsyms to read";
    }
    // Reading 40000 bytes shows that the content really exceeds the limit, since the stated size
    // gives no hint of it.
    if (gross.read(40000).size() < 40000) {
        GTEST_SKIP() << "/proc/kallsyms holds too little here";
    }
    // klein has not been read yet, so readAll gives its whole content for the comparison.
    EXPECT_EQ(LeseDatei(klein.fileName()), klein.readAll().toStdString());
    EXPECT_EQ(Wirft([&] { LeseDatei(gross.fileName()); }), N(Fehlernummer::Ueberlauf));
}

TEST_F(DateiTest, ReadsASymbolicLinkAsItsFile)
{
    const QString ziel = Pfad(u"ziel.txt"_s);
    LegeAn(ziel, "Inhalt\r\n");
    const QString link = Pfad(u"link.txt"_s);
    ASSERT_TRUE(QFile::link(ziel, link));
    // The link is followed and its target's bytes are returned.
    EXPECT_EQ(LeseDatei(link), "Inhalt\r\n");
}

struct Fehlerfall
{
    const char* name;
    std::function<QString(const QString& ordner)> pfad; // sets up the case, gives the path
    int nummer;
};

// Each case builds its setup in a fresh temporary folder so that no case sees another's files.
TEST_F(DateiTest, ReadFailures)
{
    // Creates an existing regular file that a case can then misuse as a folder, or put before a
    // NUL.
    const auto datei = [](const QString& ordner) {
        const QString pfad = ordner + u"/da.txt"_s;
        LegeAn(pfad, "da\r\n");
        return pfad;
    };
    const Fehlerfall faelle[] = {
        {"missing file", [](const QString& o) { return o + u"/fehlt.txt"_s; },
         N(Fehlernummer::DateiNichtGefunden)},
        {"missing folder", [](const QString& o) { return o + u"/fehlt/a.txt"_s; },
         N(Fehlernummer::PfadNichtGefunden)},
        {"file used as folder", [&](const QString& o) { return datei(o) + u"/a.txt"_s; },
         N(Fehlernummer::PfadNichtGefunden)},
        {"directory", [](const QString& o) { return o; }, N(Fehlernummer::PfadDateiZugriffsfehler)},
        {"pipe without writer",
         [](const QString& o) {
             // Opening a FIFO for reading normally waits for a writer; this case only ends if
             // LeseDatei does not wait and reports an access error instead.
             const QString pfad = o + u"/rohr"_s;
             EXPECT_EQ(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
             return pfad;
         },
         N(Fehlernummer::PfadDateiZugriffsfehler)},
        {"/dev/null", [](const QString&) { return u"/dev/null"_s; },
         N(Fehlernummer::PfadDateiZugriffsfehler)},
        {"endless device", [](const QString&) { return u"/dev/zero"_s; },
         N(Fehlernummer::PfadDateiZugriffsfehler)},
        {"link to a directory",
         [](const QString& o) {
             // The link points at the case's own folder, so following it reaches a directory.
             EXPECT_TRUE(QFile::link(o, o + u"/ordnerlink"_s));
             return o + u"/ordnerlink"_s;
         },
         N(Fehlernummer::PfadDateiZugriffsfehler)},
        {"dangling link",
         [](const QString& o) {
             // The link's target never exists, so it reports like a missing file, not like a
             // missing path.
             EXPECT_TRUE(QFile::link(o + u"/nichts"_s, o + u"/toter_link"_s));
             return o + u"/toter_link"_s;
         },
         N(Fehlernummer::DateiNichtGefunden)},
        {"empty name", [](const QString&) { return QString(); }, N(Fehlernummer::DateinameFalsch)},
        // The part before the NUL names an existing file that must not be read instead.
        {"NUL in the name", [&](const QString& o) { return datei(o) + QChar(u'\0') + u"x"_s; },
         N(Fehlernummer::DateinameFalsch)},
        {"name too long", [](const QString& o) { return o + u"/"_s + QString(300, u'n'); },
         N(Fehlernummer::DateinameFalsch)},
    };
    for (const Fehlerfall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir ordner;
        ASSERT_TRUE(ordner.isValid());
        // The setup runs before the descriptors are counted, so files opened while setting up do
        // not count.
        const QString pfad = f.pfad(ordner.path());
        const int offen = OffeneDeskriptoren();
        EXPECT_EQ(Wirft([&] { LeseDatei(pfad); }), f.nummer);
        EXPECT_EQ(OffeneDeskriptoren(), offen);
    }
}

// Besides the error number, each failed save must leave the folder's entries, the existing file's
// bytes and the kind of each entry as they were.
TEST_F(DateiTest, WriteFailuresChangeNothing)
{
    const auto datei = [](const QString& ordner) {
        const QString pfad = ordner + u"/da.txt"_s;
        LegeAn(pfad, "da\r\n");
        return pfad;
    };
    const Fehlerfall faelle[] = {
        {"missing folder", [](const QString& o) { return o + u"/fehlt/a.txt"_s; },
         N(Fehlernummer::PfadNichtGefunden)},
        {"file used as folder", [&](const QString& o) { return datei(o) + u"/a.txt"_s; },
         N(Fehlernummer::PfadNichtGefunden)},
        {"target is a directory",
         [](const QString& o) {
             EXPECT_TRUE(QDir(o).mkdir(u"ordner"_s));
             return o + u"/ordner"_s;
         },
         N(Fehlernummer::PfadDateiZugriffsfehler)},
        {"target is a pipe",
         [](const QString& o) {
             const QString pfad = o + u"/rohr"_s;
             EXPECT_EQ(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
             return pfad;
         },
         N(Fehlernummer::PfadDateiZugriffsfehler)},
        {"empty name", [](const QString&) { return QString(); }, N(Fehlernummer::DateinameFalsch)},
        {"NUL in the name", [&](const QString& o) { return datei(o) + QChar(u'\0') + u"x"_s; },
         N(Fehlernummer::DateinameFalsch)},
        {"name too long", [](const QString& o) { return o + u"/"_s + QString(300, u'n'); },
         N(Fehlernummer::DateinameFalsch)},
    };
    for (const Fehlerfall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir ordner;
        ASSERT_TRUE(ordner.isValid());
        const QString pfad = f.pfad(ordner.path());
        // Hidden entries are included, so a temporary file left beside the target would break the
        // comparison.
        const QDir::Filters alle =
            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
        const QStringList vorher = QDir(ordner.path()).entryList(alle, QDir::Name);
        const int offen = OffeneDeskriptoren();

        EXPECT_EQ(Wirft([&] { SchreibeDatei(pfad, "neu"); }), f.nummer);

        EXPECT_EQ(OffeneDeskriptoren(), offen);
        EXPECT_EQ(QDir(ordner.path()).entryList(alle, QDir::Name), vorher);
        if (vorher.contains(u"ordner"_s)) {
            // The folder that was the target must still be a folder, not replaced by a file.
            EXPECT_TRUE(QFileInfo(ordner.path() + u"/ordner"_s).isDir());
        }
        if (QFileInfo::exists(ordner.path() + u"/da.txt"_s)) {
            EXPECT_EQ(LiesRoh(ordner.path() + u"/da.txt"_s), "da\r\n");
        }
        if (QFileInfo::exists(ordner.path() + u"/rohr"_s)) {
            struct stat info
            {
            };
            // The pipe must still be a FIFO and not replaced by a regular file named rohr.
            ASSERT_EQ(::stat(QFile::encodeName(ordner.path() + u"/rohr"_s).constData(), &info), 0);
            EXPECT_TRUE(S_ISFIFO(info.st_mode));
        }
    }
}

TEST_F(DateiTest, AccessDenied)
{
    // Permission bits do not stop root, so these refusals could not happen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may read and write any file, so access cannot be denied here";
    }
    const QString gesperrt = Pfad(u"gesperrt.txt"_s);
    LegeAn(gesperrt, "alt\r\n");
    // No permission bits at all, so even the owner cannot open the file for reading.
    ASSERT_TRUE(QFile::setPermissions(gesperrt, QFileDevice::Permissions()));
    EXPECT_EQ(Wirft([&] { LeseDatei(gesperrt); }), N(Fehlernummer::ZugriffVerweigert));

    const QString schreibgeschuetzt = Pfad(u"schreibgeschuetzt.txt"_s);
    LegeAn(schreibgeschuetzt, "alt\r\n");
    ASSERT_TRUE(QFile::setPermissions(schreibgeschuetzt, QFileDevice::ReadOwner));
    EXPECT_EQ(Wirft([&] { SchreibeDatei(schreibgeschuetzt, "neu"); }),
              N(Fehlernummer::ZugriffVerweigert));
    EXPECT_EQ(LiesRoh(schreibgeschuetzt), "alt\r\n");

    // A folder with r-x allows looking up names in it but not creating entries, so saving a new
    // file into it has to fail and leave it empty.
    ASSERT_TRUE(QDir(m_Ordner.path()).mkdir(u"nurlesen"_s));
    const QString nurLesen = Pfad(u"nurlesen"_s);
    ASSERT_TRUE(QFile::setPermissions(nurLesen, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(Wirft([&] { SchreibeDatei(nurLesen + u"/neu.txt"_s, "neu"); }),
              N(Fehlernummer::ZugriffVerweigert));
    EXPECT_TRUE(QDir(nurLesen).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden |
                                       QDir::NoDotAndDotDot));
    // Write permission comes back so that QTemporaryDir can remove the folder's contents at the
    // end.
    QFile::setPermissions(nurLesen,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

struct Grenzfall
{
    const char* name;
    std::size_t laenge; // of the new text
    bool zweiterLink;   // a second hard link makes the save write into the file itself
    int nummer;         // 0: saved
};

// A child process may write at most 64 bytes per file; SIGXFSZ is ignored so that the write
// fails with EFBIG as on a full disk instead of killing the process.
TEST_F(DateiTest, ASaveThatRunsOutOfRoomLeavesTheOldFile)
{
    // clang-format off
    const Grenzfall faelle[] = {
        {"fits",                             20,      false, 0},
        {"one write too big",                4096,    false, 61},
        {"several blocks too big",           1 << 20, false, 61},
        {"in place: fits",                   20,      true,  0},
        {"in place: one write too big",      4096,    true,  61},
        {"in place: several blocks too big", 1 << 20, true,  61},
    };
    // clang-format on
    for (const Grenzfall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir ordner;
        ASSERT_TRUE(ordner.isValid());
        const QString pfad = ordner.filePath(u"alt.txt"_s);
        const QString link = ordner.filePath(u"zweiter.txt"_s);
        const std::string alt = "alter Inhalt\r\n";
        LegeAn(pfad, alt);
        // With a second hard link the save has to keep the file itself, so it writes in place.
        if (f.zweiterLink) {
            ASSERT_EQ(
                ::link(QFile::encodeName(pfad).constData(), QFile::encodeName(link).constData()),
                0);
        }
        const QStringList vorher =
            QDir(ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const ino_t inode = Status(pfad).st_ino;
        const std::string neu(f.laenge, 'n');

        const Ausgang ausgang = ImKindprozess(
            [] {
                // Ignoring SIGXFSZ turns an oversized write into a failing call instead of a
                // killed child, and the limit of 64 bytes applies to each file the child writes.
                // The 20-byte text plus CrLf is 22 bytes and fits; 4096 bytes does not.
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit grenze{64, 64};
                ::setrlimit(RLIMIT_FSIZE, &grenze);
            },
            [&] { SchreibeDatei(pfad, neu); });

        EXPECT_EQ(ausgang.nummer, f.nummer);
        // A failed save must also remove any temporary file it created beside the target.
        EXPECT_EQ(
            QDir(ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            vorher)
            << "a temporary file was left behind";
        // On success the new text plus CrLf; on failure the old content, unchanged.
        const std::string erwartet = f.nummer == 0 ? neu + "\r\n" : alt;
        EXPECT_EQ(LiesRoh(pfad), erwartet);
        if (f.nummer != 0) {
            // The child's description arrives through the pipe and is compared word for word.
            EXPECT_EQ(ausgang.beschreibung, "Kein Speicherplatz mehr auf dem Datenträger");
        }
        if (f.zweiterLink) {
            // In place, the inode is the same and the second name shows the same content.
            EXPECT_EQ(Status(pfad).st_ino, inode);
            EXPECT_EQ(LiesRoh(link), erwartet);
        }
    }
}

// Only the last part of a path may be 255 bytes long; the temporary name beside it must not
// need more.
TEST_F(DateiTest, NamesOf249To255BytesSave)
{
    // Each case builds a last path part of 249 to 255 bytes; 127 two-byte 'ü' plus one 'x' gives
    // 255 bytes from multi-byte characters.
    struct Langname
    {
        int anzahl;
        QChar zeichen; // 'n' one byte, 'ü' two in UTF-8
        int rest;      // 'x' after them
    };
    // clang-format off
    const Langname faelle[] = {
        {249, u'n', 0}, {250, u'n', 0}, {251, u'n', 0}, {252, u'n', 0},
        {253, u'n', 0}, {254, u'n', 0}, {255, u'n', 0}, {127, u'ü', 1},
    };
    // clang-format on
    for (const Langname& f : faelle) {
        const QString name = QString(f.anzahl, f.zeichen) + QString(f.rest, u'x');
        SCOPED_TRACE(QFile::encodeName(name).size());
        QTemporaryDir ordner;
        ASSERT_TRUE(ordner.isValid());
        const QString pfad = ordner.filePath(name);

        // The first save creates the file; the second replaces an existing one, so any temporary
        // name it uses lies beside a name of full length.
        SchreibeDatei(pfad, "neu");
        EXPECT_EQ(LiesRoh(pfad), "neu\r\n");
        SchreibeDatei(pfad, "anders");
        EXPECT_EQ(LiesRoh(pfad), "anders\r\n");
        // Only the name itself may remain, so no temporary file is left over.
        EXPECT_EQ(
            QDir(ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{name});
    }
}

struct Eigentumsfall
{
    const char* name;
    mode_t ordnerModus;
    mode_t dateiModus;
    bool gruppeTeilen; // the file belongs to the saver's shared group, not its own
    bool zweiterLink;
    bool anOrt; // written into the file itself rather than a new one in its place
};

// The saver owns the file. Run as root, the saver is uid 65534 in a child process; the re-run
// as that user runs it as it is.
TEST_F(DateiTest, AnUnprivilegedSaveKeepsGroupAndModeAndWritesInPlaceWhereItMust)
{
    // Without a second group, the group-shared cases cannot be built.
    const gid_t gruppe = GeteilteGruppe();
    if (gruppe == 0) {
        GTEST_SKIP() << "this user is in no group besides its own";
    }
    // clang-format off
    const Eigentumsfall faelle[] = {
        {"group-shared file",                    0755, 0660, true,  false, false},
        {"own group",                            0755, 0640, false, false, false},
        {"read-only folder",                     0555, 0644, false, false, true},
        {"read-only folder, group-shared file",  0555, 0660, true,  false, true},
        {"second hard link",                     0755, 0640, true,  true,  true},
        {"second hard link, read-only folder",   0555, 0600, false, true,  true},
    };
    // clang-format on
    ASSERT_EQ(::chmod(QFile::encodeName(m_Ordner.path()).constData(), 0755), 0);
    for (const Eigentumsfall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString ordner = Pfad(QString::fromLatin1(f.name).replace(u' ', u'_'));
        ASSERT_TRUE(QDir().mkdir(ordner));
        const QString pfad = ordner + u"/datei.txt"_s;
        const QString link = ordner + u"/zweiter.txt"_s;
        LegeAn(pfad, "alt\r\n");
        if (f.zweiterLink) {
            ASSERT_EQ(
                ::link(QFile::encodeName(pfad).constData(), QFile::encodeName(link).constData()),
                0);
        }
        // -1 leaves the owner unchanged, so without root the file stays this user's own.
        const uid_t besitzer = IstRoot() ? Nobody : static_cast<uid_t>(-1);
        // As root, a file that is not shared gets the saver's own group, 65534.
        const gid_t dateiGruppe = f.gruppeTeilen ? gruppe : IstRoot() ? Nogroup : ::getegid();
        ASSERT_EQ(::chown(QFile::encodeName(pfad).constData(), besitzer, dateiGruppe), 0);
        ASSERT_EQ(::chown(QFile::encodeName(ordner).constData(), besitzer, static_cast<gid_t>(-1)),
                  0);
        // Modes are set after chown, so that anything chown may clear among the set-ID bits does
        // not carry into the case.
        ASSERT_EQ(::chmod(QFile::encodeName(pfad).constData(), f.dateiModus), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(ordner).constData(), f.ordnerModus), 0);
        const struct stat vorher = Status(pfad);
        const QStringList eintraege =
            QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        EXPECT_EQ(SpeichereUnprivilegiert(pfad, "neu"), 0);

        ::chmod(QFile::encodeName(ordner).constData(), 0755);
        const struct stat nachher = PruefeGespeichert(pfad, vorher, f.anOrt);
        EXPECT_EQ(QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  eintraege);
        if (f.zweiterLink) {
            EXPECT_EQ(LiesRoh(link), "neu\r\n");
            // Two links means both names still point to the one file that was written.
            EXPECT_EQ(nachher.st_nlink, 2u);
        }
    }
}

struct Fremdfall
{
    const char* name;
    uid_t dateiBesitzer;
    gid_t dateiGruppe;
    mode_t dateiModus;
    gid_t ordnerGruppe;
    mode_t ordnerModus; // the folder belongs to the file's owner
    bool alsNobody;     // or as root
    bool anOrt;
};

// Files that another user owns; only root can make them.
TEST_F(DateiTest, SavingAnotherUsersFileKeepsItsOwnerAndGroup)
{
    if (!IstRoot()) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    // clang-format off
    const Fremdfall faelle[] = {
        {"root saves a user's file",                 Nobody, Users,   0640, Nogroup, 0755, false, false},
        {"root saves a user's set-group-ID file",    Nobody, Users,   02750, Nogroup, 0755, false, false},
        {"member saves root's group-writable file",  0,      Users,   0660, Users,   0775, true,  true},
        {"owner saves a file of a group not theirs", Nobody, Staff,   0664, Nogroup, 0755, true,  true},
    };
    // clang-format on
    ASSERT_EQ(::chmod(QFile::encodeName(m_Ordner.path()).constData(), 0755), 0);
    for (const Fremdfall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString ordner = Pfad(QString::fromLatin1(f.name).replace(u' ', u'_'));
        ASSERT_TRUE(QDir().mkdir(ordner));
        const QString pfad = ordner + u"/datei.txt"_s;
        LegeAn(pfad, "alt\r\n");
        ASSERT_EQ(::chown(QFile::encodeName(pfad).constData(), f.dateiBesitzer, f.dateiGruppe), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(pfad).constData(), f.dateiModus), 0);
        ASSERT_EQ(::chown(QFile::encodeName(ordner).constData(), f.dateiBesitzer, f.ordnerGruppe),
                  0);
        ASSERT_EQ(::chmod(QFile::encodeName(ordner).constData(), f.ordnerModus), 0);
        const struct stat vorher = Status(pfad);

        const auto speichere = [&] {
            SchreibeDatei(pfad, "neu");
        };
        // Root saves directly in this process; uid 65534 saves in a child with Users as its only
        // further group.
        EXPECT_EQ(f.alsNobody ? ImKindprozess(WerdeNobody, speichere).nummer : Wirft(speichere), 0);

        PruefeGespeichert(pfad, vorher, f.anOrt);
        // A replacement must leave no temporary file next to datei.txt.
        EXPECT_EQ(QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{u"datei.txt"_s});
    }
}

// A full disk: the in-place save refuses a text that needs more blocks than are free before it
// touches the file, and takes one that fits in the file's own blocks. A small tmpfs in a
// mount namespace of this process plays the disk.
TEST_F(DateiTest, AnInPlaceSaveChecksTheFreeSpaceFirst)
{
    const QString klein = Pfad(u"klein"_s);
    ASSERT_TRUE(QDir().mkdir(klein));
    const QByteArray einhaengen = QFile::encodeName(klein);
    // A private mount namespace together with a recursively private root keeps the 64 KiB tmpfs
    // visible to this process only; where any step is not allowed, the test is skipped.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", einhaengen.constData(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "no tmpfs of our own here: " << std::strerror(errno);
    }
    const QString pfad = klein + u"/datei.txt"_s;
    const std::string alt(100, 'a');
    LegeAn(pfad, alt);
    // The second link makes the save write in place, which is the path that checks free space.
    ASSERT_EQ(::link(QFile::encodeName(pfad).constData(),
                     QFile::encodeName(klein + u"/zweiter.txt"_s).constData()),
              0);
    {
        QFile fuellung(klein + u"/fuellung"_s);
        ASSERT_TRUE(fuellung.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Writes blocks until a write or a flush fails, so the tmpfs is full. The block goes out
        // of scope and closes the file before the saves.
        while (fuellung.write(block) == block.size() && fuellung.flush()) {
        }
    }
    // A nonblocking inotify read returns -1 where no event arrived, so an IN_MODIFY on the file
    // would show a write that should not have happened.
    const int beobachter = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(beobachter, 0);
    ASSERT_GE(::inotify_add_watch(beobachter, QFile::encodeName(pfad).constData(), IN_MODIFY), 0);

    // 20000 bytes need more room than the full tmpfs has left, so the save must fail before it
    // touches the file.
    EXPECT_EQ(Wirft([&] { SchreibeDatei(pfad, std::string(20000, 'n')); }),
              N(Fehlernummer::KeinSpeicherplatz));
    char ereignisse[4096];
    EXPECT_LT(::read(beobachter, ereignisse, sizeof ereignisse), 0) << "the file was written";
    EXPECT_EQ(LiesRoh(pfad), alt);

    // 3000 bytes plus CrLf make 3002 bytes, which must save even though the disk is full.
    const std::string passt(3000, 'p');
    EXPECT_EQ(Wirft([&] { SchreibeDatei(pfad, passt); }), 0);
    EXPECT_EQ(LiesRoh(pfad), passt + "\r\n");
    ::close(beobachter);
    ::umount2(einhaengen.constData(), MNT_DETACH);
}

TEST_F(DateiTest, KeepsThePermissionsOfAnExistingFile)
{
    // The same file is reused; LegeAn truncates it, and chmod then sets the mode being tested,
    // including the unusual 0604.
    for (const mode_t modus : {0600, 0640, 0604, 0755}) {
        SCOPED_TRACE(testing::Message() << std::oct << modus);
        const QString pfad = Pfad(u"rechte.txt"_s);
        LegeAn(pfad, "alt\r\n");
        const QByteArray name = QFile::encodeName(pfad);
        ASSERT_EQ(::chmod(name.constData(), modus), 0);
        SchreibeDatei(pfad, "neu");
        struct stat info
        {
        };
        ASSERT_EQ(::stat(name.constData(), &info), 0);
        // 07777 removes the file type bits and keeps the permissions and the set-ID bits.
        EXPECT_EQ(info.st_mode & 07777, modus);
        EXPECT_EQ(LiesRoh(pfad), "neu\r\n");
    }
}

// A new file is an ordinary one, not a private temporary file: 0666 less the umask.
TEST_F(DateiTest, ANewFileGetsTheUsualPermissions)
{
    // With umask 022, the expected mode is 0666 & ~022 = 0644. The old mask returns right after
    // the save, before any assertion could end the test early.
    const mode_t alteMaske = ::umask(022);
    const QString pfad = Pfad(u"neu.txt"_s);
    SchreibeDatei(pfad, "neu");
    ::umask(alteMaske);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(pfad).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(DateiTest, WritingThroughALinkReplacesItsTarget)
{
    const QString ziel = Pfad(u"ziel.txt"_s);
    LegeAn(ziel, "alt\r\n");
    const QString link = Pfad(u"link.txt"_s);
    ASSERT_TRUE(QFile::link(ziel, link));
    // The link stays a symbolic link and the content arrives in its target.
    SchreibeDatei(link, "neu");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(LiesRoh(ziel), "neu\r\n");
}

TEST_F(DateiTest, DeletesTheFileAndOnlyIt)
{
    const QString datei = Pfad(u"weg.txt"_s);
    LegeAn(datei, "weg\r\n");
    LegeAn(Pfad(u"bleibt.txt"_s), "bleibt\r\n");
    const QString link = Pfad(u"link.txt"_s);
    ASSERT_TRUE(QFile::link(Pfad(u"bleibt.txt"_s), link));

    LoescheDatei(datei);
    // A link goes itself; the file it points to stays.
    LoescheDatei(link);
    EXPECT_EQ(Eintraege(), QStringList{u"bleibt.txt"_s});
    EXPECT_EQ(LiesRoh(Pfad(u"bleibt.txt"_s)), "bleibt\r\n");
}

// Unlike reading and writing, an empty name is reported as a missing file here.
TEST_F(DateiTest, DeleteFailures)
{
    const Fehlerfall faelle[] = {
        {"missing file", [](const QString& o) { return o + u"/fehlt.txt"_s; },
         N(Fehlernummer::DateiNichtGefunden)},
        {"missing folder", [](const QString& o) { return o + u"/fehlt/a.txt"_s; },
         N(Fehlernummer::PfadNichtGefunden)},
        {"directory",
         [](const QString& o) {
             EXPECT_TRUE(QDir(o).mkdir(u"ordner"_s));
             return o + u"/ordner"_s;
         },
         N(Fehlernummer::PfadDateiZugriffsfehler)},
        // Delete right after New with no file chosen: the name is empty.
        {"empty name", [](const QString&) { return QString(); },
         N(Fehlernummer::DateiNichtGefunden)},
        // The part before the NUL names an existing file that must not go instead.
        {"NUL in the name",
         [](const QString& o) {
             LegeAn(o + u"/da.txt"_s, "da\r\n");
             return o + u"/da.txt"_s + QChar(u'\0') + u"x"_s;
         },
         N(Fehlernummer::DateinameFalsch)},
    };
    for (const Fehlerfall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir ordner;
        ASSERT_TRUE(ordner.isValid());
        const QString pfad = f.pfad(ordner.path());
        // The listing is taken after setup, so it includes da.txt and the created folder, which
        // must both survive.
        const QStringList vorher =
            QDir(ordner.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        EXPECT_EQ(Wirft([&] { LoescheDatei(pfad); }), f.nummer);
        EXPECT_EQ(QDir(ordner.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), vorher);
    }
}

// A name whose bytes are not UTF-8 (a Latin-1 "café.txt") still names its file, and a name
// that is UTF-8 goes through as it is.
TEST(Dateipfad, NamesThatAreNotUtf8StillNameTheirFile)
{
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const std::string basis = QFile::encodeName(ordner.path()).toStdString();
    // One name is valid UTF-8, and the others contain bytes that are not. Each has to map back to
    // exactly the bytes it was created with.
    for (const std::string& name :
         {std::string("caf\xE9.txt"),
          std::string("Gr\xC3\xBC\xC3\x9F"
                      "e.txt"),
          std::string("a\xF0\x9F\x98.txt"), std::string("\xC3(\xFF.txt")}) {
        SCOPED_TRACE(name);
        const std::string roh = basis + "/" + name;
        {
            // Created with std::ofstream, so the raw bytes become the name without any conversion
            // by Qt.
            std::ofstream datei(roh, std::ios::binary);
            datei << "Inhalt";
        }
        const QString pfad = Dateipfad(roh);
        EXPECT_EQ(Systempfad(pfad), roh);
        EXPECT_EQ(LeseDatei(pfad), "Inhalt");
        // Saving through the converted name writes the same file, which then reads back with the
        // appended CrLf.
        SchreibeDatei(pfad, "neu");
        EXPECT_EQ(LeseDatei(pfad), "neu\r\n");
    }
    // A name that is valid UTF-8 converts into its readable characters.
    EXPECT_EQ(Dateipfad(basis + "/Gr\xC3\xBC\xC3\x9F"
                                "e.txt"),
              ordner.path() + u"/Grüße.txt"_s);
}

} // namespace
} // namespace velmora
