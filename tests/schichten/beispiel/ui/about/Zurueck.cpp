#include "ui/main/frmHaupt.h"
