#include "ui/tooltip/ZerlegeTag.h"
#include "platform/Systempfad.h"
#include <QString>
