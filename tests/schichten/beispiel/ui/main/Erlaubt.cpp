#include "ui/main/frmHaupt.h"
#include "platform/Erlaubt.h"
#include "core/text/Erlaubt.h"
