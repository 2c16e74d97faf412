#include "ui/main/frmHaupt.h"

#include "core/dokument/Dokumentwandler.h"
#include "core/dokument/Schluesselfinder.h"
#include "platform/Ansi.h"
#include "platform/Drucken.h"
#include "platform/Plattform.h"
#include "platform/Systempfad.h"
#include "ui/about/frmInfo.h"
#include "ui/common/Fenster.h"
#include "ui/common/Fokusmarke.h"
#include "ui/common/SichtbareFlaeche.h"
#include "ui/main/Befehlsknopf.h"
#include "ui/main/Buchstabenleiste.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/Gruppenrahmen.h"
#include "ui/main/Menuebefehl.h"
#include "ui/main/ReSize.h"
#include "ui/main/SchluesselFilter.h"
#include "ui/main/Tafel.h"
#include "ui/tooltip/modToolTip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QThread>
#include <QToolButton>

#include <utility>

namespace velmora {

namespace {

const QString ProgrammName = QStringLiteral("Velmora");
const QString TipFormat = QStringLiteral("TT:[%1] (BC:V/FC:B/FS:V)");

QFont SansSerif(bool fett = false)
{
    return Schrift(QStringLiteral("MS Sans Serif"), 8.25, fett);
}

void SetzeTag(QWidget* steuerelement, const QString& text)
{
    steuerelement->setProperty("Tag", TipFormat.arg(text));
}

const QString FehlerTitel = QStringLiteral("Fehler!");
const QString KeineDatei = QStringLiteral("Es ist keine Datei vorhanden!");

// A PDF printed instead of paper is named after the text's file, or after the program.
QString PdfName(const QString& pfad)
{
    const QString name = QFileInfo(pfad).completeBaseName();
    return (name.isEmpty() ? ProgrammName : name) + QStringLiteral(".pdf");
}

} // namespace

frmHaupt::frmHaupt(Plattform& plattform, QWidget* eltern)
    : QMainWindow(eltern), m_Plattform(plattform), m_Dokument(plattform.Systemkodierung()),
      m_Ausfuehrer(*this, plattform)
{
    setObjectName(QStringLiteral("frmHaupt"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/velmora.svg")));
    // No name of its own: a screen reader hears the caption, with the file it names.
    BaueSteuerelemente();
    BaueMenues();
    ZeigeDokument();
    SetzeGroesse();
    qApp->installEventFilter(this);
    Lade();
}

frmHaupt::~frmHaupt()
{
    m_ToolTip.reset();
    qApp->removeEventFilter(this);
}

void frmHaupt::BaueSteuerelemente()
{
    auto* flaeche = new SichtbareFlaeche(this);
    flaeche->setObjectName(QStringLiteral("Flaeche"));
    // The window font of the design; every control below brings its own.
    flaeche->setFont(Schrift(QStringLiteral("Sherrif Script DB"), 8.25, true));
    setCentralWidget(flaeche);
    ReSize1 = new ReSize(flaeche, EntwurfsGroesse);
    ReSize1->setObjectName(QStringLiteral("ReSize1"));

    struct Knopf
    {
        QToolButton** ziel;
        const char* name;
        int links;
        const char* bild;
        const char* tip;
    };
    const Knopf knoepfe[] = {
        {&cmdNew, "cmdNew", 90, "neu", "Neu"},
        {&cmdOpen, "cmdOpen", 585, "oeffnen", "Datei öffnen"},
        {&cmdSave, "cmdSave", 1140, "speichern", "Datei speichern"},
        {&cmdDelete, "cmdDelete", 1635, "loeschen", "Datei löschen"},
        {&cmdPrint, "cmdPrint", 2190, "drucken", "Datei drucken"},
        {&cmdCode, "cmdCode", 2745, "verschluesseln", "Verschlüsseln"},
        {&cmdDecode, "cmdDecode", 3240, "entschluesseln", "Entschlüsseln"},
        {&cmdHelp, "cmdHelp", 3795, "hilfe", "Hilfe"},
    };
    for (const auto& k : knoepfe) {
        auto* knopf = new Befehlsknopf(flaeche);
        knopf->setObjectName(QString::fromLatin1(k.name));
        knopf->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(k.bild))));
        knopf->setIconSize(QSize(24, 24));
        knopf->setAccessibleName(QString::fromUtf8(k.tip));
        SetzeTag(knopf, QString::fromUtf8(k.tip));
        ReSize1->Merke(knopf, Twips(k.links, 75, 495, 495));
        *k.ziel = knopf;
    }

    // Two grey-over-white rules: along the top edge and under the toolbar.
    struct Linie
    {
        int index;
        int oben;
        QColor farbe;
    };
    const Linie linien[] = {{1, 0, QColor(0x80, 0x80, 0x80)},
                            {0, 15, Qt::white},
                            {3, 615, QColor(0x80, 0x80, 0x80)},
                            {2, 630, Qt::white}};
    for (const auto& l : linien) {
        auto* linie = new QWidget(flaeche);
        linie->setObjectName(QStringLiteral("Line1(%1)").arg(l.index));
        linie->setAccessibleName(QStringLiteral("Trennlinie"));
        linie->setAutoFillBackground(true);
        QPalette farben = linie->palette();
        farben.setColor(QPalette::Window, l.farbe);
        linie->setPalette(farben);
        ReSize1->Merke(linie, QRect(0, Pixel(l.oben), EntwurfsGroesse.width(), 1));
        Line1[l.index] = linie;
    }

    Text1 = new EditorFeld(m_Dokument, m_Verlauf, flaeche);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Textbereich"));
    Text1->setFont(SansSerif());
    ReSize1->Merke(Text1, Twips(75, 825, 7815, 3300));
    connect(Text1, &EditorFeld::RechteMaustaste, this,
            [this](const QPoint& position) { mnuDatei->popup(position); });
    // Queued, so that a refused drop does not hold a message box inside the drag; a key held
    // down past the limit is told once until the box is closed.
    connect(Text1, &EditorFeld::ZuLang, this, [this] {
        if (!std::exchange(m_ZuLangGemeldet, true)) {
            QMetaObject::invokeMethod(this, &frmHaupt::MeldeZuLang, Qt::QueuedConnection);
        }
    });
    // Direct, so that the input is filtered for the kind the document moves to.
    connect(Text1, &EditorFeld::MehrAlsAscii, this,
            [this] { m_Dokument.NimmZeichenAuf(Text1->DokumentBytes()); });
    // Once a document: the user hears what becomes of such characters, not at every key.
    connect(Text1, &EditorFeld::ZeichenErsetzt, this, [this] {
        if (!std::exchange(m_ErsatzGemeldet, true)) {
            QMetaObject::invokeMethod(this, &frmHaupt::MeldeErsatz, Qt::QueuedConnection);
        }
    });

    Rahmen2 = new Gruppenrahmen(QStringLiteral("Schlüsseleingabe"), flaeche);
    Rahmen2->setObjectName(QStringLiteral("Rahmen2"));
    Rahmen2->setAccessibleName(QStringLiteral("Schlüsseleingabe"));
    Rahmen2->setFont(Schrift(QStringLiteral("Times New Roman"), 8.25, true));
    ReSize1->Merke(Rahmen2, Twips(105, 4245, 3105, 990));

    SSPanel1 = new Tafel(QStringLiteral("Schlüssel:"), Rahmen2);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setAccessibleName(QStringLiteral("Schlüssel"));
    SSPanel1->setFont(SansSerif(true));
    ReSize1->Merke(SSPanel1, Twips(75, 270, 885, 285));

    txtKey = new QLineEdit(Rahmen2);
    txtKey->setObjectName(QStringLiteral("txtKey"));
    txtKey->setAccessibleName(QStringLiteral("Schlüsselwort"));
    txtKey->setFont(SansSerif());
    // The filter cuts to the key word's length itself, after dropping what is not a letter.
    txtKey->setValidator(new SchluesselFilter(txtKey));
    SetzeTag(txtKey, QStringLiteral("Bitte geben sie ein Schlüsselwort ein!"));
    ReSize1->Merke(txtKey, Twips(1005, 270, 1755, 285));
    SSPanel1->setBuddy(txtKey);

    // Alt+Z: no menu, menu item or other control of the window uses the Z.
    SSPanel2 = new Tafel(QStringLiteral("&Zusatzschlüssel:"), Rahmen2);
    SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
    SSPanel2->setAccessibleName(QStringLiteral("Zusatzschlüssel"));
    SSPanel2->setFont(SansSerif(true));
    ReSize1->Merke(SSPanel2, Twips(90, 660, 1425, 210));

    txtLetter = new QLineEdit(QStringLiteral("A"), Rahmen2);
    txtLetter->setObjectName(QStringLiteral("txtLetter"));
    txtLetter->setAccessibleName(QStringLiteral("Schlüsselbuchstabe"));
    txtLetter->setFont(SansSerif());
    txtLetter->setAlignment(Qt::AlignCenter);
    txtLetter->setMaxLength(1);
    txtLetter->setReadOnly(true);
    // The scroll bar beside it takes the focus and the keys; the field only shows the letter.
    txtLetter->setFocusPolicy(Qt::NoFocus);
    {
        // The design's white ground with a black letter: readable in a dark palette too.
        QPalette farben = txtLetter->palette();
        for (const auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            farben.setColor(gruppe, QPalette::Base, Qt::white);
        }
        farben.setColor(QPalette::Active, QPalette::Text, Qt::black);
        farben.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
        farben.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
        txtLetter->setPalette(farben);
    }
    SetzeTag(txtLetter, QStringLiteral("Schlüsselbuchstabe"));
    ReSize1->Merke(txtLetter, Twips(1575, 615, 250, 315));

    vsbLetter = new Buchstabenleiste(Rahmen2);
    vsbLetter->setObjectName(QStringLiteral("vsbLetter"));
    // Named after its caption, which is what a sighted helper would call it.
    vsbLetter->setAccessibleName(QStringLiteral("Zusatzschlüssel"));
    SetzeTag(vsbLetter, QStringLiteral("Wählen sie hier den Schlüsselbuchstaben!"));
    // As wide as the letter field rather than 13 pixels, so that each arrow is a target
    // the size of a spin box button.
    ReSize1->Merke(vsbLetter, Twips(1830, 615, 255, 315));
    connect(vsbLetter, &QScrollBar::valueChanged, this,
            [this](int wert) { txtLetter->setText(QString(QChar(wert))); });
    SSPanel2->setBuddy(vsbLetter);

    Rahmen1 = new Gruppenrahmen(QStringLiteral("Verschlüsselung"), flaeche);
    Rahmen1->setObjectName(QStringLiteral("Rahmen1"));
    Rahmen1->setAccessibleName(QStringLiteral("Verschlüsselung"));
    Rahmen1->setFont(Schrift(QStringLiteral("Times New Roman"), 8.25, true));
    ReSize1->Merke(Rahmen1, Twips(2880, 1860, 2055, 990));
    Rahmen1->setVisible(false);

    optNorm = new QRadioButton(QStringLiteral("&Einfach"), Rahmen1);
    optNorm->setObjectName(QStringLiteral("optNorm"));
    optNorm->setAccessibleName(QStringLiteral("Einfache Verschlüsselung"));
    optNorm->setFont(SansSerif(true));
    SetzeTag(optNorm, QStringLiteral("Einfache Verschlüsselung"));
    ReSize1->Merke(optNorm, Twips(210, 300, 1140, 270));
    // The simple cipher needs no key.
    connect(optNorm, &QRadioButton::clicked, this, [this] { Rahmen2->setEnabled(false); });

    optSicher = new QRadioButton(QStringLiteral("&Sicher"), Rahmen1);
    optSicher->setObjectName(QStringLiteral("optSicher"));
    optSicher->setAccessibleName(QStringLiteral("Sichere Verschlüsselung"));
    optSicher->setFont(SansSerif(true));
    SetzeTag(optSicher, QStringLiteral("Sichere Verschlüsselung"));
    ReSize1->Merke(optSicher, Twips(210, 675, 825, 210));
    connect(optSicher, &QRadioButton::clicked, this, [this] { Rahmen2->setEnabled(true); });

    lblVerzeichnis = new QLabel(flaeche);
    lblVerzeichnis->setObjectName(QStringLiteral("lblVerzeichnis"));
    lblVerzeichnis->setAccessibleName(QStringLiteral("Aktuelle Datei"));
    lblVerzeichnis->setFont(SansSerif(true));
    ReSize1->Merke(lblVerzeichnis, Twips(5325, 4395, 75, 195));
    lblVerzeichnis->setVisible(false);

    connect(cmdNew, &QToolButton::clicked, this, [this] {
        Text1->setFocus();
        mnuNeu_Click();
    });
    connect(cmdOpen, &QToolButton::clicked, this, [this] {
        Text1->setFocus();
        OeffneDatei();
    });
    connect(cmdSave, &QToolButton::clicked, this, &frmHaupt::mnuSpeichern_Click);
    connect(cmdDelete, &QToolButton::clicked, this, &frmHaupt::cmdDelete_Click);
    connect(cmdPrint, &QToolButton::clicked, this, &frmHaupt::mnuDrucken_Click);
    connect(cmdCode, &QToolButton::clicked, this, &frmHaupt::cmdCode_Click);
    connect(cmdDecode, &QToolButton::clicked, this, &frmHaupt::cmdDecode_Click);
    connect(cmdHelp, &QToolButton::clicked, this, &frmHaupt::mnuInhalt_Click);
}

void frmHaupt::BaueMenues()
{
    auto eintrag = [](QMenu* menue, const char* name, const QString& text,
                      const QKeySequence& kuerzel = {}) {
        auto* aktion = new Menuebefehl(text, menue);
        menue->addAction(aktion);
        aktion->setObjectName(QString::fromUtf8(name));
        aktion->setShortcut(kuerzel);
        return aktion;
    };
    auto trenner = [](QMenu* menue, const char* name) {
        menue->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    mnuDatei = menuBar()->addMenu(QStringLiteral("&Datei"));
    mnuDatei->setObjectName(QStringLiteral("mnuDatei"));
    mnuNeu =
        eintrag(mnuDatei, "mnuNeu", QStringLiteral("&Neu"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuÖffnen = eintrag(mnuDatei, "mnuÖffnen", QStringLiteral("&Öffnen..."),
                        QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuSpeichern = eintrag(mnuDatei, "mnuSpeichern", QStringLiteral("&Speichern"),
                           QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSpeichernunter =
        eintrag(mnuDatei, "mnuSpeichernunter", QStringLiteral("Speichern &unter..."));
    mnuDelete = eintrag(mnuDatei, "mnuDelete", QStringLiteral("&Löschen"),
                        QKeySequence(Qt::CTRL | Qt::Key_L));
    trenner(mnuDatei, "mnuLeer1");
    mnuEinrichtung = eintrag(mnuDatei, "mnuEinrichtung", QStringLiteral("Drucker&einrichtung..."));
    mnuDrucken = eintrag(mnuDatei, "mnuDrucken", QStringLiteral("&Drucken"),
                         QKeySequence(Qt::CTRL | Qt::Key_D));
    trenner(mnuDatei, "mnuSpace");
    mnuCrypt = eintrag(mnuDatei, "mnuCrypt", QStringLiteral("&Verschlüsseln"),
                       QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuEncrypt = eintrag(mnuDatei, "mnuEncrypt", QStringLiteral("&Entschlüsseln"),
                         QKeySequence(Qt::CTRL | Qt::Key_E));
    // Alt+D, C: no other item of the menu uses the C. Ctrl+F, the usual key for searching, is
    // taken by no menu item and by none of the controls.
    mnuSuchen = eintrag(mnuDatei, "mnuSuchen", QStringLiteral("Schlüssel su&chen..."),
                        QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuSuchen->setStatusTip(QStringLiteral("Findet Schlüsselwort und Zusatzschlüssel eines "
                                           "verschlüsselten Textes und trägt sie ein"));
    trenner(mnuDatei, "mnuSpace2");
    mnuEnd =
        eintrag(mnuDatei, "mnuEnd", QStringLiteral("&Beenden"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    mnuSchrift = menuBar()->addMenu(QStringLiteral("&Schrift"));
    mnuSchrift->setObjectName(QStringLiteral("mnuSchrift"));
    mnuAuswahl = eintrag(mnuSchrift, "mnuAuswahl", QStringLiteral("&Auswahl"));

    mnuHilfe = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    mnuHilfe->setObjectName(QStringLiteral("mnuHilfe"));
    // "F1" is part of the caption, not a shortcut of the item.
    mnuInhalt = eintrag(mnuHilfe, "mnuInhalt", QStringLiteral("&Inhalt       F1"));
    trenner(mnuHilfe, "mnuSpace3");
    mnuInfo = eintrag(mnuHilfe, "mnuInfo", QStringLiteral("I&nfo"));

    connect(mnuNeu, &QAction::triggered, this, &frmHaupt::mnuNeu_Click);
    connect(mnuÖffnen, &QAction::triggered, this, &frmHaupt::OeffneDatei);
    connect(mnuSpeichern, &QAction::triggered, this, &frmHaupt::mnuSpeichern_Click);
    connect(mnuSpeichernunter, &QAction::triggered, this, &frmHaupt::mnuSpeichernunter_Click);
    connect(mnuDelete, &QAction::triggered, cmdDelete, &QToolButton::click);
    connect(mnuEinrichtung, &QAction::triggered, this, &frmHaupt::mnuEinrichtung_Click);
    connect(mnuDrucken, &QAction::triggered, this, &frmHaupt::mnuDrucken_Click);
    connect(mnuCrypt, &QAction::triggered, cmdCode, &QToolButton::click);
    connect(mnuEncrypt, &QAction::triggered, cmdDecode, &QToolButton::click);
    connect(mnuSuchen, &QAction::triggered, this, &frmHaupt::mnuSuchen_Click);
    connect(mnuEnd, &QAction::triggered, this, [this] { m_Plattform.BeendeProgramm(); });
    connect(mnuAuswahl, &QAction::triggered, this, &frmHaupt::mnuAuswahl_Click);
    connect(mnuInhalt, &QAction::triggered, this, &frmHaupt::mnuInhalt_Click);
    connect(mnuInfo, &QAction::triggered, this, &frmHaupt::mnuInfo_Click);
}

void frmHaupt::SetzeGroesse()
{
    const QSize groesse(EntwurfsGroesse.width(),
                        menuBar()->sizeHint().height() + EntwurfsGroesse.height());
    // Window managers offer maximise only to a window whose border can be dragged too; the
    // design size is the smallest the window gets.
    setMinimumSize(groesse);
    resize(groesse);
}

void frmHaupt::closeEvent(QCloseEvent* ereignis)
{
    // GnuPG or the disk still works for the document: the window goes once it is done.
    if (m_Ausfuehrer.Laeuft()) {
        ereignis->ignore();
        return;
    }
    m_ToolTip.reset();
    QMainWindow::closeEvent(ereignis);
}

void frmHaupt::Lade()
{
    ZentriereFenster(*this);
    m_ToolTip = std::make_unique<modToolTip>(m_Plattform.Zeigerquelle());
    BeschreibeSteuerelemente(*this);
    Rahmen2->setEnabled(true);
    optSicher->setChecked(true);
    // The program's folder, so that the bare help file name is found beside the program.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    m_HilfeDatei = QStringLiteral("Velmora.hlp");
    m_HilfeKontext = 1000;
    // Typing goes to the text from the first moment, and the focus shows wherever it goes.
    Text1->setFocus();
    new Fokusmarke(*this);
}

QString frmHaupt::AktuellerPfad() const
{
    return Dateipfad(m_Dokument.AktuellerPfad());
}

QString frmHaupt::DialogDateiname() const
{
    return Dateipfad(m_Dokument.DialogDateiname());
}

// Every document command ends here: the hidden path label and the caption follow the state.
void frmHaupt::ZeigeDokument()
{
    lblVerzeichnis->setText(AktuellerPfad());
    setWindowTitle(Dateipfad(m_Dokument.Titel()));
}

bool frmHaupt::IstFensterKuerzel(const QKeyCombination& taste) const
{
    const QKeySequence gesucht(taste);
    const QAction* aktionen[] = {mnuNeu,   mnuÖffnen,  mnuSpeichern, mnuDelete, mnuDrucken,
                                 mnuCrypt, mnuEncrypt, mnuSuchen,    mnuEnd};
    for (const QAction* aktion : aktionen) {
        if (aktion->shortcut() == gesucht) {
            return true;
        }
    }
    return false;
}

bool frmHaupt::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // The focused control would claim Ctrl+V and the like for itself; the window's menu
    // shortcuts win everywhere inside the window.
    if (ereignis->type() == QEvent::ShortcutOverride && objekt->isWidgetType()) {
        auto* steuerelement = static_cast<QWidget*>(objekt);
        if (steuerelement->window() == this) {
            auto* taste = static_cast<QKeyEvent*>(ereignis);
            if (IstFensterKuerzel(taste->keyCombination())) {
                ereignis->ignore();
                return true;
            }
        }
    }
    if (IstHilfeTaste(objekt, ereignis)) {
        // A menu that is open closes first, as when one of its items runs.
        for (QMenu* menue : {mnuDatei, mnuSchrift, mnuHilfe}) {
            if (menue->isVisible()) {
                menue->close();
            }
        }
        OeffneHilfe();
        ereignis->accept();
        return true;
    }
    return QMainWindow::eventFilter(objekt, ereignis);
}

// F1 anywhere in the window, in its menu bar or in one of its open menus. No control and
// no menu item has a help context other than the window's, so every F1 opens the same page.
bool frmHaupt::IstHilfeTaste(QObject* objekt, QEvent* ereignis) const
{
    if (ereignis->type() != QEvent::KeyPress || !objekt->isWidgetType()) {
        return false;
    }
    const auto* taste = static_cast<QKeyEvent*>(ereignis);
    if (taste->key() != Qt::Key_F1 ||
        (taste->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    const auto* steuerelement = static_cast<QWidget*>(objekt);
    return steuerelement->window() == this || steuerelement == mnuDatei ||
           steuerelement == mnuSchrift || steuerelement == mnuHilfe;
}

void frmHaupt::OeffneHilfe()
{
    // Through the program's folder, so that a file dialog that changed the current
    // directory does not lose the help file.
    const QString datei =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(m_HilfeDatei);
    m_Plattform.ZeigeHilfe(this, datei, m_HilfeKontext);
}

void frmHaupt::cmdCode_Click()
{
    if (m_Ausfuehrer.Laeuft()) {
        return;
    }
    Chiffrierbefehl(Richtung::Verschluesseln,
                    QStringLiteral("Sie müssen eine Datei laden, oder Text eingeben!"),
                    QStringLiteral("Sie müssen einen Schlüssel eingeben!"));
}

void frmHaupt::cmdDecode_Click()
{
    if (m_Ausfuehrer.Laeuft()) {
        return;
    }
    Chiffrierbefehl(Richtung::Entschluesseln, QStringLiteral("Sie müssen eine Datei laden!"),
                    QStringLiteral("Sie müssen ein Schlüsselwort eingeben!"));
}

// The two commands differ only in direction and in the wording of their two checks. An
// empty text is only a warning: the transform still runs over it.
void frmHaupt::Chiffrierbefehl(Richtung richtung, const QString& leerMeldung,
                               const QString& schluesselMeldung)
{
    Text1->setFocus();
    if (Text1->IstLeer()) {
        m_Plattform.ZeigeMeldung(this, leerMeldung, Stil::Ausrufezeichen, ProgrammName);
    }
    Text1->setFocus();
    if (optNorm->isChecked()) {
        WandleText(richtung, Verfahren::Einfach);
    } else if (!txtKey->text().isEmpty()) {
        WandleText(richtung, Verfahren::Sicher);
    } else {
        m_Plattform.ZeigeMeldung(this, schluesselMeldung, Stil::Ausrufezeichen, ProgrammName);
    }
}

void frmHaupt::WandleText(Richtung richtung, Verfahren verfahren)
{
    Sanduhr sanduhr(m_Plattform);
    Chiffre chiffre;
    chiffre.Einfach = verfahren == Verfahren::Einfach;
    if (!chiffre.Einfach) {
        chiffre.Schluesselwort = KodiereAnsi(txtKey->text());
        const std::string buchstabe = KodiereAnsi(txtLetter->text());
        chiffre.Buchstabe = buchstabe.empty() ? 'A' : buchstabe.front();
    }
    Text1->ErsetzeText(
        WandleDokument(Text1->DokumentBytes(), m_Dokument.Art().Zeichen, chiffre, richtung));
}

void frmHaupt::mnuSuchen_Click()
{
    if (m_Ausfuehrer.Laeuft()) {
        return;
    }
    Text1->setFocus();
    const std::string bytes = Text1->DokumentBytes();
    if (bytes.empty()) {
        m_Plattform.ZeigeMeldung(this, QStringLiteral("Sie müssen eine Datei laden!"),
                                 Stil::Ausrufezeichen, ProgrammName);
        return;
    }
    const analyse::Sprache sprachen[] = {analyse::Sprache::Deutsch, analyse::Sprache::Englisch};
    Schluesselfinder finder = [&] {
        Sanduhr sanduhr(m_Plattform);
        Schluesselfinder f(bytes, m_Dokument.Art().Zeichen, sprachen);
        if (f.HatVorschlag()) {
            // The word lists that choose the key word are read under the hourglass too.
            f.Wahl();
        }
        return f;
    }();
    if (!finder.HatVorschlag()) {
        m_Plattform.ZeigeMeldung(this, QString::fromStdString(finder.Grund()), Stil::Ausrufezeichen,
                                 ProgrammName);
        return;
    }
    const analyse::Schluesselwahl& wahl = finder.Wahl();
    const QString schluessel = QStringLiteral("Schlüsselwort: %1\nZusatzschlüssel: %2")
                                   .arg(QString::fromLatin1(wahl.Schluesselwort),
                                        QString(QChar::fromLatin1(wahl.Buchstabe)));
    const auto trageEin = [&] {
        txtKey->setText(QString::fromLatin1(wahl.Schluesselwort));
        vsbLetter->setValue(static_cast<unsigned char>(wahl.Buchstabe));
    };
    if (finder.Gefunden()) {
        // The fields are filled before the message, which then tells what they hold.
        trageEin();
        m_Plattform.ZeigeMeldung(
            this,
            QStringLiteral("Schlüssel gefunden.\n\n%1\nSprache des Textes: %2\n\n%3\n%4\n\n"
                           "Schlüsselwort und Zusatzschlüssel sind eingetragen. Mit Strg+E "
                           "(Entschlüsseln) wird der Text lesbar.")
                .arg(schluessel, QString::fromLatin1(Sprachname(finder.Fund().Textsprache)),
                     QString::fromStdString(finder.Gewissheit()),
                     QString::fromStdString(finder.Hinweis())),
            Stil::Information, ProgrammName);
        Text1->setFocus();
        return;
    }
    // A guess may be wrong: the fields keep what the user typed unless the user says so.
    const Antwort antwort = m_Plattform.ZeigeMeldung(
        this,
        QStringLiteral("Der Schlüssel ist nicht sicher.\n\nDer beste Vorschlag:\n%1\n%2\n\n"
                       "Wahrscheinlicher Grund: %3\n\nSoll der Vorschlag eingetragen werden?")
            .arg(schluessel, QString::fromStdString(finder.Gewissheit()),
                 QString::fromStdString(finder.Ursache())),
        Stil::JaNeinAusrufezeichenNein, ProgrammName);
    if (antwort == Antwort::Ja) {
        trageEin();
    }
    Text1->setFocus();
}

DateiDialogWunsch frmHaupt::DialogWunsch(const std::string& vorschlag) const
{
    return {QStringLiteral("Dateiauswahl"),
            {QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Cryptdateien (*.cry)"),
             QStringLiteral("OpenPGP-Dateien (*.gpg *.pgp *.asc)")},
            DialogStartpfad(Dateipfad(vorschlag))};
}

namespace {

Stil StilFuer(Meldungsart art)
{
    switch (art) {
    case Meldungsart::Ausrufezeichen:
        return Stil::Ausrufezeichen;
    case Meldungsart::Information:
        return Stil::Information;
    case Meldungsart::Stop:
        break;
    }
    return Stil::Stop;
}

// The document's words with the file named as the window names paths.
QString MitDatei(const std::string& text, const std::string& datei)
{
    const QString wortlaut = QString::fromStdString(text);
    return datei.empty() && !wortlaut.contains(QStringLiteral("%1"))
               ? wortlaut
               : wortlaut.arg(Dateipfad(datei));
}

} // namespace

Befehlsausgang frmHaupt::Befrage(const std::function<Befehlsausgang(const Antworten&)>& befehl,
                                 bool fokusZumText)
{
    Antworten antworten;
    for (;;) {
        Befehlsausgang ausgang = befehl(antworten);
        // The caption follows each step: Delete names its file while it asks.
        ZeigeDokument();
        if (ausgang.Ende != Befehlsausgang::Art::Frage) {
            Zeige(ausgang.Meldungen, fokusZumText);
            return ausgang;
        }
        const velmora::Frage& frage = *ausgang.Frage;
        const Antwort antwort = m_Plattform.ZeigeMeldung(
            this, MitDatei(frage.Text, frage.Datei),
            frage.NeinVorgabe ? Stil::JaNeinAusrufezeichenNein : Stil::JaNeinAusrufezeichen,
            QString::fromStdString(frage.Titel));
        antworten.Setze(frage.Art, antwort == Antwort::Ja);
    }
}

void frmHaupt::Zeige(const std::vector<Meldung>& meldungen, bool fokusZumText)
{
    for (const Meldung& meldung : meldungen) {
        if (fokusZumText) {
            Text1->setFocus();
        }
        m_Plattform.ZeigeMeldung(this, MitDatei(meldung.Text, meldung.Datei), StilFuer(meldung.Art),
                                 QString::fromStdString(meldung.Titel));
    }
}

std::optional<Geheimnis> frmHaupt::FragePassphrase(const Passphrasenfrage& frage)
{
    std::optional<Geheimnis> antwort;
    const auto fragen = [&] {
        antwort = m_Plattform.FragePassphrase(this, frage);
    };
    if (QThread::currentThread() == thread()) {
        fragen();
    } else {
        QMetaObject::invokeMethod(this, fragen, Qt::BlockingQueuedConnection);
    }
    return antwort;
}

void frmHaupt::mnuNeu_Click()
{
    if (m_Ausfuehrer.Laeuft()) {
        return;
    }
    m_Dokument.Neu();
    m_ErsatzGemeldet = false;
    Text1->LadeText({});
    ZeigeDokument();
}

void frmHaupt::OeffneDatei()
{
    if (m_Ausfuehrer.Laeuft()) {
        return;
    }
    const auto wahl =
        m_Plattform.ZeigeOeffnenDialog(this, DialogWunsch(m_Dokument.DialogDateiname()));
    if (!wahl || wahl->isEmpty()) {
        m_Dokument.OeffnenAbgebrochen();
        return;
    }
    LadeDatei(*wahl);
}

std::optional<DateiFehler> frmHaupt::LadeDatei(const QString& pfad)
{
    const Befehlsausgang ausgang = Befrage([&](const Antworten& antworten) {
        return m_Dokument.Oeffne(Systempfad(pfad), antworten, m_Ausfuehrer,
                                 [this](const Passphrasenfrage& f) { return FragePassphrase(f); });
    });
    if (ausgang.Ende != Befehlsausgang::Art::Fertig) {
        return ausgang.Lesefehler;
    }
    m_ErsatzGemeldet = false;
    Text1->LadeText(ausgang.Text);
    ZeigeDokument();
    return std::nullopt;
}

void frmHaupt::mnuSpeichern_Click()
{
    if (m_Ausfuehrer.Laeuft()) {
        return;
    }
    Text1->setFocus();
    const std::string text = Text1->DokumentBytes();
    const Befehlsausgang ausgang = Befrage([&](const Antworten& antworten) {
        return m_Dokument.Speichere(
            text, antworten, m_Ausfuehrer,
            [this](const Passphrasenfrage& f) { return FragePassphrase(f); });
    });
    if (ausgang.Ende == Befehlsausgang::Art::NameFehlt) {
        SpeichereUnter();
    }
}

void frmHaupt::mnuSpeichernunter_Click()
{
    if (m_Ausfuehrer.Laeuft()) {
        return;
    }
    Text1->setFocus();
    SpeichereUnter();
}

void frmHaupt::SpeichereUnter()
{
    const auto wahl =
        m_Plattform.ZeigeSpeichernDialog(this, DialogWunsch(m_Dokument.SpeichernVorschlag()));
    if (!wahl || wahl->isEmpty()) {
        return;
    }
    const std::string text = Text1->DokumentBytes();
    Befrage([&](const Antworten& antworten) {
        return m_Dokument.SpeichereUnter(
            Systempfad(*wahl), text, antworten, m_Ausfuehrer,
            [this](const Passphrasenfrage& f) { return FragePassphrase(f); });
    });
}

void frmHaupt::MeldeErsatz()
{
    m_Plattform.ZeigeMeldung(
        this,
        QStringLiteral("Dieser Text wird in Windows-1252 gespeichert. Zeichen, die es dort nicht "
                       "gibt, werden zu „?“."),
        Stil::Ausrufezeichen, ProgrammName);
}

// The limit counts the bytes the text is saved as: in a UTF-8 document a character beyond
// ASCII takes two to four of them, and a line break two only where it is CR LF.
void frmHaupt::MeldeZuLang()
{
    const Dokumentart& art = m_Dokument.Art();
    const QString grenze = QLocale(QLocale::German).toString(EditorFeld::GroessterText);
    QString text;
    if (art.Zeichen == Kodierung::Utf8) {
        text = QStringLiteral("Das passt nicht mehr in den Editor: Er fasst höchstens %1 Byte "
                              "UTF-8; ein Zeichen wie „ä“ zählt doppelt, manche bis vierfach")
                   .arg(grenze) +
               (art.Umbruch == Zeilenende::CrLf ? QStringLiteral(", ein Zeilenumbruch doppelt.")
                                                : QStringLiteral("."));
    } else if (art.Umbruch == Zeilenende::Lf) {
        text = QStringLiteral("Das passt nicht mehr in den Editor: Er fasst höchstens %1 Zeichen.")
                   .arg(grenze);
    } else {
        text = QStringLiteral("Das passt nicht mehr in den Editor: Er fasst höchstens %1 Zeichen, "
                              "ein Zeilenumbruch zählt doppelt.")
                   .arg(grenze);
    }
    m_Plattform.ZeigeMeldung(this, text, Stil::Ausrufezeichen, ProgrammName);
    m_ZuLangGemeldet = false;
}

void frmHaupt::cmdDelete_Click()
{
    if (m_Ausfuehrer.Laeuft()) {
        return;
    }
    const Befehlsausgang ausgang =
        Befrage([&](const Antworten& antworten) { return m_Dokument.Loesche(antworten); }, true);
    if (ausgang.Ende == Befehlsausgang::Art::Fertig) {
        Text1->LadeText({});
    }
    Text1->setFocus();
}

void frmHaupt::mnuDrucken_Click()
{
    if (m_Ausfuehrer.Laeuft()) {
        return;
    }
    const std::string text = Text1->DokumentBytes();
    if (text.empty()) {
        Text1->setFocus();
        m_Plattform.ZeigeMeldung(this, QStringLiteral("Es ist kein Text vorhanden!"), Stil::Stop,
                                 FehlerTitel);
        return;
    }
    try {
        QPrinter* drucker = nullptr;
        try {
            drucker = &m_Plattform.Drucker();
        } catch (const KeinDruckerFehler&) {
            // No printer, no paper: a PDF file instead, which the user names.
            const auto datei = m_Plattform.ZeigePdfDialog(this, PdfName(AktuellerPfad()));
            if (!datei || datei->isEmpty()) {
                Text1->setFocus();
                return;
            }
            drucker = &m_Plattform.PdfDrucker(*datei);
        }
        DruckeText(*drucker, DokumentAlsText(text, m_Dokument.Art()));
        // A print that went to a file says where; paper needs no word.
        const QString datei = m_Plattform.Druckdatei(*drucker);
        if (!datei.isEmpty()) {
            Text1->setFocus();
            m_Plattform.ZeigeMeldung(this,
                                     QStringLiteral("Der Text ist als PDF-Datei gespeichert: %1")
                                         .arg(QDir::toNativeSeparators(datei)),
                                     Stil::Information, ProgrammName);
        }
    } catch (const PlattformFehler& fehler) {
        // A printer that fails ends the command, not the program.
        Text1->setFocus();
        m_Plattform.ZeigeMeldung(this, fehler.Beschreibung(), Stil::Stop, FehlerTitel);
    }
    Text1->setFocus();
}

void frmHaupt::mnuEinrichtung_Click()
{
    try {
        m_Plattform.ZeigeDruckerDialog(this, m_Plattform.Drucker());
    } catch (const KeinDruckerFehler&) {
        // Without a printer the PDF file is what there is to set up: the next Print's dialog
        // opens in the folder chosen here.
        m_Plattform.ZeigePdfDialog(this, PdfName(AktuellerPfad()));
    } catch (const PlattformFehler& fehler) {
        m_Plattform.ZeigeMeldung(this, fehler.Beschreibung(), Stil::Stop, FehlerTitel);
    }
}

void frmHaupt::mnuAuswahl_Click()
{
    try {
        const std::optional<SchriftWahl> wahl =
            m_Plattform.ZeigeSchriftDialog(this, m_Schriftwahl.value_or(EditorSchrift()));
        if (!wahl) {
            return;
        }
        m_Schriftwahl = *wahl;
        UebernehmeSchrift(*wahl);
    } catch (const PlattformFehler& fehler) {
        m_Plattform.ZeigeMeldung(this, fehler.Beschreibung(), Stil::Stop, FehlerTitel);
    }
}

// The family that really draws the editor's text (the design's "MS Sans Serif" is only a
// name) at its design size: a dialog that opened on its own default instead would give
// that default back on OK and change the font unasked.
SchriftWahl frmHaupt::EditorSchrift() const
{
    const QFont schrift = ReSize1->Schrift(Text1);
    const QFontInfo gezeichnet(schrift);
    return {gezeichnet.family(), schrift.pointSizeF(), schrift.bold(), schrift.italic(),
            gezeichnet.styleName()};
}

// Name, size and italic, one after the other, so that a value the editor refuses leaves
// those before it in effect. The weight stays regular whatever was chosen.
void frmHaupt::UebernehmeSchrift(const SchriftWahl& wahl)
{
    QFont schrift = ReSize1->Schrift(Text1);
    if (wahl.Name.trimmed().isEmpty()) {
        throw BildeWertFehler();
    }
    schrift.setFamily(wahl.Name);
    ReSize1->SetzeSchrift(Text1, schrift);
    if (!(wahl.Groesse > 0)) {
        throw BildeWertFehler();
    }
    schrift.setPointSizeF(wahl.Groesse);
    ReSize1->SetzeSchrift(Text1, schrift);
    schrift.setItalic(wahl.Kursiv);
    ReSize1->SetzeSchrift(Text1, schrift);
}

void frmHaupt::mnuInhalt_Click()
{
    Text1->setFocus();
    // One F1 press, handled once this command has returned, exactly as a real one.
    QCoreApplication::postEvent(Text1, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    QCoreApplication::postEvent(Text1,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
}

void frmHaupt::mnuInfo_Click()
{
    Text1->setFocus();
    // Built afresh, so it centres itself again; the main window stays as it is.
    frmInfo info(this);
    m_Plattform.ZeigeModal(info);
    activateWindow();
}

} // namespace velmora
