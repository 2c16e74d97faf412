#include "core/cipher/Erlaubt.h"
