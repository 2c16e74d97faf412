#pragma once

#include "core/dokument/Grenzen.h"
#include "core/text/Editortext.h"

#include <QPlainTextEdit>

#include <deque>
#include <string>
#include <string_view>

class QTextDocument;

namespace velmora {

// The editor area: holds only what the document's encoding can store (any character in a
// UTF-8 document, else what Windows-1252 has), and hands the text to the program as the
// document's bytes, with its own line breaks (CR LF or LF).
//
// Its undo history belongs to one document: loading a text starts a new one. A whole-text
// transform keeps the document before it whole, with its own typing history, and goes on in
// a new one; undo and redo cross between them. Those kept documents have a memory budget,
// past which the oldest go.
class EditorFeld : public QPlainTextEdit
{
    Q_OBJECT

public:
    // The most the editor holds, counted as the text is saved (a line break as CR LF, without
    // the CR LF the writer appends): the largest file it can open, so that a text is never
    // larger than one the editor could open, and one long line still lays out within a key
    // press.
    static constexpr auto GroessterText = static_cast<qsizetype>(GroessteDatei);
    // Estimated bytes of the documents kept for undoing transforms: 16 MiB, about 200 steps
    // back over a text at the limit, and a small share of what the program needs anyway.
    static constexpr qsizetype VerlaufsBudget = 16 * 1024 * 1024;
    // The family the editor falls back to for characters its own font lacks, above all the
    // stand-ins for a lone CR or LF.
    static const QString ErsatzSchrift;

    explicit EditorFeld(QWidget* eltern = nullptr);

    // The text as the document's bytes.
    std::string AnsiText() const;
    // The length of AnsiText(), without building it where the encoding allows.
    qsizetype AnsiLaenge() const;
    const Dokumentart& Art() const { return m_Art; }
    bool IstLeer() const;

    // A text that replaces the document (a file opened, a new text): the undo history starts
    // afresh and cannot reach the text before.
    // Its kind stays with the text until the next load; a new text is Windows-1252, CR LF.
    void LadeText(std::string_view bytes, const Dokumentart& art = {});
    // A whole-text transform, in the document's own kind: one step of the undo history.
    void ErsetzeText(std::string_view bytes);

    // The transform steps that undo can still go back over, and redo forward over.
    int SchritteZurueck() const { return static_cast<int>(m_Zurueck.size()); }
    int SchritteVor() const { return static_cast<int>(m_Vor.size()); }
    // The estimated bytes of the documents kept for those steps.
    qsizetype VerlaufsKosten() const;

public Q_SLOTS:
    // Hide QPlainTextEdit's own, which know only the shown document.
    void undo();
    void redo();

Q_SIGNALS:
    void RechteMaustaste(const QPoint& globalePosition);
    // An input was refused because the text would pass GroessterText.
    void ZuLang();

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void inputMethodEvent(QInputMethodEvent* ereignis) override;
    void insertFromMimeData(const QMimeData* quelle) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;

private:
    struct Stand
    {
        QTextDocument* Dokument;
        int Anker;
        int Position;
        int Bildlauf;
    };

    QTextDocument* NeuesDokument();
    QString Bereinige(QStringView eingabe) const;
    Stand Merke() const;
    void Zeige(const Stand& stand);
    void Verwirf(std::deque<Stand>& staende);
    void HalteBudget();
    bool Passt(QStringView neu);
    void NachAenderung(QTextDocument* dokument, int hinzu);
    void BereinigeNachtraeglich();

    Dokumentart m_Art;
    std::deque<Stand> m_Zurueck;
    std::deque<Stand> m_Vor;
    // Set while the program itself changes the text or walks the history: such a change is
    // no new edit that would end the way forward.
    bool m_Intern = false;
    // A check of the whole text is queued for the next turn of the event loop.
    bool m_PruefungAusstehend = false;
};

} // namespace velmora
