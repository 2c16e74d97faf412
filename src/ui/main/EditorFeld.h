#pragma once

#include <QPlainTextEdit>

#include <string>
#include <string_view>

namespace velmora {

// The editor area: holds only what Windows-1252 can store, and hands the text to the
// program as 1252 bytes with CR LF line breaks.
class EditorFeld : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit EditorFeld(QWidget* eltern = nullptr);

    std::string AnsiText() const;
    bool IstLeer() const;

    // Replaces the whole text as one step of the editor's undo history.
    void ErsetzeText(std::string_view ansi);

signals:
    void RechteMaustaste(const QPoint& globalePosition);

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void inputMethodEvent(QInputMethodEvent* ereignis) override;
    void insertFromMimeData(const QMimeData* quelle) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
};

} // namespace velmora
