#include "ui/common/Fenster.h"
#include "ui/main/frmHaupt.h"
