// Random sequences of the user's commands against the real window, real files in a temporary
// folder and the fake platform answering every dialog. After each step the editor text,
// the current path, the caption and every file on disk must be what a small model says.
// VELMORA_MODELL_SEED and VELMORA_MODELL_SCHRITTE choose the run; a failure names the seed.
#include "HauptfensterTest.h"
#include "core/cipher/SichereChiffre.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

const QString Titel = QStringLiteral("Velmora");
const QString NeuPfad = QStringLiteral("Neu.txt");
const QString KeineDatei = QStringLiteral("Es ist keine Datei vorhanden!");
const QString ZuGross = QStringLiteral("Datei zu Groß für den Editor!");

// Pieces of pasted text with the bytes they must become; the model does not ask the codec.
struct Stueck
{
    QString text;
    std::string bytes;
};
const Stueck EinfuegeStuecke[] = {
    {QStringLiteral("abc"), "abc"},
    {QStringLiteral("Zahl 42 "), "Zahl 42 "},
    {QStringLiteral("\u20AC"), "\x80"},
    {QStringLiteral("\u00E4\u00DF"), "\xE4\xDF"},
    {QStringLiteral("\u0141"), "?"},
    {QStringLiteral("\u4E2D"), "?"},
    {QStringLiteral("\U0001F600"), "?"},
    {QStringLiteral("\r\n"), "\r\n"},
    {QStringLiteral("\n"), "\r\n"},
    {QStringLiteral("\r"), "\r\n"},
    {QStringLiteral("\u00A0|\u00A4"), "\xA0|\xA4"},
};

// Cuts at whichever of '/' or '\\' comes last; lastIndexOf gives -1 when neither is there, so the
// whole name is kept. For example, "/tmp/x/a.txt" gives "Velmora  - a.txt", and "Neu.txt" gives
// "Velmora  - Neu.txt".
QString Beschriftung(const QString& pfad)
{
    const int schnitt =
        std::max(pfad.lastIndexOf(QLatin1Char('/')), pfad.lastIndexOf(QLatin1Char('\\')));
    return Titel + QStringLiteral("  - ") + pfad.mid(schnitt + 1);
}

// The state the window and the folder should be in after each step; Pruefe compares editor, pfad,
// titel and dateien against the window and the disk.
struct Modell
{
    // Held as bytes, because it is compared with DokumentBytes and written to files as it stands.
    std::string editor;
    // Empty at the start; Loesche takes an empty path to mean there is no file to delete.
    QString pfad;
    QString titel = Titel;
    // The last path answered in an open or save-as dialog, set even when the open found a missing
    // file or a folder; Loesche deletes this name.
    QString dialogName;
    QString textDatei; // the file the editor text was opened from or saved to
    // File name to contents, which must equal the folder exactly, so each write or deletion the
    // window makes is mirrored here.
    QMap<QString, QByteArray> dateien;
    std::string vorTransform; // the editor text before the last step, if it was a transform
    bool transformZuletzt = false;
    bool geladenZuletzt = false; // the last step put a new document into the editor
    // Key word and letter as last set by SetzeSchluessel; Wandle uses both to compute the expected
    // text.
    QString schluessel;
    char buchstabe = 'A';
};

} // namespace

class tst_Modell : public test::HauptfensterTest
{
    Q_OBJECT

private:
    // Every dialog answer is a path inside this folder, so DateienAufPlatte sees all writes.
    QTemporaryDir m_Ordner;
    Modell m_Modell;
    // Seeded once in zufallsFolgen, so the same seed replays the same sequence of steps and
    // answers.
    QRandomGenerator m_Zufall;
    // One entry per step; Pruefe quotes the last eight when a check fails.
    QStringList m_Protokoll;

    QString Pfad(const QString& name) const { return m_Ordner.filePath(name); }

    // Writes the disk and the model together, so both start equal. A QVERIFY failure here only
    // leaves this helper.
    void LegeDateiAn(const QString& name, const QByteArray& inhalt)
    {
        QFile datei(Pfad(name));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(inhalt);
        m_Modell.dateien.insert(name, inhalt);
    }

    // QDir::Files leaves out "ordner", so the folder never shows up as a file. Unreadable files
    // are skipped.
    QMap<QString, QByteArray> DateienAufPlatte() const
    {
        QMap<QString, QByteArray> ergebnis;
        const auto eintraege = QDir(m_Ordner.path()).entryInfoList(QDir::Files | QDir::Hidden);
        for (const QFileInfo& info : eintraege) {
            QFile datei(info.absoluteFilePath());
            if (datei.open(QIODevice::ReadOnly)) {
                ergebnis.insert(info.fileName(), datei.readAll());
            }
        }
        return ergebnis;
    }

    // A file name for a dialog answer: existing, new, missing, too big, or a folder.
    QString WaehleName()
    {
        static const QStringList namen = {u"a.txt"_s,    u"b.cry"_s,     u"neu1.txt"_s,
                                          u"neu2.cry"_s, u"gross.txt"_s, u"fehlt.txt"_s,
                                          u"ordner"_s};
        // Each of the seven names is equally likely.
        return namen[m_Zufall.bounded(namen.size())];
    }

    // Appends 1 to 12 ASCII characters, whose bytes equal the model's std::string. In 1 of 3 cases
    // it adds Return, which the model expects as "\r\n".
    void Tippe()
    {
        QString text;
        const int n = 1 + m_Zufall.bounded(12);
        for (int i = 0; i < n; ++i) {
            static const QString zeichen = QStringLiteral("abcXYZ 0129.,");
            text += zeichen[m_Zufall.bounded(zeichen.size())];
        }
        m_Protokoll << QStringLiteral("type '%1'").arg(text);
        F().Text1->setFocus();
        // Ctrl+End puts the cursor at the end, so the typed text lands where the model's += puts
        // it.
        QTest::keyClick(F().Text1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(F().Text1, text);
        m_Modell.editor += text.toStdString();
        if (m_Zufall.bounded(3) == 0) {
            QTest::keyClick(F().Text1, Qt::Key_Return);
            m_Modell.editor += "\r\n";
        }
    }

    // Builds 1 to 4 pieces. The first piece is never skipped, because text is still empty, so at
    // least one piece is pasted. Shift+Insert pastes at the end, matching the model's append.
    void FuegeEin()
    {
        QString text;
        std::string bytes;
        const int n = 1 + m_Zufall.bounded(4);
        for (int i = 0; i < n; ++i) {
            const auto& s = EinfuegeStuecke[m_Zufall.bounded(int(std::size(EinfuegeStuecke)))];
            // A CR directly before an LF would be one line break, not two.
            if (s.text.startsWith(QLatin1Char('\n')) && text.endsWith(QLatin1Char('\r'))) {
                continue;
            }
            text += s.text;
            bytes += s.bytes;
        }
        m_Protokoll << QStringLiteral("paste %1 chars").arg(text.size());
        auto* daten = new QMimeData;
        daten->setText(text);
        // The clipboard takes ownership of the QMimeData, so it is not deleted here.
        QApplication::clipboard()->setMimeData(daten);
        F().Text1->setFocus();
        QTest::keyClick(F().Text1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(F().Text1, Qt::Key_Insert, Qt::ShiftModifier);
        m_Modell.editor += bytes;
    }

    // In 1 of 5 cases the key word is empty, which lets Wandle expect the refusal; otherwise it
    // has 1 to 10 capital letters.
    void SetzeSchluessel()
    {
        QString wort;
        const int n = m_Zufall.bounded(5) == 0 ? 0 : 1 + m_Zufall.bounded(10);
        for (int i = 0; i < n; ++i) {
            wort += QChar(u'A' + m_Zufall.bounded(26));
        }
        const char buchstabe = char('A' + m_Zufall.bounded(26));
        m_Protokoll << QStringLiteral("key '%1' letter %2").arg(wort).arg(buchstabe);
        F().txtKey->setText(wort);
        // The scrollbar value is the letter's character code, so 'C' sets 67.
        F().vsbLetter->setValue(buchstabe);
        m_Modell.schluessel = wort;
        m_Modell.buchstabe = buchstabe;
    }

    void Wandle(bool verschluesseln, QStringList& erwartet)
    {
        m_Protokoll << (verschluesseln ? u"encrypt"_s : u"decrypt"_s);
        // Half of the transforms go through the shortcut and half through the button, so both
        // paths are checked.
        const bool perTaste = m_Zufall.bounded(2) == 0;
        if (perTaste) {
            QTest::keyClick(F().Text1, verschluesseln ? Qt::Key_V : Qt::Key_E, Qt::ControlModifier);
        } else {
            (verschluesseln ? F().cmdCode : F().cmdDecode)->click();
        }
        // With no text and no key, both messages are expected, in this order. With no text but a
        // key, the model still transforms the empty text.
        if (m_Modell.editor.empty()) {
            erwartet << (verschluesseln ? u"Sie müssen eine Datei laden, oder Text eingeben!"_s
                                        : u"Sie müssen eine Datei laden!"_s);
        }
        if (m_Modell.schluessel.isEmpty()) {
            erwartet << (verschluesseln ? u"Sie müssen einen Schlüssel eingeben!"_s
                                        : u"Sie müssen ein Schlüsselwort eingeben!"_s);
            return;
        }
        // The expected result comes from the core cipher functions called with a fresh Schluessel,
        // the key word and the letter.
        Schluessel s;
        const std::string wort = m_Modell.schluessel.toStdString();
        // Saved so that an undo in the next step (case 6) can restore it.
        m_Modell.vorTransform = m_Modell.editor;
        m_Modell.editor = verschluesseln
                              ? VerschluesseleSicher(s, m_Modell.editor, wort, m_Modell.buchstabe)
                              : EntschluesseleSicher(s, m_Modell.editor, wort, m_Modell.buchstabe);
        // A transform of an empty text changes nothing and leaves no step to undo.
        m_Modell.transformZuletzt = !m_Modell.vorTransform.empty();
    }

    void Oeffne(QStringList& erwartet)
    {
        // A cancelled open, 1 in 5, queues no answer and leaves the whole model as it was.
        const bool abbrechen = m_Zufall.bounded(5) == 0;
        const QString name = WaehleName();
        m_Protokoll << (abbrechen ? QStringLiteral("open, cancelled") : u"open "_s + name);
        if (!abbrechen) {
            m_Plattform->OeffnenAntworten.enqueue(Pfad(name));
        }
        QTest::keyClick(F().Text1, Qt::Key_O, Qt::ControlModifier);
        if (abbrechen) {
            return;
        }
        m_Modell.dialogName = Pfad(name);
        if (!m_Modell.dateien.contains(name)) {
            return; // missing file or a folder: nothing changes, nothing is said
        }
        const QByteArray inhalt = m_Modell.dateien.value(name);
        // gross.txt holds 40000 bytes, so opening it is refused; only dialogName has changed.
        if (inhalt.size() > 32767) {
            erwartet << ZuGross;
            return;
        }
        // The file's bytes become the editor text unchanged, with no line-break conversion.
        m_Modell.editor = inhalt.toStdString();
        m_Modell.geladenZuletzt = true;
        m_Modell.pfad = Pfad(name);
        m_Modell.textDatei = Pfad(name);
        m_Modell.titel = Beschriftung(Pfad(name));
    }

    // Answers the save dialog and moves the model; the caller then gives the command.
    void SpeichereUnter(QStringList& erwartet)
    {
        const bool abbrechen = m_Zufall.bounded(5) == 0;
        QString name = WaehleName();
        // A save-as to gross.txt would overwrite it with short text and lose the size refusal, so
        // a.txt is used instead.
        if (name == QLatin1String("gross.txt")) {
            name = QStringLiteral("a.txt");
        }
        m_Protokoll << (abbrechen ? QStringLiteral("save as, cancelled") : u"save as "_s + name);
        if (abbrechen) {
            return;
        }
        m_Plattform->SpeichernAntworten.enqueue(Pfad(name));
        // Writing to a folder fails; "*" accepts any non-empty message, and the model keeps its
        // old state.
        if (name == QLatin1String("ordner")) {
            erwartet << QStringLiteral("*"); // the failure's own description
            return;
        }
        // A save writes the editor bytes plus a closing "\r\n"; editor "abc" becomes the file
        // "abc\r\n".
        m_Modell.dateien.insert(name, QByteArray::fromStdString(m_Modell.editor + "\r\n"));
        m_Modell.pfad = Pfad(name);
        m_Modell.dialogName = Pfad(name);
        m_Modell.textDatei = Pfad(name);
        m_Modell.titel = Beschriftung(Pfad(name));
    }

    // Case 10 calls this only when pfad equals textDatei, so it writes to the file the text
    // belongs to.
    void Speichere()
    {
        m_Protokoll << u"save "_s + QFileInfo(m_Modell.pfad).fileName();
        QTest::keyClick(F().Text1, Qt::Key_S, Qt::ControlModifier);
        m_Modell.dateien.insert(QFileInfo(m_Modell.pfad).fileName(),
                                QByteArray::fromStdString(m_Modell.editor + "\r\n"));
    }

    void Loesche(QStringList& erwartet)
    {
        const bool ja = m_Zufall.bounded(2) == 0;
        m_Protokoll << (ja ? u"delete, yes"_s : u"delete, no"_s);
        // The answer is queued before the command because the confirmation is asked while the key
        // press is handled.
        m_Plattform->MeldungsAntworten.enqueue(ja ? Antwort::Ja : Antwort::Nein);
        QTest::keyClick(F().Text1, Qt::Key_L, Qt::ControlModifier);
        if (m_Modell.pfad.isEmpty()) {
            // No confirmation is asked without a path, so the unused answer is dropped; otherwise
            // Pruefe would report it as not asked for.
            m_Plattform->MeldungsAntworten.clear();
            erwartet << KeineDatei;
            return;
        }
        const QString name = m_Modell.dialogName;
        // Even when the answer is No, the current path and the caption switch to the last dialog
        // name.
        m_Modell.pfad = name;
        m_Modell.titel = Beschriftung(name);
        erwartet << QStringLiteral("Wollen sie die Datei ") + name +
                        QStringLiteral(" wirklich löschen?");
        if (!ja) {
            return;
        }
        const QString datei = QFileInfo(name).fileName();
        // On Yes, a name that is empty or not on disk gives a failure message followed by
        // KeineDatei, and nothing is removed.
        if (name.isEmpty() || !m_Modell.dateien.contains(datei)) {
            erwartet << QStringLiteral("*") << KeineDatei;
            return;
        }
        // A deletion empties the editor and shows the plain caption. pfad keeps the deleted name,
        // and textDatei is cleared so a later Save goes through the dialog.
        m_Modell.dateien.remove(datei);
        m_Modell.titel = Titel;
        m_Modell.editor.clear();
        m_Modell.geladenZuletzt = true;
        m_Modell.textDatei.clear();
    }

    // Messages are compared in order, with "*" matching any non-empty text. Then the editor, path,
    // caption and disk are compared, and every queued answer must have been used.
    void Pruefe(int schritt, const QStringList& erwartet, quint32 saat)
    {
        const auto kontext = [&] {
            return QStringLiteral("seed %1, step %2: %3")
                .arg(saat)
                .arg(schritt)
                .arg(
                    m_Protokoll.mid(std::max<qsizetype>(0, m_Protokoll.size() - 8)).join(u" | "_s));
        };
        const QStringList gezeigt = m_Plattform->MeldungsTexte();
        bool gleich = gezeigt.size() == erwartet.size();
        // The loop stops at the first message that differs.
        for (int i = 0; gleich && i < erwartet.size(); ++i) {
            gleich = erwartet[i] == QLatin1String("*") ? !gezeigt[i].isEmpty()
                                                       : erwartet[i] == gezeigt[i];
        }
        QVERIFY2(gleich, qPrintable(kontext() + u"\n  messages: "_s + gezeigt.join(u" / "_s) +
                                    u"\n  expected: "_s + erwartet.join(u" / "_s)));
        QVERIFY2(F().Text1->DokumentBytes() == m_Modell.editor,
                 qPrintable(kontext() + u" (editor text)"_s));
        QVERIFY2(F().AktuellerPfad() == m_Modell.pfad,
                 qPrintable(kontext() + u" (current path)"_s));
        QVERIFY2(F().windowTitle() == m_Modell.titel,
                 qPrintable(kontext() + u" (caption "_s + F().windowTitle() + u")"_s));
        QVERIFY2(DateienAufPlatte() == m_Modell.dateien, qPrintable(kontext() + u" (files)"_s));
        // Reached only when all earlier checks pass; it empties the messages so the next step
        // starts with none.
        m_Plattform->Meldungen.clear();
        QVERIFY2(m_Plattform->MeldungsAntworten.isEmpty() &&
                     m_Plattform->OeffnenAntworten.isEmpty() &&
                     m_Plattform->SpeichernAntworten.isEmpty(),
                 qPrintable(kontext() + u" (an answer was not asked for)"_s));
    }

private Q_SLOTS:
    void zufallsFolgen()
    {
        bool ok = false;
        // ok is false when the variable is unset or not a number; ok is then reused for the step
        // count.
        const quint32 saat = qEnvironmentVariableIntValue("VELMORA_MODELL_SEED", &ok);
        const quint32 s = ok ? saat : 20261213u;
        int schritte = qEnvironmentVariableIntValue("VELMORA_MODELL_SCHRITTE", &ok);
        if (!ok) {
            schritte = 3000;
        }
        m_Zufall.seed(s);
        qInfo("model run: seed %u, %d steps", s, schritte);

        QVERIFY(m_Ordner.isValid());
        LegeDateiAn(u"a.txt"_s, "Erste Datei\r\nmit 2 Zeilen\r\n");
        // The literal holds an embedded NUL. Giving QByteArray the length sizeof - 1 drops only
        // the terminator and keeps that NUL.
        static const char binaer[] = "\x80\xA4\xFE lone\rCR and\nLF\0NUL";
        LegeDateiAn(u"b.cry"_s, QByteArray(binaer, sizeof binaer - 1));
        // 40000 bytes is above the 32767 limit Oeffne checks.
        LegeDateiAn(u"gross.txt"_s, QByteArray(40000, 'x'));
        QVERIFY(QDir(m_Ordner.path()).mkdir(u"ordner"_s));

        for (int schritt = 1; schritt <= schritte; ++schritt) {
            QStringList erwartet;
            // The flags are copied, then reset, so each one describes only the step just before
            // this one.
            const bool warTransform = m_Modell.transformZuletzt;
            const bool warGeladen = m_Modell.geladenZuletzt;
            m_Modell.transformZuletzt = false;
            m_Modell.geladenZuletzt = false;
            // 13 equally likely cases: typing and opening have two each, every other command one.
            switch (m_Zufall.bounded(13)) {
            case 0:
            case 1:
                Tippe();
                break;
            case 2:
                FuegeEin();
                break;
            case 3:
                SetzeSchluessel();
                break;
            case 4:
                Wandle(true, erwartet);
                break;
            case 5:
                Wandle(false, erwartet);
                break;
            case 6:
                // After a transform, undo restores the text from before it. After a new document,
                // undo must change nothing, and geladenZuletzt stays set so a second undo is also
                // empty. Otherwise no key is pressed.
                if (warTransform) {
                    m_Protokoll << u"undo"_s;
                    QTest::keyClick(F().Text1, Qt::Key_Z, Qt::ControlModifier);
                    m_Modell.editor = m_Modell.vorTransform;
                } else if (warGeladen) {
                    // The text before a new document is out of reach.
                    m_Protokoll << u"undo after a new document"_s;
                    QTest::keyClick(F().Text1, Qt::Key_Z, Qt::ControlModifier);
                    m_Modell.geladenZuletzt = true;
                }
                break;
            case 7:
                m_Protokoll << u"new"_s;
                // New leaves an empty text under "Neu.txt" with no file of its own, so the next
                // Save asks like Save As.
                QTest::keyClick(F().Text1, Qt::Key_N, Qt::ControlModifier);
                m_Modell.editor.clear();
                m_Modell.geladenZuletzt = true;
                m_Modell.pfad = NeuPfad;
                m_Modell.textDatei.clear();
                m_Modell.titel = Beschriftung(NeuPfad);
                break;
            case 8:
            case 9:
                Oeffne(erwartet);
                break;
            case 10: {
                // Save on a text without a file of its own asks like Save As.
                const bool eigene = !m_Modell.pfad.isEmpty() && m_Modell.pfad == m_Modell.textDatei;
                // True after an open or save of that path. After New, pfad is "Neu.txt" while
                // textDatei is empty, so the dialog is used.
                if (eigene) {
                    Speichere();
                } else {
                    m_Protokoll << u"save without own file:"_s;
                    SpeichereUnter(erwartet);
                    // The answer is queued by SpeichereUnter before this key press asks for it.
                    QTest::keyClick(F().Text1, Qt::Key_S, Qt::ControlModifier);
                }
                break;
            }
            case 11:
                SpeichereUnter(erwartet);
                // Save As goes through the menu action, since no shortcut is used for it here.
                F().mnuSpeichernunter->trigger();
                break;
            case 12:
                Loesche(erwartet);
                break;
            }
            // The checks run after every step; the return stops the run at the first failing step,
            // so the seed and log point at it.
            Pruefe(schritt, erwartet, s);
            if (QTest::currentTestFailed()) {
                return;
            }
            // The big file must stay for the size refusal; put it back after a deletion.
            if (!m_Modell.dateien.contains(u"gross.txt"_s)) {
                // Written to both disk and model, so the next comparison still matches.
                LegeDateiAn(u"gross.txt"_s, QByteArray(40000, 'x'));
            }
        }
    }
};

QTEST_MAIN(tst_Modell)
#include "tst_Modell.moc"
