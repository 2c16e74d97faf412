#include "core/analyse/Erlaubt.h"

#include "core/cipher/Erlaubt.h"
#include "core/dokument/Dokumentart.h"
