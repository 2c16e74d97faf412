#include "ui/main/EditorFeld.h"
