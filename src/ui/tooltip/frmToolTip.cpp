#include "ui/tooltip/frmToolTip.h"

#include "ui/common/Fenster.h"
#include "ui/tooltip/modToolTip.h"

#include <QLabel>
#include <QTimer>

namespace velmora {

frmToolTip::frmToolTip(modToolTip& modul) : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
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
    farben.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x80));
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
