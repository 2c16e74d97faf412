#include "ui/main/frmHaupt.h"
#include "ui/about/frmInfo.h"
#include "ui/tooltip/modToolTip.h"
#include "ui/start/Programmstart.h"
