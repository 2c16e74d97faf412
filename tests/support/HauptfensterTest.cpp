/*
 * Before each test function this builds a new platform and main window, and after it removes them,
 * calling the subclass hooks at fixed points.
 */
#include "HauptfensterTest.h"

#include <QTest>

namespace velmora::test {

void HauptfensterTest::init()
{
    Plattform* plattform = nullptr;
    if (m_Art == Plattformart::Fake) {
        m_Plattform = std::make_unique<FakePlattform>();
        plattform = m_Plattform.get();
    } else {
        m_Echt = std::make_unique<QtPlattform>();
        plattform = m_Echt.get();
    }
    VorDemFenster();
    // When VorDemFenster has failed a check, no window is built and MitDemFenster is skipped.
    if (QTest::currentTestFailed()) {
        return;
    }
    m_Fenster = std::make_unique<frmHaupt>(*plattform);
    if (m_Anzeige == Anzeige::Aktiv) {
        m_Fenster->show();
        QVERIFY(QTest::qWaitForWindowActive(m_Fenster.get()));
    }
    MitDemFenster();
}

void HauptfensterTest::cleanup()
{
    // The window is removed before the platform it was built on.
    m_Fenster.reset();
    m_Plattform.reset();
    m_Echt.reset();
    NachDemFenster();
}

} // namespace velmora::test
