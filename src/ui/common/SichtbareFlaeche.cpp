/*
 * Gives SichtbareFlaeche an accessibility interface, registered on construction, whose children
 * are only those child widgets that are neither windows nor hidden, so a screen reader skips
 * controls the program never shows.
 */
#include "ui/common/SichtbareFlaeche.h"

#include "ui/common/Zugang.h"

#include <QAccessibleWidget>

namespace velmora {

namespace {

class ZugangFlaeche : public QAccessibleWidget
{
public:
    explicit ZugangFlaeche(QWidget* flaeche) : QAccessibleWidget(flaeche, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(Kinder().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> kinder = Kinder();
        return index >= 0 && index < kinder.size()
                   ? QAccessible::queryAccessibleInterface(kinder.at(index))
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* kind) const override
    {
        // The index counts within the filtered list, matching child(); a hidden or unknown object
        // gives -1.
        return kind != nullptr ? static_cast<int>(Kinder().indexOf(kind->object())) : -1;
    }

private:
    // Qt's own list of child controls, less those hidden by the program.
    QList<QWidget*> Kinder() const
    {
        QList<QWidget*> kinder;
        for (QObject* objekt : widget()->children()) {
            auto* kind = qobject_cast<QWidget*>(objekt);
            // Uses isHidden rather than isVisible, so a control counts unless it was hidden
            // itself, even before its window is shown.
            if (kind != nullptr && !kind->isWindow() && !kind->isHidden()) {
                kinder.append(kind);
            }
        }
        return kinder;
    }
};

} // namespace

SichtbareFlaeche::SichtbareFlaeche(QWidget* eltern) : QWidget(eltern)
{
    MeldeZugangAn<SichtbareFlaeche, ZugangFlaeche>();
}

} // namespace velmora
