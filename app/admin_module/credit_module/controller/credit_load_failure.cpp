/*
 * Prepares the logged operation for a credit load and turns its outcome into a translated message.
 */
#include "admin_module/credit_module/controller/credit_load_failure.h"

#include "localization/app_localizations.h"

namespace credit {

Operation creditLoadOperation(QObject *owner, const char *operation)
{
    return loggedOperation(owner, QString::fromLatin1(operation) + QLatin1String(": "), std::nullopt);
}

QString loadFailureMessage(OperationOutcome outcome, const char *otherKey)
{
    switch (outcome) {
    case OperationOutcome::TimedOut:
        return l10n::tr("credit_customer_request_timed_out");
    case OperationOutcome::NoConnection:
        return l10n::tr("credit_customer_no_internet_connection");
    // Succeeded has no message of its own and ends at the caller's key like Failed, so ask for a
    // message only after a load has failed.
    case OperationOutcome::Succeeded:
    case OperationOutcome::Failed:
        break;
    }
    return l10n::tr(otherKey);
}

}   // namespace credit
