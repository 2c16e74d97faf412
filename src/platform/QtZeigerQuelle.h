#pragma once

#include "platform/Plattform.h"
#include "platform/ZeigerSpur.h"

namespace velmora {

// The pointer and the screen as Qt reports them.
class QtZeigerQuelle : public ZeigerQuelle
{
public:
    // nurInnen: the window system reports the pointer only over our own windows (Wayland),
    // so that elsewhere Qt's last known position is stale.
    explicit QtZeigerQuelle(bool nurInnen = ZeigerNurInnen());

    QPoint HoleZeigerposition() override;
    QWidget* FindeFensterAmPunkt(QPoint punkt) override;
    QSize HoleBildschirmGroesse(QPoint punkt) override;

    static bool ZeigerNurInnen();

private:
    bool m_NurInnen;
    ZeigerSpur m_ZeigerSpur;
};

} // namespace velmora
