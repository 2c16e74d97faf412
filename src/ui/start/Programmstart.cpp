#include "ui/start/Programmstart.h"

#include "platform/Plattform.h"
#include "ui/about/frmInfo.h"
#include "ui/main/frmHaupt.h"

#include <utility>

namespace velmora {

Programmstart::Programmstart(Plattform& plattform) : m_Plattform(plattform) {}

Programmstart::~Programmstart()
{
    delete m_Info.data();
}

frmInfo* Programmstart::Info() const
{
    return m_Info;
}

void Programmstart::Starte()
{
    auto* info = new frmInfo;
    // Unloaded with its closing; it is gone before the main window loads.
    info->setAttribute(Qt::WA_DeleteOnClose);
    connect(info, &QDialog::accepted, this, &Programmstart::ZeigeHauptfenster);
    // Closed some other way, by the desktop, the program is left without a window.
    connect(info, &QDialog::rejected, this, [this] { m_Plattform.BeendeProgramm(); });
    m_Info = info;
    info->show();
}

void Programmstart::ZeigeHauptfenster()
{
    if (!m_Haupt) {
        m_Haupt = std::make_unique<frmHaupt>(m_Plattform);
    }
    m_Haupt->show();
    m_Haupt->activateWindow();
    if (!m_Datei.isEmpty()) {
        m_Haupt->LadeDatei(std::exchange(m_Datei, {}));
    }
}

} // namespace velmora
