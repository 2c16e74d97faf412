#pragma once

#include "FakePlattform.h"
#include "platform/QtPlattform.h"
#include "ui/main/frmHaupt.h"

#include <QObject>

#include <memory>

namespace velmora::test {

// The base of the main-window tests: before each test a fresh platform and the main window on
// it, shown and active so that it has the keyboard focus; after it both are gone.
class Fenstertest : public QObject
{
    Q_OBJECT

protected:
    enum class Plattformart { Fake, Echt };
    enum class Anzeige { Aktiv, Verborgen };

    explicit Fenstertest(Plattformart art = Plattformart::Fake, Anzeige anzeige = Anzeige::Aktiv)
        : m_Art(art), m_Anzeige(anzeige)
    {
    }

    frmHaupt& F() { return *m_Fenster; }

    // Each test's hooks: before the window is built (the platform is fresh), once it is
    // shown, and after it and the platform are gone.
    virtual void VorDemFenster() {}
    virtual void MitDemFenster() {}
    virtual void NachDemFenster() {}

    std::unique_ptr<FakePlattform> m_Plattform; // on the fake; none on the real platform
    std::unique_ptr<QtPlattform> m_Echt;        // on the real platform; none on the fake
    std::unique_ptr<frmHaupt> m_Fenster;

protected Q_SLOTS:
    void init();
    void cleanup();

private:
    Plattformart m_Art;
    Anzeige m_Anzeige;
};

} // namespace velmora::test
