#pragma once

#include <QWidget>

class QTextBrowser;

namespace velmora {

// The program's help viewer: shows a help file (HTML with one anchor per help context) at
// the anchor of a context. A file that cannot be read is reported in the window itself.
class HilfeFenster : public QWidget
{
    Q_OBJECT

public:
    explicit HilfeFenster(QWidget* eltern = nullptr);

    // Loads the file afresh, shows the window in front and scrolls to the context.
    void Zeige(const QString& datei, int kontext);

    QTextBrowser* Browser() const { return m_Browser; }

private:
    QTextBrowser* m_Browser;
};

} // namespace velmora
