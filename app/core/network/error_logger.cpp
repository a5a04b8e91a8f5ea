#include "core/network/error_logger.h"

#include <QDebug>

// Until the server client exists the report only reaches the debug log.
QCoro::Task<> ErrorLogger::logError(QString message, QString tag)
{
    qWarning().noquote() << "error report" << tag << message;
    co_return;
}
