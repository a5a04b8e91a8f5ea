/*
 * Passes each permission question to the guard it owns and, while it has none, answers no with a
 * log line and a toast.
 */
#include "ordering_module/ordering/controller/order_permissions.h"

#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

namespace ordering {

void OrderPermissions::setGuard(std::unique_ptr<OrderGuard> guard)
{
    // Destroys any earlier guard; a null one brings back the refusal of everything.
    m_guard = std::move(guard);
}

bool OrderPermissions::allows(settings::OrderPermission permission) const
{
    if (m_guard)
        return m_guard->allows(permission);
    qWarning() << "order action" << int(permission) << "refused: no permission guard was provided";
    CustomToast::showFailedCustomToast(l10n::tr("order_detail_permissions_not_checked"));
    return false;
}

}   // namespace ordering
