#pragma once

#include "core/cipher/SichereChiffre.h"
#include "core/dokument/Dokument.h"
#include "platform/SchriftWahl.h"
#include "ui/main/Hintergrund.h"
#include "ui/main/Verlauf.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QScrollBar;
class QToolButton;

namespace velmora {

class EditorFeld;
class modToolTip;
class Plattform;
struct DateiDialogWunsch;
class ReSize;

// The program's one working window: editor area, toolbar, menus and key entry.
class frmHaupt : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmHaupt(Plattform& plattform, QWidget* eltern = nullptr);
    ~frmHaupt() override;

    // The design's client area below the menu bar, in pixels.
    static constexpr QSize EntwurfsGroesse{532, 353};

    QString AktuellerPfad() const;
    // The path last confirmed in the file dialog; Delete acts on it.
    QString DialogDateiname() const;
    // The document's kind: how its text is written.
    const Dokumentart& Art() const { return m_Dokument.Art(); }
    // The undo history across whole-text transforms.
    const Verlauf& TextVerlauf() const { return m_Verlauf; }
    int HilfeKontext() const { return m_HilfeKontext; }
    // The hover tracker while the window is loaded; nullptr once it is closed.
    modToolTip* ToolTip() const { return m_ToolTip.get(); }

    // Controls, named as in the design.
    QToolButton* cmdNew = nullptr;
    QToolButton* cmdOpen = nullptr;
    QToolButton* cmdSave = nullptr;
    QToolButton* cmdDelete = nullptr;
    QToolButton* cmdPrint = nullptr;
    QToolButton* cmdCode = nullptr;
    QToolButton* cmdDecode = nullptr;
    QToolButton* cmdHelp = nullptr;
    QWidget* Line1[4] = {};
    EditorFeld* Text1 = nullptr;
    QGroupBox* Rahmen2 = nullptr;
    QLabel* SSPanel1 = nullptr;
    QLineEdit* txtKey = nullptr;
    QLabel* SSPanel2 = nullptr;
    QLineEdit* txtLetter = nullptr;
    QScrollBar* vsbLetter = nullptr;
    QGroupBox* Rahmen1 = nullptr;
    QRadioButton* optNorm = nullptr;
    QRadioButton* optSicher = nullptr;
    QLabel* lblVerzeichnis = nullptr;

    QMenu* mnuDatei = nullptr;
    QAction* mnuNeu = nullptr;
    QAction* mnuÖffnen = nullptr;
    QAction* mnuSpeichern = nullptr;
    QAction* mnuSpeichernunter = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuEinrichtung = nullptr;
    QAction* mnuDrucken = nullptr;
    QAction* mnuCrypt = nullptr;
    QAction* mnuEncrypt = nullptr;
    QAction* mnuSuchen = nullptr;
    QAction* mnuEnd = nullptr;
    QMenu* mnuSchrift = nullptr;
    QAction* mnuAuswahl = nullptr;
    QMenu* mnuHilfe = nullptr;
    QAction* mnuInhalt = nullptr;
    QAction* mnuInfo = nullptr;

public Q_SLOTS:
    // Document commands.
    void mnuNeu_Click();
    void OeffneDatei();
    // Open with the file already chosen, by the dialog or on the command line; why it could
    // not be read, where it could not.
    std::optional<DateiFehler> LadeDatei(const QString& pfad);
    void mnuSpeichern_Click();
    void mnuSpeichernunter_Click();
    void cmdDelete_Click();
    // Cipher commands.
    void cmdCode_Click();
    void cmdDecode_Click();
    // Finds the key of the text and fills the key fields; the text stays as it is.
    void mnuSuchen_Click();
    // Printing, font and help.
    void mnuDrucken_Click();
    void mnuEinrichtung_Click();
    void mnuAuswahl_Click();
    void mnuInhalt_Click();
    // About window.
    void mnuInfo_Click();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void BaueSteuerelemente();
    void BaueMenues();
    void Lade();
    void ZeigeDokument();
    DateiDialogWunsch DialogWunsch(const std::string& vorschlag) const;
    void SpeichereUnter();
    // Asks what the document asks until it asks nothing more, and shows what it says.
    // With fokusZumText, the text takes the focus before each closing message.
    Befehlsausgang Befrage(const std::function<Befehlsausgang(const Antworten&)>& befehl,
                           bool fokusZumText = false);
    void Zeige(const std::vector<Meldung>& meldungen, bool fokusZumText);
    // Asks for a passphrase on the window's thread, from whichever thread GnuPG asks.
    std::optional<Geheimnis> FragePassphrase(const Passphrasenfrage& frage);
    void MeldeZuLang();
    void MeldeErsatz();
    void SetzeGroesse();

    enum class Verfahren { Sicher, Einfach };
    void WandleText(Richtung richtung, Verfahren verfahren);
    void Chiffrierbefehl(Richtung richtung, const QString& leerMeldung,
                         const QString& schluesselMeldung);
    bool IstFensterKuerzel(const QKeyCombination& taste) const;
    bool IstHilfeTaste(QObject* objekt, QEvent* ereignis) const;
    void OeffneHilfe();
    SchriftWahl EditorSchrift() const;
    void UebernehmeSchrift(const SchriftWahl& wahl);

    Plattform& m_Plattform;
    // The hover tracker and its tooltip window, loaded with this window.
    std::unique_ptr<modToolTip> m_ToolTip;
    QString m_HilfeDatei;
    int m_HilfeKontext = 0;
    // The last font confirmed in the dialog, bold and face included; before that the dialog
    // opens on the editor's own font.
    std::optional<SchriftWahl> m_Schriftwahl;
    ReSize* ReSize1 = nullptr;
    // The document behind the text: paths, kind, protection and file state; the caption
    // follows it.
    Dokument m_Dokument;
    Hintergrund m_Ausfuehrer;
    Verlauf m_Verlauf;
    bool m_ZuLangGemeldet = false;
    bool m_ErsatzGemeldet = false;
};

} // namespace velmora
