#include "core/cipher/Erlaubt.h"

#include <string>
