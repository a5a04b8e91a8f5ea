/*
 * Writes the message of a failed print-out's exception, read as UTF-8, to the debug log.
 */
#include "print_module/controller/document_printer.h"

#include <QDebug>

namespace print {

void debugPrintFailure(const std::exception &e)
{
    qDebug().noquote() << "Error: " + QString::fromUtf8(e.what());
    qDebug().noquote() << "StackTrace: ";
}

}   // namespace print
