/*
 * Samples the pointer through ZeigerQuelle, finds the control under it and shows a borderless
 * label window near the pointer when that control's Tag holds the tooltip mark; otherwise the
 * window is hidden. Font, colours and text all come from the tag through ZerlegeTag, with colours
 * decoded by Farbe and the position worked out in float twips by BerechneTipLage, then rounded to
 * pixels by PixelRechteck. AktHwnd and LetztHwnd carry the last window between calls of
 * VerfolgeMaus, and TipControl the control found. The timer interval switches between a slow idle
 * rate and a fast rate while a tooltip is up. BeschreibeSteuerelemente reuses the same tags to
 * fill accessible descriptions.
 */
#include "ui/tooltip/modToolTip.h"

#include "ui/tooltip/ZerlegeTag.h"
#include "platform/Plattform.h"
#include "platform/Schriftzuordnung.h"
#include "ui/common/Fenster.h"
#include "ui/tooltip/frmToolTip.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cmath>
#include <cstdint>

namespace velmora {

namespace {

// A control shows a tooltip only when its Tag contains this mark anywhere; ZerlegeTag then reads
// font, colours and text from that same tag.
const QString TipMarke = QStringLiteral("TT:[");
// Timer interval in milliseconds while no tooltip is up: the pointer is sampled once a second
// until a tagged control is hit.
constexpr int IntervallRuhend = 1000;
// While a tooltip is up the pointer is sampled every 5 ms, so leaving the control hides it almost
// at once; VersteckeToolTip restores the slow rate.
constexpr int IntervallZeigend = 5;

// 0x00BBGGRR; a value with the top bit set names a system colour by its index, and the
// few that a tooltip may sensibly ask for come from the palette.
QColor Farbe(std::uint32_t wert, QPalette::ColorRole sonst)
{
    // For example 0x80000018 takes the palette's ToolTipBase (index 24), while 0x000000FF is plain
    // red, since red sits in the low byte.
    if ((wert & 0x80000000U) != 0) {
        const QPalette system = QApplication::palette();
        switch (wert & 0xFFU) {
        case 5: // window background
            return system.color(QPalette::Base);
        case 8: // window text
            return system.color(QPalette::Text);
        case 23: // tooltip text
            return system.color(QPalette::ToolTipText);
        case 24: // tooltip background
            return system.color(QPalette::ToolTipBase);
        // Any other system index falls back to the role the caller passes: Window for the
        // background, WindowText for the text.
        default:
            return system.color(sonst);
        }
    }
    // Only the low 24 bits reach the colour, and QColor's alpha stays opaque.
    return QColor(static_cast<int>(wert & 0xFFU), static_cast<int>((wert >> 8) & 0xFFU),
                  static_cast<int>((wert >> 16) & 0xFFU));
}

void WendeSchriftAn(QLabel& label, TipFont wahl)
{
    // Starts from the label's current font, so each case changes only the attributes it names and
    // keeps the rest from before.
    QFont schrift = label.font();
    switch (wahl) {
    case TipFont::Bold:
        schrift.setBold(true);
        schrift.setItalic(false);
        break;
    case TipFont::Italic:
        schrift.setBold(false);
        schrift.setItalic(true);
        break;
    case TipFont::BoldItalic:
        schrift.setBold(true);
        schrift.setItalic(true);
        break;
    case TipFont::TimesNewRoman10:
        // The family name goes through Schriftfamilie before use, and the size is set in points,
        // not pixels.
        schrift.setFamily(Schriftfamilie(QStringLiteral("Times New Roman")));
        schrift.setPointSizeF(10);
        break;
    case TipFont::Plain:
        schrift.setBold(false);
        schrift.setItalic(false);
        break;
    }
    label.setFont(schrift);
}

int GanzePixel(float twips)
{
    // std::lround rounds halves away from zero, so 1.5 pixels becomes 2 and -1.5 becomes -2.
    return static_cast<int>(std::lround(twips / static_cast<float>(TwipsProPixel)));
}

} // namespace

// Works in float twips throughout, so that the result can be compared as TipLage values, and
// converts to pixels only through PixelRechteck.
TipLage BerechneTipLage(int x, int y, QSize label, QSize bildschirm)
{
    constexpr auto twipsX = static_cast<float>(TwipsProPixel);
    constexpr auto twipsY = static_cast<float>(TwipsProPixel);
    TipLage lage;
    // Widening to int64 before adding keeps x + 6 and y + 18 from overflowing int near its limit;
    // the tooltip starts 6 pixels right of and 18 pixels below the pointer.
    lage.Links = static_cast<float>(std::int64_t{x} + 6) * twipsX;
    lage.Oben = static_cast<float>(std::int64_t{y} + 18) * twipsY;
    // A label w pixels wide gives (w + 1) pixels' worth of twips less 20 twips; the height follows
    // the same rule.
    lage.Breite = static_cast<float>(label.width()) * twipsX + twipsX - 20;
    lage.Hoehe = static_cast<float>(label.height()) * twipsY + twipsY - 20;
    const float schirmBreite = static_cast<float>(bildschirm.width()) * twipsX;
    const float schirmHoehe = static_cast<float>(bildschirm.height()) * twipsY;
    // Only the right and bottom edges push the tooltip back.
    if (lage.Links + lage.Breite > schirmBreite) {
        // A tooltip wider than the screen ends up with a negative left edge, because the left and
        // top edges are never clamped.
        lage.Links = schirmBreite - lage.Breite;
    }
    if (lage.Oben + lage.Hoehe > schirmHoehe) {
        lage.Oben = schirmHoehe - lage.Hoehe;
    }
    return lage;
}

QRect PixelRechteck(const TipLage& lage)
{
    return {GanzePixel(lage.Links), GanzePixel(lage.Oben), GanzePixel(lage.Breite),
            GanzePixel(lage.Hoehe)};
}

void BeschreibeSteuerelemente(QWidget& fenster)
{
    // Walks every descendant widget, not only the direct children; a control whose tag ZerlegeTag
    // rejects, or whose text is empty, keeps its description.
    const auto steuerelemente = fenster.findChildren<QWidget*>();
    for (QWidget* steuerelement : steuerelemente) {
        const QVariant tag = steuerelement->property("Tag");
        if (!tag.isValid()) {
            continue;
        }
        const auto info = ZerlegeTag(tag.toString());
        // A description that only repeats the name would be read twice.
        const QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(steuerelement);
        // With no accessible interface the name counts as empty, so any non-empty text is set.
        const QString name = zugang != nullptr ? zugang->text(QAccessible::Name) : QString();
        if (info && !info->Text.isEmpty() &&
            info->Text.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) != 0) {
            steuerelement->setAccessibleDescription(info->Text);
        }
    }
}

// m_Zeiger is declared before m_frmToolTip, so the pointer source is bound before the window that
// receives *this is built.
modToolTip::modToolTip(ZeigerQuelle& zeiger)
    : m_Zeiger(zeiger), m_frmToolTip(std::make_unique<frmToolTip>(*this))
{
}

// Defined here and not in the header because unique_ptr needs frmToolTip to be a complete type
// where it deletes it.
modToolTip::~modToolTip() = default;

// Runs every tick; while the pointer stays over one window it costs two platform calls
// and one comparison.
void modToolTip::VerfolgeMaus()
{
    const QPoint zeiger = m_Zeiger.HoleZeigerposition();
    AktHwnd = m_Zeiger.FindeFensterAmPunkt(zeiger);
    // Only a change of window is acted on: moving within one control neither moves nor re-shows
    // the tooltip.
    if (AktHwnd == LetztHwnd) {
        return;
    }
    LetztHwnd = AktHwnd;
    QString tag;
    if (SucheSteuerelement(AktHwnd)) {
        // TipControl is set only when the search succeeds, so the tag is read from the control
        // just found.
        tag = TipControl->property("Tag").toString();
    }
    // When no control matched, the tag stays empty, fails this test and the tooltip is hidden.
    if (tag.contains(TipMarke)) {
        ZeigeToolTip(TipControl, zeiger.x(), zeiger.y());
    } else {
        VersteckeToolTip();
    }
}

// Handles are unique, so the order in which the windows are walked does not change the
// result. Windows are never compared, only their controls.
bool modToolTip::SucheSteuerelement(QWidget* hwnd)
{
    // Searches the descendants of every top-level window; a handle that is itself a window never
    // matches, so pointing at a form's bare background hides the tooltip.
    const QWidgetList fenster = QApplication::topLevelWidgets();
    for (const QWidget* form : fenster) {
        const auto steuerelemente = form->findChildren<QWidget*>();
        for (QWidget* steuerelement : steuerelemente) {
            if (steuerelement == hwnd && !steuerelement->isWindow()) {
                TipControl = steuerelement;
                return true;
            }
        }
    }
    return false;
}

void modToolTip::ZeigeToolTip(QWidget* steuerelement, int x, int y)
{
    // TipControl is a QPointer, so a control destroyed since it was found arrives here as nullptr.
    if (steuerelement == nullptr) {
        return;
    }
    const auto info = ZerlegeTag(steuerelement->property("Tag").toString());
    if (!info) {
        return;
    }
    frmToolTip& fenster = *m_frmToolTip;
    QLabel& label = *fenster.lblToolTip;

    WendeSchriftAn(label, info->FontStyle);

    const QColor hintergrund = Farbe(info->BackColor, QPalette::Window);
    QPalette fensterFarben = fenster.palette();
    fensterFarben.setColor(QPalette::Window, hintergrund);
    fenster.setPalette(fensterFarben);
    QPalette labelFarben = label.palette();
    labelFarben.setColor(QPalette::Window, hintergrund);
    labelFarben.setColor(QPalette::WindowText, Farbe(info->ForeColor, QPalette::WindowText));
    label.setPalette(labelFarben);

    // The window is hidden before the new text is measured; with an empty text it stays hidden and
    // the timer keeps its current interval.
    fenster.hide();
    label.setWordWrap(false);
    // Two spaces on each side pad the text; adjustSize then fits the label to one unwrapped line,
    // and BerechneTipLage reads that size.
    label.setText(QStringLiteral("  ") + info->Text + QStringLiteral("  "));
    label.adjustSize();
    if (info->Text.isEmpty()) {
        return;
    }

    const TipLage lage =
        BerechneTipLage(x, y, label.size(), m_Zeiger.HoleBildschirmGroesse(QPoint(x, y)));
    fenster.setGeometry(PixelRechteck(lage));
    // Raising before showing puts the tooltip above the other windows as it appears.
    fenster.raise();
    fenster.show();
    fenster.tmrToolTip->setInterval(IntervallZeigend);
}

void modToolTip::VersteckeToolTip()
{
    m_frmToolTip->hide();
    m_frmToolTip->tmrToolTip->setInterval(IntervallRuhend);
}

} // namespace velmora
