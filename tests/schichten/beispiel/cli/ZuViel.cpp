#include "core/text/Erlaubt.h"
#include <QString>
