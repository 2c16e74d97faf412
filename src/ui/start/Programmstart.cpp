#include "ui/start/Programmstart.h"

#include "core/dokument/DateiFehler.h"
#include "platform/Plattform.h"
#include "ui/about/frmInfo.h"
#include "ui/main/frmHaupt.h"

#include <utility>

namespace velmora {

Programmstart::Programmstart(Plattform& plattform, std::FILE* fehlerausgabe)
    : m_Plattform(plattform), m_Fehlerausgabe(fehlerausgabe)
{
}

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
        const QString datei = std::exchange(m_Datei, {});
        if (const auto fehler = m_Haupt->LadeDatei(datei)) {
            MeldeUnlesbar(datei, *fehler);
        }
    }
}

// Open in the window stays silent about a file it cannot read, as the dialog's Open does; a
// name passed from outside deserves a word on why the window is empty. A file too large has a
// message box of its own.
void Programmstart::MeldeUnlesbar(const QString& datei, const DateiFehler& fehler) const
{
    if (m_Fehlerausgabe == nullptr || fehler.Nummer() == Fehlernummer::Ueberlauf) {
        return;
    }
    const QString zeile = QStringLiteral("velmora: „%1“ kann nicht geöffnet werden: %2.\n")
                              .arg(datei, QString::fromStdString(fehler.Beschreibung()));
    std::fputs(zeile.toLocal8Bit().constData(), m_Fehlerausgabe);
    std::fflush(m_Fehlerausgabe);
}

} // namespace velmora
