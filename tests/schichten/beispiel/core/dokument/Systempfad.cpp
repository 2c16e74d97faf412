#include "platform/Systempfad.h"
