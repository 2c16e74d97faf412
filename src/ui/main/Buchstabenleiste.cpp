#include "ui/main/Buchstabenleiste.h"
#include "ui/common/Zugang.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOption>

namespace velmora {

namespace {

// A spin button to the screen reader: its value is the letter, offered as its text. A
// numeric value would be read as the character code.
class ZugangBuchstabenleiste : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ZugangBuchstabenleiste(Buchstabenleiste* leiste)
        : QAccessibleWidget(leiste, QAccessible::SpinBox)
    {
    }

    void* interface_cast(QAccessible::InterfaceType art) override
    {
        if (art == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(art);
    }

    QString text(QAccessible::Text art) const override
    {
        if (art == QAccessible::Value) {
            return Leiste()->Buchstabe();
        }
        return QAccessibleWidget::text(art);
    }

    QStringList actionNames() const override
    {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& aktion) override
    {
        if (aktion == increaseAction()) {
            Leiste()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        } else if (aktion == decreaseAction()) {
            Leiste()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        } else {
            QAccessibleWidget::doAction(aktion);
        }
    }

    // The text is the one letter; there is no caret and no selection in it.
    QString text(int anfang, int ende) const override
    {
        const QString buchstabe = Leiste()->Buchstabe();
        anfang = qBound(0, anfang, int(buchstabe.size()));
        ende = ende < 0 ? int(buchstabe.size()) : qBound(anfang, ende, int(buchstabe.size()));
        return buchstabe.mid(anfang, ende - anfang);
    }
    int characterCount() const override { return int(Leiste()->Buchstabe().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint& punkt) const override
    {
        return rect().contains(punkt) ? 0 : -1;
    }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* anfang, int* ende) const override { *anfang = *ende = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* anfang, int* ende) const override
    {
        *anfang = 0;
        *ende = characterCount();
        return {};
    }

private:
    Buchstabenleiste* Leiste() const { return static_cast<Buchstabenleiste*>(widget()); }
};

} // namespace

Buchstabenleiste::Buchstabenleiste(QWidget* eltern) : QScrollBar(Qt::Vertical, eltern)
{
    MeldeZugangAn<Buchstabenleiste, ZugangBuchstabenleiste>();
    setRange('A', 'Z');
    setSingleStep(1);
    setPageStep(1);
    setValue('A');
    m_Angesagt = Buchstabe();
    setFocusPolicy(Qt::StrongFocus);
    // The scroll bar's own menu ("Scroll here", "Top", ...) offers nothing for a letter.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

QString Buchstabenleiste::Buchstabe() const
{
    return QString(QChar(value()));
}

void Buchstabenleiste::keyPressEvent(QKeyEvent* ereignis)
{
    const auto andere = ereignis->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (andere == Qt::NoModifier && ereignis->text().size() == 1) {
        const QChar gross = ereignis->text().front().toUpper();
        if (gross >= u'A' && gross <= u'Z') {
            setValue(gross.unicode());
            ereignis->accept();
            return;
        }
    }
    QScrollBar::keyPressEvent(ereignis);
}

QRect Buchstabenleiste::Rechteck(Knopf knopf) const
{
    const int mitte = height() / 2;
    return knopf == Knopf::Oben ? QRect(0, 0, width(), mitte)
                                : QRect(0, mitte, width(), height() - mitte);
}

Buchstabenleiste::Knopf Buchstabenleiste::KnopfBei(QPoint punkt) const
{
    if (!rect().contains(punkt)) {
        return Knopf::Keiner;
    }
    return punkt.y() < height() / 2 ? Knopf::Oben : Knopf::Unten;
}

// The whole bar is its two buttons, each half of it: the style's own hit test would put a
// groove and a handle where this control draws arrows.
void Buchstabenleiste::mousePressEvent(QMouseEvent* ereignis)
{
    if (ereignis->button() != Qt::LeftButton) {
        ereignis->ignore();
        return;
    }
    m_Gedrueckt = KnopfBei(ereignis->position().toPoint());
    const SliderAction aktion =
        m_Gedrueckt == Knopf::Oben ? SliderSingleStepSub : SliderSingleStepAdd;
    triggerAction(aktion);
    setRepeatAction(aktion);
    update();
    ereignis->accept();
}

void Buchstabenleiste::mouseMoveEvent(QMouseEvent* ereignis)
{
    // As with any button: leaving it while held stops the repeat.
    if (m_Gedrueckt != Knopf::Keiner && KnopfBei(ereignis->position().toPoint()) != m_Gedrueckt) {
        setRepeatAction(SliderNoAction);
        m_Gedrueckt = Knopf::Keiner;
        update();
    }
    ereignis->accept();
}

void Buchstabenleiste::mouseReleaseEvent(QMouseEvent* ereignis)
{
    if (ereignis->button() == Qt::LeftButton) {
        setRepeatAction(SliderNoAction);
        m_Gedrueckt = Knopf::Keiner;
        update();
    }
    ereignis->accept();
}

void Buchstabenleiste::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    for (const Knopf knopf : {Knopf::Oben, Knopf::Unten}) {
        QStyleOptionButton flaeche;
        flaeche.initFrom(this);
        flaeche.rect = Rechteck(knopf);
        flaeche.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        flaeche.state |= m_Gedrueckt == knopf ? QStyle::State_Sunken : QStyle::State_Raised;
        // At either end the arrow that would go further looks disabled: nothing wraps round.
        const bool amEnde = knopf == Knopf::Oben ? value() == minimum() : value() == maximum();
        if (amEnde) {
            flaeche.state &= ~QStyle::State_Enabled;
        }
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &flaeche, &maler, this);

        QStyleOption pfeil = flaeche;
        // Both arrows in one even-sized box: styles that centre an arrow on half pixels
        // draw it blurred and pale.
        const QSize groesse((width() - 2) & ~1, (height() / 2 - 2) & ~1);
        pfeil.rect = QRect(QPoint(), groesse);
        pfeil.rect.moveCenter(flaeche.rect.center());
        if (m_Gedrueckt == knopf) {
            pfeil.rect.translate(1, 1);
        }
        style()->drawPrimitive(knopf == Knopf::Oben ? QStyle::PE_IndicatorArrowUp
                                                    : QStyle::PE_IndicatorArrowDown,
                               &pfeil, &maler, this);
    }
    // Drawn here rather than by the style: some styles show the focus only after a Tab, and
    // this control has no caret that would show it otherwise.
    if (hasFocus()) {
        maler.setPen(palette().color(QPalette::Highlight));
        maler.setBrush(Qt::NoBrush);
        maler.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void Buchstabenleiste::sliderChange(SliderChange aenderung)
{
    QScrollBar::sliderChange(aenderung);
    if (aenderung == SliderValueChange && Buchstabe() != m_Angesagt) {
        QAccessibleTextUpdateEvent ereignis(this, 0, m_Angesagt, Buchstabe());
        m_Angesagt = Buchstabe();
        QAccessible::updateAccessibility(&ereignis);
    }
}

} // namespace velmora
