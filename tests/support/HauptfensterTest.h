#pragma once

#include "FakePlattform.h"
#include "ui/main/frmHaupt.h"

#include <QObject>

#include <memory>

namespace velmora::test {

// Base of the Qt Test classes that work on the main window: before each test function a new
// window on a new fake platform, shown and active; after it both are gone.
class HauptfensterTest : public QObject
{
    Q_OBJECT

protected:
    frmHaupt& F() { return *m_Fenster; }
    FakePlattform& P() { return *m_Plattform; }

private Q_SLOTS:
    void init();
    void cleanup();

private:
    std::unique_ptr<FakePlattform> m_Plattform;
    std::unique_ptr<frmHaupt> m_Fenster;
};

} // namespace velmora::test
