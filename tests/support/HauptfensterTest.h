#pragma once

#include "FakePlattform.h"
#include "platform/QtPlattform.h"
#include "ui/main/frmHaupt.h"

#include <QObject>

#include <memory>

namespace velmora::test {

// Base of the Qt Test classes that work on the main window: before each test function a new
// window on a new platform (the fake, or the real one for a test of the real dialogs), shown
// and active so that it has the keyboard focus; after it both are gone.
class HauptfensterTest : public QObject
{
    Q_OBJECT

protected:
    enum class Plattformart { Fake, Echt };
    enum class Anzeige { Aktiv, Verborgen };

    explicit HauptfensterTest(Plattformart art = Plattformart::Fake,
                              Anzeige anzeige = Anzeige::Aktiv)
        : m_Art(art), m_Anzeige(anzeige)
    {
    }

    frmHaupt& F() { return *m_Fenster; }
    FakePlattform& P() { return *m_Plattform; }

    // Each test's own steps: before the window is built (the platform is new), once it is
    // shown, and after it and the platform are gone.
    virtual void VorDemFenster() {}
    virtual void MitDemFenster() {}
    virtual void NachDemFenster() {}

    std::unique_ptr<FakePlattform> m_Plattform; // on the fake; none on the real platform
    std::unique_ptr<QtPlattform> m_Echt;        // on the real platform; none on the fake
    std::unique_ptr<frmHaupt> m_Fenster;

private Q_SLOTS:
    void init();
    void cleanup();

private:
    Plattformart m_Art;
    Anzeige m_Anzeige;
};

} // namespace velmora::test
