/*
 * Builds the Operation that the state holders pass to runOperation. The texts are looked up on
 * each call, and the log prefix comes from the name: "getSection" gives "getSection failed: ".
 */
#include "admin_module/bio_link/controller/bio_link_operation.h"

#include "localization/app_localizations.h"

namespace biolink {

Operation bioLinkOperation(const QString &name, QObject *owner, bool *busy, std::function<void()> notify)
{
    Operation operation{name, owner, busy, std::move(notify)};
    operation.reportFailures = false;
    operation.logPrefix = name + QLatin1String(" failed: ");
    operation.texts =
        OperationTexts{l10n::tr("please_check_your_internet_connection"), l10n::tr("real_time_offer_request_timed_out"),
                       l10n::tr("real_time_offer_something_went_wrong")};
    return operation;
}

}   // namespace biolink
