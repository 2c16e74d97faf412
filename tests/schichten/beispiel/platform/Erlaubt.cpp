#include "core/dokument/Erlaubt.h"
#include "platform/Erlaubt.h"

#include <QMessageBox>
#include <QPrinter>
