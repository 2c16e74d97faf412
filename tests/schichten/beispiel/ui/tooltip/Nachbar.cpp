#include "ui/about/frmInfo.h"
