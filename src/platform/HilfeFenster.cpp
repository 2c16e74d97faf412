/*
 * A help window that shows an HTML help file in a text browser and makes that browser readable to
 * screen readers. On first construction a factory is installed once for the whole program; it
 * gives the browser subclass a document interface with full text access and the window a window
 * role. Zeige loads the file, resolves relative links beside it, scrolls to the anchor named by
 * the context number and brings the window to the front, centred over its owner the first time it
 * is shown.
 */
#include "platform/HilfeFenster.h"

#include "platform/Platzierung.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFile>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

namespace {

// The help text is a document to a screen reader: read whole, moved through by line and word,
// its selection and caret followed. Qt offers a read-only text browser as an entry field.
class ZugangHilfetext : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    // The Document role makes the browser read as a document rather than as an entry field.
    explicit ZugangHilfetext(QTextBrowser* browser)
        : QAccessibleWidget(browser, QAccessible::Document)
    {
    }

    // Handing out the text interface lets a screen reader query characters, caret and selection
    // directly.
    void* interface_cast(QAccessible::InterfaceType art) override
    {
        if (art == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(art);
    }

    // These flags are set on top of the base state, so focus and visibility still come from the
    // widget.
    QAccessible::State state() const override
    {
        QAccessible::State zustand = QAccessibleWidget::state();
        zustand.readOnly = true;
        zustand.multiLine = true;
        zustand.selectableText = true;
        zustand.focusable = true;
        return zustand;
    }

    // A text cursor holds at most one selection, so only index 0 can report one; any other index,
    // or no selection, gives 0 and 0.
    void selection(int index, int* anfang, int* ende) const override
    {
        const QTextCursor zeiger = Browser()->textCursor();
        const bool da = index == 0 && zeiger.hasSelection();
        *anfang = da ? zeiger.selectionStart() : 0;
        *ende = da ? zeiger.selectionEnd() : 0;
    }
    int selectionCount() const override { return Browser()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int anfang, int ende) override { setSelection(0, anfang, ende); }
    void removeSelection(int) override
    {
        QTextCursor zeiger = Browser()->textCursor();
        zeiger.clearSelection();
        Browser()->setTextCursor(zeiger);
    }
    // The index is ignored, since there is one selection. The anchor goes to anfang and the
    // position to ende, so ende below anfang selects backwards.
    void setSelection(int, int anfang, int ende) override
    {
        QTextCursor zeiger(Browser()->document());
        zeiger.setPosition(Begrenzt(anfang));
        zeiger.setPosition(Begrenzt(ende), QTextCursor::KeepAnchor);
        Browser()->setTextCursor(zeiger);
    }
    int cursorPosition() const override { return Browser()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor zeiger = Browser()->textCursor();
        zeiger.setPosition(Begrenzt(position));
        Browser()->setTextCursor(zeiger);
    }
    QString text(QAccessible::Text art) const override
    {
        return art == QAccessible::Value ? Klartext() : QAccessibleWidget::text(art);
    }
    QString text(int anfang, int ende) const override
    {
        return Klartext().mid(anfang, ende - anfang);
    }
    int characterCount() const override { return static_cast<int>(Klartext().size()); }
    // cursorRect gives the caret's rectangle in viewport coordinates; it is widened to the
    // character's advance, at least 1 pixel for an empty string such as the one past the end, and
    // moved to screen coordinates.
    QRect characterRect(int position) const override
    {
        QTextCursor zeiger(Browser()->document());
        zeiger.setPosition(Begrenzt(position));
        QRect rechteck = Browser()->cursorRect(zeiger);
        const QString zeichen = Klartext().mid(position, 1);
        rechteck.setWidth(std::max(1, Browser()->fontMetrics().horizontalAdvance(zeichen)));
        return {Browser()->viewport()->mapToGlobal(rechteck.topLeft()), rechteck.size()};
    }
    // The point comes in screen coordinates and is mapped into the viewport before the browser
    // looks up the position.
    int offsetAtPoint(const QPoint& punkt) const override
    {
        return Browser()->cursorForPosition(Browser()->viewport()->mapFromGlobal(punkt)).position();
    }
    // Only the start matters: the caret moves there and the browser scrolls until the caret is
    // visible.
    void scrollToSubstring(int anfang, int) override
    {
        setCursorPosition(anfang);
        Browser()->ensureCursorVisible();
    }
    // One run over the whole text with no attributes.
    QString attributes(int, int* anfang, int* ende) const override
    {
        *anfang = 0;
        *ende = characterCount();
        return {};
    }

private:
    QTextBrowser* Browser() const { return static_cast<QTextBrowser*>(widget()); }
    // Positions as the document counts them: a paragraph's end is one character.
    QString Klartext() const { return Browser()->document()->toPlainText(); }
    // Example: with 500 characters, -3 becomes 0 and 9000 becomes 500.
    int Begrenzt(int position) const { return std::clamp(position, 0, characterCount()); }
};

// The help window is a window to a screen reader, not a filler.
class ZugangHilfeFenster : public QAccessibleWidget
{
public:
    explicit ZugangHilfeFenster(QWidget* fenster) : QAccessibleWidget(fenster, QAccessible::Window)
    {
    }
};

// A subclass with its own meta-object, so the factory recognises this browser by class name and
// leaves other text browsers alone.
class Hilfetext : public QTextBrowser
{
    Q_OBJECT

public:
    using QTextBrowser::QTextBrowser;
};

// The static's initialiser runs once, so the factory is installed once however many help windows
// are built.
void MeldeZugangAn()
{
    static const bool angemeldet = [] {
        QAccessible::installFactory(
            [](const QString& klasse, QObject* objekt) -> QAccessibleInterface* {
                if (klasse == QLatin1String(Hilfetext::staticMetaObject.className())) {
                    return new ZugangHilfetext(static_cast<Hilfetext*>(objekt));
                }
                if (klasse == QLatin1String(HilfeFenster::staticMetaObject.className())) {
                    return new ZugangHilfeFenster(static_cast<HilfeFenster*>(objekt));
                }
                // Any other class gets nullptr, so Qt goes on to its usual interfaces.
                return nullptr;
            });
        return true;
    }();
    Q_UNUSED(angemeldet);
}

} // namespace

HilfeFenster::HilfeFenster(QWidget* eltern) : QWidget(eltern, Qt::Window)
{
    // Installed before the browser is created, so any interface Qt asks for afterwards comes from
    // the factory.
    MeldeZugangAn();
    setObjectName(QStringLiteral("HilfeFenster"));
    setWindowTitle(QStringLiteral("Velmora - Hilfe"));
    setAccessibleName(windowTitle());
    m_Browser = new Hilfetext(this);
    m_Browser->setObjectName(QStringLiteral("HilfeText"));
    m_Browser->setAccessibleName(QStringLiteral("Hilfetext"));
    // Links to other addresses are handed to the system rather than loaded in the window.
    m_Browser->setOpenExternalLinks(true);
    // Read and copied with the keyboard as well.
    m_Browser->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    auto* anordnung = new QVBoxLayout(this);
    anordnung->setContentsMargins(0, 0, 0, 0);
    anordnung->addWidget(m_Browser);
    resize(560, 480);
    auto* schliessen = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(schliessen, &QShortcut::activated, this, &QWidget::close);
}

void HilfeFenster::Zeige(const QString& datei, int kontext)
{
    QFile hilfe(datei);
    if (hilfe.open(QIODevice::ReadOnly)) {
        const QByteArray inhalt = hilfe.readAll();
        // Relative links and pictures resolve beside the help file.
        m_Browser->document()->setBaseUrl(QUrl::fromLocalFile(datei));
        m_Browser->setHtml(QString::fromUtf8(inhalt));
        // The anchor's name is the context in decimal: context 12 scrolls to the anchor "12".
        m_Browser->scrollToAnchor(QString::number(kontext));
    } else {
        // A missing or unreadable file is reported as text in the browser, not in a message box.
        m_Browser->setPlainText(
            QStringLiteral("Die Hilfedatei „%1“ ist nicht vorhanden oder kann nicht gelesen "
                           "werden.")
                .arg(datei));
    }
    // A window that is already open keeps the place the user gave it; without an owner it centres
    // on its screen.
    if (!isVisible()) {
        // It opens over the window it belongs to, where the user is looking.
        ZentriereUeber(*this, [this] {
            const QWidget* eltern = parentWidget();
            return eltern != nullptr ? eltern->window()->frameGeometry() : screen()->geometry();
        });
    }
    show();
    // show() leaves a minimised window minimised, so it is restored first.
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}

} // namespace velmora

#include "HilfeFenster.moc"
