#include "admin_module/credit_module/controller/credit_load_failure.h"

#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"

#include <QDebug>

namespace credit {

QString loadFailureMessage(const std::exception_ptr &failure, const char *operation, const char *otherKey)
{
    const QString name = QString::fromLatin1(operation);
    switch (outcomeOf(failure)) {
    case OperationOutcome::TimedOut:
        qDebug().noquote() << name + QLatin1String(": timeout");
        return l10n::tr("credit_customer_request_timed_out");
    case OperationOutcome::NoConnection:
        qDebug().noquote() << name + QLatin1String(": SocketException");
        return l10n::tr("credit_customer_no_internet_connection");
    case OperationOutcome::Succeeded:
    case OperationOutcome::Failed:
        break;
    }
    qDebug().noquote() << name + QLatin1String(": ") + describeFailure(failure);
    return l10n::tr(otherKey);
}

}   // namespace credit
