#include "ui/main/EditorFeld.h"

#include "core/text/Ansi.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace velmora {

EditorFeld::EditorFeld(QWidget* eltern) : QPlainTextEdit(eltern)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The right button opens the program's File menu instead.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

std::string EditorFeld::AnsiText() const
{
    // toPlainText() would turn a no-break space into a blank; the raw text keeps it.
    return EditorZuAnsi(document()->toRawText());
}

bool EditorFeld::IstLeer() const
{
    return document()->isEmpty();
}

void EditorFeld::ErsetzeText(std::string_view ansi)
{
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(AnsiZuEditor(ansi));
    cursor.endEditBlock();
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
}

void EditorFeld::keyPressEvent(QKeyEvent* ereignis)
{
    const QString text = ereignis->text();
    const bool druckbar = !text.isEmpty() && !text.front().isNull() && text.front().isPrint();
    if (druckbar) {
        const QString bereinigt = BereinigeEingabe(text);
        if (bereinigt != text) {
            insertPlainText(bereinigt);
            ereignis->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(ereignis);
}

void EditorFeld::inputMethodEvent(QInputMethodEvent* ereignis)
{
    const QString bereinigt = BereinigeEingabe(ereignis->commitString());
    if (bereinigt != ereignis->commitString()) {
        QInputMethodEvent ersatz(ereignis->preeditString(), ereignis->attributes());
        ersatz.setCommitString(bereinigt, ereignis->replacementStart(),
                               ereignis->replacementLength());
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
    insertPlainText(BereinigeEingabe(quelle->text()));
}

void EditorFeld::mousePressEvent(QMouseEvent* ereignis)
{
    if (ereignis->button() == Qt::RightButton) {
        ereignis->accept();
        emit RechteMaustaste(ereignis->globalPosition().toPoint());
        return;
    }
    QPlainTextEdit::mousePressEvent(ereignis);
}

} // namespace velmora
