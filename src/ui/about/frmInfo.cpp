#include "ui/about/frmInfo.h"

#include "core/Version.h"
#include "ui/common/Fenster.h"
#include "ui/common/Fokusmarke.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <qdrawutil.h>

namespace velmora {

namespace {

const QColor Hellgrau(0xC0, 0xC0, 0xC0);

// The design's light grey comes with the classic colours that belong to it: black text,
// white light and grey shadow for the bevels, so that a dark desktop palette leaves the
// window as readable as a light one.
QPalette KlassischeFarben(QPalette farben)
{
    for (const auto gruppe : {QPalette::Active, QPalette::Inactive}) {
        farben.setColor(gruppe, QPalette::Window, Hellgrau);
        farben.setColor(gruppe, QPalette::WindowText, Qt::black);
        farben.setColor(gruppe, QPalette::Button, Hellgrau);
        farben.setColor(gruppe, QPalette::ButtonText, Qt::black);
        farben.setColor(gruppe, QPalette::Base, Qt::white);
        farben.setColor(gruppe, QPalette::Text, Qt::black);
        farben.setColor(gruppe, QPalette::Light, Qt::white);
        farben.setColor(gruppe, QPalette::Midlight, QColor(0xDF, 0xDF, 0xDF));
        farben.setColor(gruppe, QPalette::Mid, QColor(0xA0, 0xA0, 0xA0));
        farben.setColor(gruppe, QPalette::Dark, QColor(0x80, 0x80, 0x80));
        farben.setColor(gruppe, QPalette::Shadow, Qt::black);
    }
    farben.setColor(QPalette::Disabled, QPalette::Window, Hellgrau);
    farben.setColor(QPalette::Disabled, QPalette::Button, Hellgrau);
    for (const auto rolle : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        farben.setColor(QPalette::Disabled, rolle, QColor(0x80, 0x80, 0x80));
    }
    return farben;
}

void FaerbeHintergrund(QWidget* widget)
{
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

// Rendered for the screen's pixel density, so that the picture stays sharp on high-DPI
// screens.
void ZeigeBild(QLabel* feld, const QString& datei, QSize groesse)
{
    feld->setPixmap(QIcon(datei).pixmap(groesse, feld->devicePixelRatioF()));
    feld->setAlignment(Qt::AlignCenter);
}

// The label takes the size of its text. The design's texts filled their boxes; ours are
// shorter, so each label shrinks around the centre line of its box, where the text stood.
void PasseAnText(QLabel* label, const QRect& entwurf)
{
    const QSize text = label->sizeHint();
    label->setGeometry(entwurf.x() + (entwurf.width() - text.width()) / 2, entwurf.y(),
                       text.width(), text.height());
}

} // namespace

frmInfo::frmInfo(QWidget* eltern)
    // A tool window: no title bar, and desktops give it no task-bar entry of its own.
    : QDialog(eltern, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmInfo"));
    // No title bar shows it; without a title of its own the desktop would name the window
    // after the program, like the main window.
    setWindowTitle(QStringLiteral("Velmora - Info"));
    setAccessibleName(QStringLiteral("Info"));
    setFixedSize(Groesse);
    setPalette(KlassischeFarben(palette()));
    FaerbeHintergrund(this);
    // At start the main window follows the about window; its closing must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    BaueSteuerelemente();
    Lade();
}

void frmInfo::BaueSteuerelemente()
{
    SSPanel1 = new QLabel(QStringLiteral("Velmora"), this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFont(Schrift(QStringLiteral("Times New Roman"), 20.25, true));
    SSPanel1->setAlignment(Qt::AlignCenter);
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel1->setGeometry(Twips(915, 195, 2790, 675));

    const struct
    {
        int links;
        const char* bild;
        const char* name;
    } symbole[] = {{105, ":/icons/velmora.svg", "Programmsymbol"},
                   {3900, ":/icons/velmora2.svg", "Schlüssel"}};
    for (int i = 0; i < 2; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("SSPanel2(%1)").arg(i));
        panel->setAccessibleName(QString::fromUtf8(symbole[i].name));
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setGeometry(Twips(symbole[i].links, 195, 630, 675));
        SSPanel2[i] = panel;

        auto* bild = new QLabel(panel);
        bild->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
        bild->setAccessibleName(QString::fromUtf8(symbole[i].name));
        FaerbeHintergrund(bild);
        bild->setGeometry(Twips(45, 60, 525, 555));
        ZeigeBild(bild, QString::fromLatin1(symbole[i].bild), QSize(32, 32));
        Picture1[i] = bild;
    }

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Chiffrierscheibe"));
    Image1->setGeometry(Twips(1980, 1635, 750, 750));
    ZeigeBild(Image1, QStringLiteral(":/bild.svg"), QSize(50, 50));

    Label2 = new QLabel(QStringLiteral("Version ") + QLatin1StringView(ProgrammVersion), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(Schrift(QStringLiteral("Times New Roman"), 12, true));
    Label2->setAlignment(Qt::AlignCenter);
    PasseAnText(Label2, Twips(1110, 1110, 2415, 285));

    Label1 = new QLabel(QStringLiteral("© 2026 Velmora"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(Schrift(QStringLiteral("Times New Roman"), 12, true));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PasseAnText(Label1, Twips(855, 2685, 2880, 285));

    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setFont(Schrift(QStringLiteral("MS Sans Serif"), 10, true));
    cmdOk->setGeometry(Twips(1605, 3135, 1425, 405));
    cmdOk->setDefault(true);
    // Styles such as Adwaita-Dark paint a button's face in colours of their own and only the
    // text from the palette: black on dark grey. Fusion paints both from the classic pair.
    if (QStyle* klassisch = QStyleFactory::create(QStringLiteral("Fusion"))) {
        klassisch->setParent(cmdOk);
        cmdOk->setStyle(klassisch);
    }
    cmdOk->setFocus();
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    new Fokusmarke(*this);
}

void frmInfo::Lade()
{
    ZentriereFenster(*this);
}

// The dialog border of the design, drawn by the window itself: window managers draw no
// border without a title bar, and Wayland compositors none at all.
void frmInfo::paintEvent(QPaintEvent* ereignis)
{
    QDialog::paintEvent(ereignis);
    QPainter maler(this);
    qDrawWinPanel(&maler, rect(), palette(), false);
}

void frmInfo::keyPressEvent(QKeyEvent* ereignis)
{
    // Escape stands in for OK: rejecting would end the program at start.
    if (ereignis->matches(QKeySequence::Cancel)) {
        ereignis->accept();
        cmdOk->click();
        return;
    }
    QDialog::keyPressEvent(ereignis);
}

} // namespace velmora
