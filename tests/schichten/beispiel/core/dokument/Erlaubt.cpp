#include "core/dokument/Erlaubt.h"

#include "core/analyse/Erlaubt.h"
#include "core/cipher/Erlaubt.h"

#include <string>
