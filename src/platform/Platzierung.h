#pragma once

#include <QRect>

#include <functional>

class QWidget;

namespace velmora {

// Places a top-level window so that the centre of its frame, title bar and borders
// included, is the centre of the rectangle that ziel gives, and keeps the frame inside the
// free area of that screen. A window manager's frame is known only once the window is on the
// screen: a window that is not yet there is placed with the frame it will likely get, and
// placed once more, with its real frame, when it first appears.
void ZentriereUeber(QWidget& fenster, std::function<QRect()> ziel);

} // namespace velmora
