/*
 * Implements the transitions of Dokument. Each command outcome rewrites the current path, the
 * dialog name, the text file, the caption flag, the kind and the stored file state. The getters
 * derive Save's target, the Save As proposal and the caption from these fields. Save has a target
 * only while the text file equals the current path, so when FrageLoeschen points the current path
 * elsewhere, Save no longer has a target either.
 */
#include "core/text/Dokument.h"

#include "core/text/Dateiname.h"
#include "core/text/Titel.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

QString Dokument::Titel() const
{
    return m_TitelMitPfad ? BildeTitel(m_AktuellerPfad) : ProgrammTitel.toString();
}

std::optional<QString> Dokument::SpeicherZiel() const
{
    // For example, after opening a.txt, New sets the current path to Neu.txt and clears the text
    // file, so Save has no target.
    if (m_TextDatei.isEmpty() || m_TextDatei != m_AktuellerPfad) {
        return std::nullopt;
    }
    return m_TextDatei;
}

QString Dokument::SpeichernVorschlag() const
{
    if (const auto eigene = SpeicherZiel()) {
        return *eigene;
    }
    const QString neu = FilterDenDateinamen(NeuerPfad.toString());
    if (m_DialogDateiname.isEmpty()) {
        return neu;
    }
    // Only the folder of the last dialog name is used: with /home/u/a.txt the proposal is
    // /home/u/Neu.txt.
    return QFileInfo(m_DialogDateiname).dir().filePath(neu);
}

void Dokument::NeuerText()
{
    m_AktuellerPfad = NeuerPfad.toString();
    m_TextDatei.clear();
    m_TitelMitPfad = true;
    m_Art = {};
    m_Stand.reset();
}

void Dokument::DateiGelesen(const QString& pfad, const Dokumentart& art)
{
    GespeichertUnter(pfad);
    m_Art = art;
}

void Dokument::OeffnenAbgebrochen() {}

void Dokument::LesenFehlgeschlagen(const QString& pfad)
{
    m_DialogDateiname = pfad;
}

void Dokument::Gespeichert() {}

void Dokument::GespeichertUnter(const QString& pfad)
{
    m_DialogDateiname = pfad;
    m_AktuellerPfad = pfad;
    m_TextDatei = pfad;
    m_TitelMitPfad = true;
}

std::optional<QString> Dokument::FrageLoeschen()
{
    if (m_AktuellerPfad.isEmpty()) {
        return std::nullopt;
    }
    // The file last confirmed in the dialog, not the current path: after New it is still
    // the file opened before.
    m_AktuellerPfad = m_DialogDateiname;
    m_TitelMitPfad = true;
    return m_DialogDateiname;
}

void Dokument::LoeschenVerneint() {}

// The current path and the dialog keep the name of the deleted file.
void Dokument::DateiGeloescht()
{
    m_TextDatei.clear();
    m_TitelMitPfad = false;
    m_Art = {};
    m_Stand.reset();
}

void Dokument::LoeschenFehlgeschlagen() {}

} // namespace velmora
