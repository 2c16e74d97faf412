#include "platform/Plattform.h"
