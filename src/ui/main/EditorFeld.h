#pragma once

#include "core/dokument/Grenzen.h"
#include "platform/Editortext.h"
#include "ui/main/Verlauf.h"

#include <QPlainTextEdit>

#include <string>
#include <string_view>

class QTextDocument;

namespace velmora {

class Dokument;

// The editor area: draws and edits the text of the document it is given, holds only what the
// document's encoding can store (any character in a UTF-8 document, else what Windows-1252
// has), and hands the text to the program as the document's bytes, with its own line breaks
// (CR LF or LF). Undo and redo across whole-text transforms go through the history it is given.
class EditorFeld : public QPlainTextEdit
{
    Q_OBJECT

public:
    // The most the editor holds, counted as the text is saved (a line break as CR LF, without
    // the CR LF the writer appends): the largest file it can open, so that a text is never
    // larger than one the editor could open, and one long line still lays out within a key
    // press.
    static constexpr auto GroessterText = static_cast<qsizetype>(GroessteDatei);
    // The family the editor falls back to for characters its own font lacks, above all the
    // stand-ins for a lone CR or LF.
    static const QString ErsatzSchrift;

    EditorFeld(const Dokument& dokument, Verlauf& verlauf, QWidget* eltern = nullptr);

    // The text as the document's bytes, in the document's kind.
    std::string DokumentBytes() const;
    // The length of DokumentBytes(), without building it where the encoding allows.
    qsizetype DokumentLaenge() const;
    bool IstLeer() const;

    // A text that replaces the document (a file opened, a new text), in the document's kind:
    // the undo history starts afresh and cannot reach the text before.
    void LadeText(std::string_view bytes);
    // A whole-text transform, in the document's own kind: one step of the undo history.
    void ErsetzeText(std::string_view bytes);

public Q_SLOTS:
    // Hide QPlainTextEdit's own, which know only the shown document.
    void undo();
    void redo();

Q_SIGNALS:
    void RechteMaustaste(const QPoint& globalePosition);
    // An input was refused because the text would pass GroessterText.
    void ZuLang();
    // A character beyond ASCII comes into a Windows-1252 document: the document may move to
    // another kind before the input is filtered.
    void MehrAlsAscii();
    // A character the document's encoding cannot store became '?'.
    void ZeichenErsetzt();

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void inputMethodEvent(QInputMethodEvent* ereignis) override;
    void insertFromMimeData(const QMimeData* quelle) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;

private:
    QTextDocument* NeuesDokument();
    QString Bereinige(QStringView eingabe);
    Verlauf::Stand Merke() const;
    void Zeige(const Verlauf::Stand& stand);
    bool Passt(QStringView neu);
    void NachAenderung(QTextDocument* dokument, int hinzu);
    void BereinigeNachtraeglich();
    const Dokumentart& Art() const;

    const Dokument& m_Dokument;
    Verlauf& m_Verlauf;
    // Set while the program itself changes the text or walks the history: such a change is
    // no new edit that would end the way forward.
    bool m_Intern = false;
    // A check of the whole text is queued for the next turn of the event loop.
    bool m_PruefungAusstehend = false;
};

} // namespace velmora
