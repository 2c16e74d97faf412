#include "ui/tooltip/modToolTip.h"
#include "ui/tooltip/frmToolTip.h"
#include "ui/common/Fenster.h"
