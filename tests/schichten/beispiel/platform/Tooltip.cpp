#include "ui/tooltip/ZerlegeTag.h"
#include "ui/tooltip/TipInfo.h"
