#include "platform/Erlaubt.h"
