#pragma once

#include "core/dokument/Dateistand.h"
#include "core/dokument/Dokumentart.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace velmora {

// What the main window knows about the file behind its text: the current path, the file
// name last confirmed in a file dialog, the file the text was read from or last written to,
// and the document's kind (encoding, line ends), which says how the text is written. Each document
// command ends in one of the transitions below; the caption follows from the state, so the window
// shows it from here and keeps no copy of its own.
class Dokument
{
public:
    // The path of a new text; it names no file on this system, and nothing is written to it.
    static constexpr QStringView NeuerPfad = u"Neu.txt";

    const QString& AktuellerPfad() const { return m_AktuellerPfad; }
    const QString& DialogDateiname() const { return m_DialogDateiname; }
    // Empty for a text that belongs to no file.
    const QString& TextDatei() const { return m_TextDatei; }
    QString Titel() const;
    const Dokumentart& Art() const { return m_Art; }
    // The text moves to another kind: a pure-ASCII file into which a character beyond ASCII
    // came is stored in UTF-8 from then on.
    void SetzeArt(const Dokumentart& art) { m_Art = art; }

    // Where Save writes without asking: the text's own file while it is the current path.
    // None for a new text, or one whose file Delete took away or swapped for another name.
    std::optional<QString> SpeicherZiel() const;
    // What the Save As dialog proposes: the text's own file, or "Neu.txt" in the folder of
    // the dialog file name once there is one.
    QString SpeichernVorschlag() const;

    // The text's own file as it was when last read or written; none for a new text.
    const std::optional<Dateistand>& Stand() const { return m_Stand; }
    void MerkeStand(std::optional<Dateistand> stand) { m_Stand = stand; }

    // New: an empty text under the path of a new text, Windows-1252 with CR LF.
    void NeuerText();

    // Open: the file's bytes were read as a document of that kind.
    void DateiGelesen(const QString& pfad, const Dokumentart& art = {});
    void OeffnenAbgebrochen();
    // The dialog confirmed the file, but it could not be read.
    void LesenFehlgeschlagen(const QString& pfad);

    // Save wrote the text to SpeicherZiel().
    void Gespeichert();
    // Save As wrote the text to a file the user chose.
    void GespeichertUnter(const QString& pfad);

    // Delete, before asking: takes the dialog file name as the current path and returns it,
    // the file the question names. None while the current path is empty: Delete stops there
    // and nothing changes.
    std::optional<QString> FrageLoeschen();
    void LoeschenVerneint();
    void DateiGeloescht();
    void LoeschenFehlgeschlagen();

private:
    QString m_AktuellerPfad;
    QString m_DialogDateiname;
    QString m_TextDatei;
    // The caption names the current path; at start and after a deletion it is the bare title.
    bool m_TitelMitPfad = false;
    Dokumentart m_Art;
    std::optional<Dateistand> m_Stand;
};

} // namespace velmora
