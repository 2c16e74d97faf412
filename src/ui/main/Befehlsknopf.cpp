/*
 * Registers an accessibility interface for Befehlsknopf that reports it as a button with its
 * pressed, checkable and checked state, and runs its press action through the event loop.
 */
#include "ui/main/Befehlsknopf.h"
#include "ui/common/Zugang.h"

#include <QAccessibleWidget>

namespace velmora {

namespace {

class ZugangBefehlsknopf : public QAccessibleWidget
{
public:
    explicit ZugangBefehlsknopf(QAbstractButton* knopf)
        : QAccessibleWidget(knopf, QAccessible::Button)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State zustand = QAccessibleWidget::state();
        const auto* knopf = Knopf();
        // The pressed state follows isDown, so it holds while the button is held down by mouse or
        // key.
        zustand.pressed = knopf->isDown();
        zustand.checkable = knopf->isCheckable();
        zustand.checked = knopf->isChecked();
        return zustand;
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& aktion) override
    {
        if (aktion != pressAction()) {
            QAccessibleWidget::doAction(aktion);
            return;
        }
        if (Knopf()->isEnabled()) {
            // Queued, so doAction returns before click() runs a command that may open a modal
            // message; a disabled button ignores the press.
            QMetaObject::invokeMethod(Knopf(), &QAbstractButton::click, Qt::QueuedConnection);
        }
    }

private:
    QAbstractButton* Knopf() const { return static_cast<QAbstractButton*>(widget()); }
};

} // namespace

Befehlsknopf::Befehlsknopf(QWidget* eltern) : QToolButton(eltern)
{
    MeldeZugangAn<Befehlsknopf, ZugangBefehlsknopf>();
}

} // namespace velmora
