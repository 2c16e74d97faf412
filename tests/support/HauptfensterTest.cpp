#include "HauptfensterTest.h"

#include <QTest>

namespace velmora::test {

void HauptfensterTest::init()
{
    m_Plattform = std::make_unique<FakePlattform>();
    m_Fenster = std::make_unique<frmHaupt>(*m_Plattform);
    m_Fenster->show();
    QVERIFY(QTest::qWaitForWindowActive(m_Fenster.get()));
}

void HauptfensterTest::cleanup()
{
    m_Fenster.reset();
    m_Plattform.reset();
}

} // namespace velmora::test
