#include "admin_module/manage_menu/customization/options/item_options_state.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/form/item_options_controller.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "core/utils/time_bound.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace manageitem {

ItemOptionsState::ItemOptionsState(qint64 itemId, ManageItemRepository &repository,
                                   menusync::MenuSyncProvider &menuSync, QObject *parent, IntervalTimerFactory timers)
    : QObject(parent), m_itemId(itemId), m_repository(repository), m_menuSync(menuSync), m_timers(std::move(timers)),
      m_options(new ItemOptionsController(this))
{
}

QCoro::Task<> ItemOptionsState::load()
{
    if (m_isLoading)
        co_return;
    m_isLoading = true;
    emit changed();
    QPointer<ItemOptionsState> self(this);
    std::exception_ptr failure;
    std::optional<StoreItemDetailModel> stored;
    try {
        auto reading = m_repository.getItemDetail(m_itemId, m_menuSync.selectedOutletId());
        auto waiting =
            asyncutil::boundedBy(std::move(reading), kRequestLimit, QStringLiteral("getItemDetail"), m_timers);
        stored = co_await std::move(waiting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure || !stored) {
        const char *key = "managemenu_failed_to_load_item_details";
        if (failure) {
            qDebug().noquote() << "Error loading item options:" << describeFailure(failure);
            try {
                std::rethrow_exception(failure);
            } catch (const asyncutil::TimeoutError &) {
                key = "managemenu_timeout__please_check_your_internet_connection";
            } catch (...) {
                const OperationOutcome outcome = outcomeOf(failure);
                if (outcome == OperationOutcome::NoConnection)
                    key = "managemenu_no_internet_connection";
                else if (outcome == OperationOutcome::TimedOut)
                    key = "managemenu_timeout__please_check_your_internet_connection";
            }
        }
        CustomToast::showFailedCustomToast(l10n::tr(key));
        m_loadFailed = true;
    } else {
        const ItemDetailModel &detail = stored->detail;
        m_itemName = detail.itemName.trimmed();
        // An item with variants is shown at its lowest variant price.
        m_price = detail.price;
        bool first = true;
        for (const AssignedVariantModel &variant : detail.variants) {
            bool ok = false;
            const double price = variant.price.trimmed().toDouble(&ok);
            if (!ok)
                continue;
            m_price = first ? price : std::min(m_price, price);
            first = false;
        }
        m_options->seed(detail.choices, detail.extras, detail.variants, detail.customizationOrder);
        m_loadFailed = false;
    }
    m_isLoading = false;
    emit changed();
}

}   // namespace manageitem
