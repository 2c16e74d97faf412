#include "ui/main/frmHaupt.h"
#include "platform/Erlaubt.h"
