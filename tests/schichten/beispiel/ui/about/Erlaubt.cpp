#include "ui/about/frmInfo.h"
#include "ui/common/Fenster.h"
#include "core/text/Erlaubt.h"
