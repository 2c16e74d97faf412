#include "ui/main/EditorFeld.h"

#include "platform/Ansi.h"
#include "core/dokument/Dokument.h"
#include "platform/Schriftzuordnung.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace velmora {

namespace {

// Bytes a filtered input adds once saved in the document's kind.
qsizetype BytesVon(QStringView text, const Dokumentart& art)
{
    const qsizetype umbrueche = text.count(u'\n') + text.count(QChar::ParagraphSeparator);
    const qsizetype zusatz = art.Umbruch == Zeilenende::CrLf ? umbrueche : 0;
    if (art.Zeichen == Kodierung::Windows1252) {
        return text.size() + zusatz;
    }
    // The stand-ins stand for one byte each, not for their own three.
    const qsizetype ersatz = text.count(QChar(SichtbaresCR)) + text.count(QChar(SichtbaresLF));
    return text.toUtf8().size() - 2 * ersatz + zusatz - 2 * text.count(QChar::ParagraphSeparator);
}

// Word wrapping looks for each line's break from the start of its word: over a word of many
// lines that is quadratic (a line of 32,766 letters took 120 ms a key), and such a word
// cannot wrap at a word's end anyway. A document with one wraps anywhere.
constexpr qsizetype LangesWort = 2000;

QTextOption::WrapMode UmbruchFuer(const QTextDocument& dokument)
{
    qsizetype lauf = 0;
    for (const QChar c : dokument.toRawText()) {
        lauf = c.isSpace() ? 0 : lauf + 1;
        if (lauf > LangesWort) {
            return QTextOption::WrapAnywhere;
        }
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// Whether a key press would put its text into the editor, as Qt's text controls decide it:
// format characters always, other text unless Ctrl alone is held.
bool IstTexteingabe(const QKeyEvent& taste)
{
    const QString text = taste.text();
    if (text.isEmpty()) {
        return false;
    }
    const QChar erstes = text.front();
    if (erstes.category() == QChar::Other_Format) {
        return true;
    }
    if (erstes.category() == QChar::Other_Control && erstes != u'\t') {
        return false;
    }
    const auto tasten = taste.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return tasten != Qt::ControlModifier && tasten != (Qt::ControlModifier | Qt::ShiftModifier);
}

// Whether a Windows-1252 document turns a character of text into '?'.
bool VerliertZeichen(QStringView text)
{
    for (const QChar c : text) {
        const bool umbruch = c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator ||
                             c == QChar::LineSeparator;
        if (!umbruch && !HatAnsiForm(c)) {
            return true;
        }
    }
    return false;
}

bool IstZeilenumbruchTaste(const QKeyEvent& taste)
{
    return taste.key() == Qt::Key_Return || taste.key() == Qt::Key_Enter;
}

} // namespace

const QString EditorFeld::ErsatzSchrift = QStringLiteral("Symbola");

EditorFeld::EditorFeld(const Dokument& dokument, Verlauf& verlauf, QWidget* eltern)
    : QPlainTextEdit(eltern), m_Dokument(dokument), m_Verlauf(verlauf)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The right button opens the program's File menu instead.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Tab and Shift+Tab move on, as a text box does, so that the keyboard is never caught
    // here; Ctrl+Tab types a tab.
    setTabChangesFocus(true);
    // Qt's own first document belongs to its text control, which would delete it once another
    // is shown; every document here is the editor's own.
    Zeige({NeuesDokument(), 0, 0, 0});
    setFont(MitErsatzschrift(font(), ErsatzSchrift));
}

const Dokumentart& EditorFeld::Art() const
{
    return m_Dokument.Art();
}

std::string EditorFeld::DokumentBytes() const
{
    // toPlainText() would turn a no-break space into a blank; the raw text keeps it.
    return EditorZuDokument(document()->toRawText(), Art());
}

qsizetype EditorFeld::DokumentLaenge() const
{
    if (Art().Zeichen == Kodierung::Utf8) {
        return static_cast<qsizetype>(DokumentBytes().size());
    }
    // Every line break but the document's last is CR LF, one more byte than its character.
    const qsizetype umbrueche =
        Art().Umbruch == Zeilenende::CrLf ? document()->blockCount() - 1 : 0;
    return document()->characterCount() - 1 + umbrueche;
}

QString EditorFeld::Bereinige(QStringView eingabe)
{
    if (Art().Zeichen == Kodierung::Windows1252 &&
        std::any_of(eingabe.begin(), eingabe.end(), [](QChar c) { return c.unicode() > 0x7F; })) {
        Q_EMIT MehrAlsAscii();
    }
    QString bereinigt = BereinigeEingabe(eingabe, Art().Zeichen);
    if (Art().Zeichen == Kodierung::Windows1252 && VerliertZeichen(eingabe)) {
        Q_EMIT ZeichenErsetzt();
    }
    return bereinigt;
}

bool EditorFeld::IstLeer() const
{
    return document()->isEmpty();
}

QTextDocument* EditorFeld::NeuesDokument()
{
    auto* dokument = new QTextDocument(this);
    dokument->setDocumentLayout(new QPlainTextDocumentLayout(dokument));
    // Before the layout takes the change, so that it lays out once, in the right mode.
    connect(dokument, &QTextDocument::contentsChange, this, [this, dokument](int, int, int hinzu) {
        if (dokument == document()) {
            setWordWrapMode(UmbruchFuer(*dokument));
        }
        NachAenderung(dokument, hinzu);
    });
    return dokument;
}

Verlauf::Stand EditorFeld::Merke() const
{
    const QTextCursor cursor = textCursor();
    return {document(), cursor.anchor(), cursor.position(), verticalScrollBar()->value()};
}

void EditorFeld::Zeige(const Verlauf::Stand& stand)
{
    const QScopedValueRollback intern(m_Intern, true);
    stand.Dokument->setDefaultFont(font());
    // A mode change lays out the shown document anew: word wrapping must never reach a
    // document with a long word, neither the one going nor the one coming.
    const QTextOption::WrapMode umbruch = UmbruchFuer(*stand.Dokument);
    if (umbruch == QTextOption::WrapAnywhere) {
        setWordWrapMode(umbruch);
        setDocument(stand.Dokument);
    } else {
        setDocument(stand.Dokument);
        setWordWrapMode(umbruch);
    }
    QTextCursor cursor(stand.Dokument);
    cursor.setPosition(std::min(stand.Anker, stand.Dokument->characterCount() - 1));
    cursor.setPosition(std::min(stand.Position, stand.Dokument->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    verticalScrollBar()->setValue(stand.Bildlauf);
}

void EditorFeld::LadeText(std::string_view bytes)
{
    m_Verlauf.Leere();
    const QScopedValueRollback intern(m_Intern, true);
    setPlainText(DokumentZuEditor(bytes, Art()));
}

void EditorFeld::ErsetzeText(std::string_view bytes)
{
    const QString text = DokumentZuEditor(bytes, Art());
    if (text.isEmpty() && IstLeer()) {
        return;
    }
    // Shown first, so that the budget never takes the document on screen.
    const Verlauf::Stand vorher = Merke();
    Zeige({NeuesDokument(), 0, 0, 0});
    m_Verlauf.Transformiert(vorher);
    const QScopedValueRollback intern(m_Intern, true);
    setPlainText(text);
}

void EditorFeld::undo()
{
    if (document()->isUndoAvailable()) {
        const QScopedValueRollback intern(m_Intern, true);
        QPlainTextEdit::undo();
        return;
    }
    if (const auto zurueck = m_Verlauf.Zurueck(Merke())) {
        Zeige(*zurueck);
    }
}

void EditorFeld::redo()
{
    if (document()->isRedoAvailable()) {
        const QScopedValueRollback intern(m_Intern, true);
        QPlainTextEdit::redo();
        return;
    }
    if (const auto vor = m_Verlauf.Vor(Merke())) {
        Zeige(*vor);
    }
}

void EditorFeld::NachAenderung(QTextDocument* dokument, int hinzu)
{
    if (dokument != document()) {
        return;
    }
    if (m_Intern) {
        return;
    }
    m_Verlauf.Bearbeitet();
    if (hinzu > 0 && !std::exchange(m_PruefungAusstehend, true)) {
        QMetaObject::invokeMethod(this, &EditorFeld::BereinigeNachtraeglich, Qt::QueuedConnection);
    }
}

// The filter below catches typing, input methods, pasting and dropping as they come. Text
// that reaches the document another way (a screen reader's insert, for one) is made to match
// the saved bytes here. Qt's history cannot take the mending into the insert's own step, so
// undo takes them back one at a time; undo and redo are not mended again, or the first undo
// would only be mended anew.
void EditorFeld::BereinigeNachtraeglich()
{
    m_PruefungAusstehend = false;
    if (Art().Zeichen == Kodierung::Utf8) {
        return;
    }
    const QString roh = document()->toRawText();
    QTextCursor cursor(document());
    const QScopedValueRollback intern(m_Intern, true);
    bool geaendert = false;
    // From the end, so that a replacement leaves the positions before it as they were.
    for (qsizetype i = roh.size() - 1; i >= 0; --i) {
        const QChar c = roh[i];
        if (c == QChar::ParagraphSeparator || c == QChar(SichtbaresCR) ||
            c == QChar(SichtbaresLF) || HatAnsiForm(c)) {
            continue;
        }
        qsizetype anfang = i;
        if (c.isLowSurrogate() && i > 0 && roh[i - 1].isHighSurrogate()) {
            --anfang;
        }
        if (!std::exchange(geaendert, true)) {
            cursor.joinPreviousEditBlock();
        }
        cursor.setPosition(static_cast<int>(anfang));
        cursor.setPosition(static_cast<int>(i + 1), QTextCursor::KeepAnchor);
        cursor.insertText(Bereinige(QStringView(roh).sliced(anfang, i + 1 - anfang)));
        i = anfang;
    }
    if (geaendert) {
        cursor.endEditBlock();
    }
}

// Whether the text still fits once the filtered input replaces the selection; says so if not.
bool EditorFeld::Passt(QStringView neu)
{
    const QTextCursor cursor = textCursor();
    const qsizetype weg = cursor.hasSelection() ? BytesVon(cursor.selectedText(), Art()) : 0;
    if (DokumentLaenge() - weg + BytesVon(neu, Art()) <= GroessterText) {
        return true;
    }
    Q_EMIT ZuLang();
    return false;
}

void EditorFeld::keyPressEvent(QKeyEvent* ereignis)
{
    if (ereignis->matches(QKeySequence::Undo)) {
        undo();
        ereignis->accept();
        return;
    }
    if (ereignis->matches(QKeySequence::Redo)) {
        redo();
        ereignis->accept();
        return;
    }
    if (!isReadOnly() && ereignis->key() == Qt::Key_Tab &&
        ereignis->modifiers() == Qt::ControlModifier) {
        if (Passt(u"\t")) {
            insertPlainText(QStringLiteral("\t"));
            ensureCursorVisible();
        }
        ereignis->accept();
        return;
    }
    if (!isReadOnly() && IstZeilenumbruchTaste(*ereignis)) {
        if (!Passt(u"\n")) {
            ereignis->accept();
            return;
        }
        // Shift+Return would put a line separator inside the line: shown as a break, saved
        // as CR LF, and not counted as one. Every Return makes one line break.
        if (ereignis->modifiers() & Qt::ShiftModifier) {
            insertPlainText(QStringLiteral("\n"));
            ensureCursorVisible();
            ereignis->accept();
            return;
        }
    } else if (!isReadOnly() && IstTexteingabe(*ereignis)) {
        // Format and private-use characters and those outside the basic plane pass Qt's
        // own test for text; what Windows-1252 cannot store becomes '?' here as well.
        const QString text = ereignis->text();
        const QString bereinigt = Bereinige(text);
        if (!Passt(bereinigt)) {
            ereignis->accept();
            return;
        }
        if (bereinigt != text) {
            insertPlainText(bereinigt);
            ensureCursorVisible();
            ereignis->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(ereignis);
}

void EditorFeld::inputMethodEvent(QInputMethodEvent* ereignis)
{
    const QString bereinigt = Bereinige(ereignis->commitString());
    const bool passt = bereinigt.isEmpty() || Passt(bereinigt);
    if (bereinigt != ereignis->commitString() || !passt) {
        QInputMethodEvent ersatz(ereignis->preeditString(), ereignis->attributes());
        if (passt) {
            ersatz.setCommitString(bereinigt, ereignis->replacementStart(),
                                   ereignis->replacementLength());
        }
        QPlainTextEdit::inputMethodEvent(&ersatz);
        return;
    }
    QPlainTextEdit::inputMethodEvent(ereignis);
}

void EditorFeld::insertFromMimeData(const QMimeData* quelle)
{
    if (quelle == nullptr || !quelle->hasText()) {
        return;
    }
    const QString bereinigt = Bereinige(quelle->text());
    if (Passt(bereinigt)) {
        insertPlainText(bereinigt);
    }
}

void EditorFeld::mousePressEvent(QMouseEvent* ereignis)
{
    if (ereignis->button() == Qt::RightButton) {
        ereignis->accept();
        Q_EMIT RechteMaustaste(ereignis->globalPosition().toPoint());
        return;
    }
    QPlainTextEdit::mousePressEvent(ereignis);
}

void EditorFeld::changeEvent(QEvent* ereignis)
{
    // Whatever font is chosen, characters it lacks come from the fallback, not as boxes.
    if (ereignis->type() == QEvent::FontChange && !font().families().contains(ErsatzSchrift)) {
        setFont(MitErsatzschrift(font(), ErsatzSchrift));
        return;
    }
    QPlainTextEdit::changeEvent(ereignis);
}

} // namespace velmora
