/*
 * Asks for a file's passphrase in a dialog built from a Passphrasenfrage, once or with
 * confirmation for a new one. Each field keeps the typed UTF-8 bytes in a fixed, page-locked
 * buffer of Platz bytes, counts characters by their lead bytes and paints one bullet per
 * character. The dialog's accept refuses an empty entry or a differing confirmation and shows why;
 * Ergebnis hands out the entry only after acceptance and while the dialog and its fields still
 * exist.
 */
#include "platform/Passphrasendialog.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <cstring>
#include <new>
#include <sys/mman.h>

namespace velmora {

namespace {

// A key name takes precedence: with a key given, the key text is shown even when Neu is set.
QString Frage(const Passphrasenfrage& frage)
{
    const QString datei = QString::fromStdString(frage.Datei);
    if (!frage.Schluessel.empty()) {
        return QStringLiteral("Passphrase des Schlüssels „%1“ für die Datei „%2“:")
            .arg(QString::fromStdString(frage.Schluessel), datei);
    }
    if (frage.Neu) {
        return QStringLiteral("Neue Passphrase für die Datei „%1“. Ohne sie kann niemand den "
                              "Text lesen, auch Sie nicht: Bewahren Sie sie gut auf.")
            .arg(datei);
    }
    return QStringLiteral("Passphrase für die Datei „%1“:").arg(datei);
}

} // namespace

// The input method is disabled so composed text does not arrive through it, and key compression is
// off so each key press brings its own event.
Passphrasenfeld::Passphrasenfeld(QWidget* eltern) : QWidget(eltern)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAttribute(Qt::WA_KeyCompression, false);
    setCursor(Qt::IBeamCursor);
    // The buffer is locked against swapping and zeroed, so unused bytes are 0 from the start.
    m_Puffer = static_cast<char*>(::operator new(Platz));
    ::mlock(m_Puffer, Platz);
    std::memset(m_Puffer, 0, Platz);
}

// The bytes are wiped before the memory is unlocked and freed.
Passphrasenfeld::~Passphrasenfeld()
{
    Leere();
    ::munlock(m_Puffer, Platz);
    ::operator delete(m_Puffer);
}

// Built from the first m_Laenge bytes only, never from the whole buffer.
Geheimnis Passphrasenfeld::Inhalt() const
{
    return Geheimnis(std::string_view(m_Puffer, m_Laenge));
}

bool Passphrasenfeld::Leer() const
{
    return m_Laenge == 0;
}

// The whole buffer is wiped, not just the used bytes, with a call the compiler may not drop as a
// dead store.
void Passphrasenfeld::Leere()
{
    ::explicit_bzero(m_Puffer, Platz);
    m_Laenge = 0;
    m_Zeichen = 0;
    update();
}

void Passphrasenfeld::Tippe(std::string_view utf8)
{
    // GnuPG's loopback takes a passphrase as one line: no line break can be part of it.
    for (const char c : utf8) {
        // At most Platz - 1 = 1023 bytes are kept, so the last byte stays 0; bytes past that are
        // skipped, not stored.
        if (c == '\n' || c == '\r' || m_Laenge + 1 >= Platz) {
            continue;
        }
        m_Puffer[m_Laenge++] = c;
        // Bytes 10xxxxxx continue a character, so only lead bytes are counted: "ä" is 0xC3 0xA4,
        // two bytes and one character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++m_Zeichen;
        }
    }
    update();
}

void Passphrasenfeld::keyPressEvent(QKeyEvent* ereignis)
{
    if (ereignis->key() == Qt::Key_Backspace) {
        // One character back: its continuation bytes and its lead byte.
        while (m_Laenge > 0) {
            const auto c = static_cast<unsigned char>(m_Puffer[--m_Laenge]);
            m_Puffer[m_Laenge] = 0;
            if ((c & 0xC0) != 0x80) {
                --m_Zeichen;
                break;
            }
        }
        update();
        return;
    }
    const QString text = ereignis->text();
    // Enter, Escape, other keys without printable text and Ctrl or Meta combinations go to the
    // base class, which passes them up to the dialog for its buttons and shortcuts.
    if (text.isEmpty() || !text.at(0).isPrint() ||
        (ereignis->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        QWidget::keyPressEvent(ereignis);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    Tippe(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// Room for about 32 average characters, and 10 pixels beyond the line height for the frame.
QSize Passphrasenfeld::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 32, fontMetrics().height() + 10};
}

void Passphrasenfeld::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    QStyleOptionFrame rahmen;
    rahmen.initFrom(this);
    rahmen.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &rahmen, this);
    rahmen.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &rahmen, &maler, this);
    // One bullet per counted character, so a multi-byte character shows as a single bullet.
    const QString punkte(m_Zeichen, QChar(0x25CF));
    const QRect flaeche = rect().adjusted(5, 0, -5, 0);
    maler.setPen(palette().color(QPalette::Text));
    maler.drawText(flaeche, Qt::AlignVCenter | Qt::AlignLeft, punkte);
    if (hasFocus()) {
        // The caret is a vertical line just after the last bullet, drawn only while the field has
        // focus.
        const int x = flaeche.left() + fontMetrics().horizontalAdvance(punkte) + 1;
        maler.drawLine(x, 4, x, height() - 5);
    }
}

// Repaints so the caret appears.
void Passphrasenfeld::focusInEvent(QFocusEvent* ereignis)
{
    update();
    QWidget::focusInEvent(ereignis);
}

// Repaints so the caret disappears.
void Passphrasenfeld::focusOutEvent(QFocusEvent* ereignis)
{
    update();
    QWidget::focusOutEvent(ereignis);
}

Passphrasendialog::Passphrasendialog(const Passphrasenfrage& frage, QWidget* eltern)
    : QDialog(eltern)
{
    setObjectName(QStringLiteral("Passphrasendialog"));
    setWindowTitle(QStringLiteral("Passphrase – %1").arg(QString::fromStdString(frage.Datei)));
    // Window-modal: only the owning window is blocked.
    setWindowModality(Qt::WindowModal);
    auto* spalte = new QVBoxLayout(this);
    auto* text = new QLabel(Frage(frage), this);
    text->setWordWrap(true);
    spalte->addWidget(text);
    if (frage.Wiederholt) {
        auto* falsch =
            new QLabel(QStringLiteral("Die Passphrase war falsch. Bitte noch einmal."), this);
        falsch->setObjectName(QStringLiteral("Falsch"));
        spalte->addWidget(falsch);
    }
    m_Eingabe = new Passphrasenfeld(this);
    m_Eingabe->setObjectName(QStringLiteral("Eingabe"));
    m_Eingabe->setAccessibleName(QStringLiteral("Passphrase"));
    text->setBuddy(m_Eingabe);
    spalte->addWidget(m_Eingabe);
    // A confirmation field exists only for a new passphrase; otherwise m_Bestaetigung stays
    // nullptr, which accept relies on.
    if (frage.Neu) {
        auto* noch = new QLabel(QStringLiteral("Zur Bestätigung noch einmal:"), this);
        spalte->addWidget(noch);
        m_Bestaetigung = new Passphrasenfeld(this);
        m_Bestaetigung->setObjectName(QStringLiteral("Bestaetigung"));
        m_Bestaetigung->setAccessibleName(QStringLiteral("Passphrase bestätigen"));
        noch->setBuddy(m_Bestaetigung);
        spalte->addWidget(m_Bestaetigung);
    }
    m_Hinweis = new QLabel(this);
    m_Hinweis->setObjectName(QStringLiteral("Hinweis"));
    m_Hinweis->setVisible(false);
    spalte->addWidget(m_Hinweis);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // OK goes through the overridden accept, which can keep the dialog open.
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    spalte->addWidget(knoepfe);
    m_Eingabe->setFocus();
}

Passphrasendialog::~Passphrasendialog() = default;

// Only the entry is checked for emptiness; an empty confirmation next to a filled entry counts as
// a mismatch, which clears both fields.
void Passphrasendialog::accept()
{
    QString hinweis;
    if (m_Eingabe->Leer()) {
        hinweis = QStringLiteral("Bitte geben Sie eine Passphrase ein.");
    } else if (m_Bestaetigung && !m_Eingabe->Inhalt().GleichWie(m_Bestaetigung->Inhalt())) {
        hinweis = QStringLiteral("Die beiden Eingaben sind verschieden. Bitte noch einmal.");
        m_Eingabe->Leere();
        m_Bestaetigung->Leere();
        m_Eingabe->setFocus();
    }
    if (!hinweis.isEmpty()) {
        m_Hinweis->setText(hinweis);
        m_Hinweis->setVisible(true);
        return;
    }
    QDialog::accept();
}

// Reads the buffer, so it is valid only while the dialog and its fields still exist.
std::optional<Geheimnis> Passphrasendialog::Ergebnis()
{
    if (result() != QDialog::Accepted) {
        return std::nullopt;
    }
    return m_Eingabe->Inhalt();
}

} // namespace velmora
