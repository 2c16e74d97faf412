#include "core/text/Erlaubt.h"

#include "core/cipher/Erlaubt.h"

#include <QString>
#include <QtCore/QFile>
#include <qglobal.h>
#include <vector>
