#include "platform/Erlaubt.h"
#include <QString>
