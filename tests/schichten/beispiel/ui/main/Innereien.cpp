#include "ui/tooltip/frmToolTip.h"
#include "ui/about/frmInfo.hpp"
#include "ui/start/Programmstart.h"
