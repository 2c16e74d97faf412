/*
 * Gives each Menuebefehl an accessibility interface of its own. It presents a childless menu item
 * whose parent is the QMenu holding the action. Its name is the action's text without shortcut
 * markers, its description is the status tip, and its accelerator is the shortcut. Its one press
 * action triggers the action through a queued call. The action is held through a QPointer, and the
 * interface counts as valid only while the action lives and its parent is a QMenu.
 */
#include "ui/main/Menuebefehl.h"
#include "ui/common/Zugang.h"

#include <QAccessible>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QWindow>

namespace velmora {

namespace {

// "&Neu" is read "Neu"; "&&" stands for one "&".
QString OhneKuerzelzeichen(const QString& text)
{
    QString ergebnis;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A single '&' is dropped, including one at the very end, and a doubled one is kept once.
        // For example, "Sp&eichern && Ende" reads "Speichern & Ende".
        if (text.at(i) == u'&') {
            if (i + 1 < text.size() && text.at(i + 1) == u'&') {
                ergebnis += u'&';
                ++i;
            }
            continue;
        }
        ergebnis += text.at(i);
    }
    return ergebnis;
}

class ZugangMenuebefehl : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit ZugangMenuebefehl(QAction* aktion) : m_Aktion(aktion) {}

    bool isValid() const override { return m_Aktion != nullptr && Menue() != nullptr; }
    QObject* object() const override { return m_Aktion; }
    QWindow* window() const override
    {
        QMenu* menue = Menue();
        return menue != nullptr ? menue->windowHandle() : nullptr;
    }

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(Menue());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text art) const override
    {
        switch (art) {
        case QAccessible::Name:
            return OhneKuerzelzeichen(m_Aktion->text());
        case QAccessible::Description:
            return m_Aktion->statusTip();
        case QAccessible::Accelerator:
            return m_Aktion->shortcut().toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    // The action's geometry is in the menu's coordinates and is shifted to screen coordinates by
    // the menu's own origin.
    QRect rect() const override
    {
        QMenu* menue = Menue();
        return menue->actionGeometry(m_Aktion).translated(menue->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State zustand;
        QMenu* menue = Menue();
        zustand.invisible = !menue->isVisible() || !m_Aktion->isVisible();
        zustand.focused = menue->activeAction() == m_Aktion;
        // hotTracked reports whether the style tracks the mouse in menus at all, not whether the
        // pointer is over this item.
        zustand.hotTracked = menue->style()->styleHint(QStyle::SH_Menu_MouseTracking) != 0;
        zustand.disabled = !m_Aktion->isEnabled();
        zustand.checkable = m_Aktion->isCheckable();
        zustand.checked = m_Aktion->isChecked();
        return zustand;
    }

    void* interface_cast(QAccessible::InterfaceType art) override
    {
        return art == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                   : nullptr;
    }
    // Press is the only action offered, and it has no key bindings of its own.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& aktion) override
    {
        if (aktion == pressAction() && m_Aktion->isEnabled()) {
            // An unknown action name or a disabled action does nothing. Otherwise the trigger is
            // posted, and doAction returns before the command runs.
            QMetaObject::invokeMethod(m_Aktion, &QAction::trigger, Qt::QueuedConnection);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QMenu* Menue() const
    {
        // Only an action whose parent is a QMenu has a menu here. Any other parent, or a deleted
        // action, gives null, which makes isValid false.
        return m_Aktion != nullptr ? qobject_cast<QMenu*>(m_Aktion->parent()) : nullptr;
    }

    QPointer<QAction> m_Aktion;
};

} // namespace

Menuebefehl::Menuebefehl(const QString& text, QObject* eltern) : QAction(text, eltern)
{
    MeldeZugangAn<Menuebefehl, ZugangMenuebefehl>();
}

} // namespace velmora
