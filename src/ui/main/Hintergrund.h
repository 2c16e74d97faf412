#pragma once

#include "core/dokument/Dokument.h"

#include <functional>

class QMainWindow;

namespace velmora {

class Plattform;

// Runs the part of a document command that waits on GnuPG or the disk off the window's
// thread. Meanwhile the window keeps drawing and answering the desktop, shows the busy
// pointer and takes no input; a dialog over it (a passphrase) still does.
class Hintergrund : public Ausfuehrer
{
public:
    Hintergrund(QMainWindow& fenster, Plattform& plattform);

    void Fuehre(const std::function<void()>& arbeit) override;
    // While work runs: a command that comes meanwhile does nothing.
    bool Laeuft() const { return m_Laeuft; }

private:
    QMainWindow& m_Fenster;
    Plattform& m_Plattform;
    bool m_Laeuft = false;
};

} // namespace velmora
