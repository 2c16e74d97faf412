#include "ui/about/frmInfo.h"
#include "ui/common/Fenster.h"
#include "core/dokument/Erlaubt.h"
