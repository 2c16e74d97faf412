#include "core/text/Erlaubt.h"
