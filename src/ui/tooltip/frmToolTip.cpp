#include "ui/tooltip/frmToolTip.h"
#include "ui/common/Zugang.h"

#include "ui/common/Fenster.h"
#include "ui/tooltip/modToolTip.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QTimer>

namespace velmora {

namespace {

// Announced as a tool tip that reads its text, not as an unnamed filler.
class ZugangToolTip : public QAccessibleWidget
{
public:
    explicit ZugangToolTip(frmToolTip* fenster) : QAccessibleWidget(fenster, QAccessible::ToolTip)
    {
    }

    QString text(QAccessible::Text art) const override
    {
        if (art == QAccessible::Name) {
            return static_cast<frmToolTip*>(widget())->lblToolTip->text().trimmed();
        }
        return QAccessibleWidget::text(art);
    }
};

} // namespace

frmToolTip::frmToolTip(modToolTip& modul) : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    MeldeZugangAn<frmToolTip, ZugangToolTip>();
    setObjectName(QStringLiteral("frmToolTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setGeometry(Pixel(1935), Pixel(1890), Pixel(1800), Pixel(255));

    lblToolTip = new QLabel(QStringLiteral("ToolTip"), this);
    lblToolTip->setObjectName(QStringLiteral("lblToolTip"));
    // The pointer passes through the label, so that over the tooltip it finds the tooltip
    // window, which is no control, and the tooltip hides.
    lblToolTip->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblToolTip->setTextFormat(Qt::PlainText);
    lblToolTip->setAutoFillBackground(true);
    QPalette farben = lblToolTip->palette();
    // The fixed light yellow with a fixed dark text, readable in a dark palette too; every
    // tooltip sets both anew.
    farben.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x80));
    farben.setColor(QPalette::WindowText, Qt::black);
    lblToolTip->setPalette(farben);
    lblToolTip->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblToolTip->setLineWidth(1);
    // The text sits right inside the border; the caption brings its own blanks.
    lblToolTip->setMargin(0);
    lblToolTip->setIndent(0);
    lblToolTip->setFont(Schrift(QStringLiteral("MS Sans Serif"), 8.25, false));
    lblToolTip->move(0, 0);
    lblToolTip->adjustSize();

    tmrToolTip = new QTimer(this);
    tmrToolTip->setObjectName(QStringLiteral("tmrToolTip"));
    tmrToolTip->setInterval(1000);
    connect(tmrToolTip, &QTimer::timeout, this, [&modul] { modul.VerfolgeMaus(); });
    tmrToolTip->start();
}

} // namespace velmora
