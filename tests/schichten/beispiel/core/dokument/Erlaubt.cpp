#include "core/dokument/Erlaubt.h"

#include "core/cipher/Erlaubt.h"

#include <string>
