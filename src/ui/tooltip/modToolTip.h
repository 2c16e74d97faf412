#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>

#include <memory>

class QWidget;

namespace velmora {

class ZeigerQuelle;
class frmToolTip;

// Where the tooltip goes, in twips, held in single precision as the layout rule has it.
struct TipLage
{
    float Links = 0;
    float Oben = 0;
    float Breite = 0;
    float Hoehe = 0;
    bool operator==(const TipLage&) const = default;
};

// x, y: the pointer in screen pixels. The label's size and the screen's right and bottom
// edges in pixels.
TipLage BerechneTipLage(int x, int y, QSize label, QSize bildschirm);

// The nearest whole pixels.
QRect PixelRechteck(const TipLage& lage);

// Gives every tagged control of the window its tooltip text as accessible description, so
// that screen readers announce what the mouse user sees; not where it only repeats the name.
void BeschreibeSteuerelemente(QWidget& fenster);

// The hover tracker. Building it loads the tooltip window hidden, with its timer polling the
// pointer; destroying it unloads both, and no tick runs after that.
class modToolTip
{
public:
    explicit modToolTip(ZeigerQuelle& zeiger);
    ~modToolTip();
    modToolTip(const modToolTip&) = delete;
    modToolTip& operator=(const modToolTip&) = delete;

    void VerfolgeMaus();
    bool SucheSteuerelement(QWidget* hwnd);
    void ZeigeToolTip(QWidget* steuerelement, int x, int y);
    void VersteckeToolTip();

    frmToolTip& Fenster() { return *m_frmToolTip; }

    // A window handle is the widget itself, nullptr no window; handles are compared only,
    // never followed, so one that outlived its widget does no harm.
    QWidget* AktHwnd = nullptr;
    QWidget* LetztHwnd = nullptr;
    QPointer<QWidget> TipControl;

private:
    ZeigerQuelle& m_Zeiger;
    std::unique_ptr<frmToolTip> m_frmToolTip;
};

} // namespace velmora
