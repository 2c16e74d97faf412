#include "core/text/Erlaubt.h"
#include "platform/Erlaubt.h"

#include <QMessageBox>
#include <QPrinter>
