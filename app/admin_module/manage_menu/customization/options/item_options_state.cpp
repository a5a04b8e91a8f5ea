/*
 * Reads one item's detail from the repository and spreads it over the name, the price and the
 * options holder. A load announces itself twice through `changed`, once when it starts and once
 * when it ends, and by the second signal the new values or the failure flag are in place.
 */
#include "admin_module/manage_menu/customization/options/item_options_state.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/form/item_options_controller.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/shared/master_list_steps.h"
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
    // A call during a running load returns without a signal, so two replies never compete for the
    // same fields.
    if (m_isLoading)
        co_return;
    m_isLoading = true;
    emit changed();
    // The state may be destroyed while the request is pending; after the wait no member may be
    // touched before this pointer is checked.
    QPointer<ItemOptionsState> self(this);
    std::optional<StoreItemDetailModel> stored;
    Operation operation = managemenu::menuOperation(QStringLiteral("Error loading item options: "),
                                                    QStringLiteral("managemenu_failed_to_load_item_details"));
    // Copied now, because the operation is moved away before the text may be needed.
    const QString failed = operation.texts->failed;
    auto running = runOperation(std::move(operation), [this, &stored]() -> QCoro::Task<> {
        auto reading = m_repository.getItemDetail(m_itemId, m_menuSync.selectedOutletId());
        // The reply is given kRequestLimit, 15 seconds, to arrive.
        auto waiting =
            asyncutil::boundedBy(std::move(reading), kRequestLimit, QStringLiteral("getItemDetail"), m_timers);
        stored = co_await std::move(waiting);
    });
    const OperationOutcome outcome = co_await std::move(running);
    if (!self)
        co_return;
    if (outcome != OperationOutcome::Succeeded || !stored) {
        // A reply without the item is a failure the operation did not see.
        if (outcome == OperationOutcome::Succeeded)
            CustomToast::showFailedCustomToast(failed);
        m_loadFailed = true;
    } else {
        const ItemDetailModel &detail = stored->detail;
        m_itemName = detail.itemName.trimmed();
        // An item with variants is shown at its lowest variant price.
        m_price = detail.price;
        // The first readable variant price replaces the item's own price even when it is higher: a
        // price of 5 with variants at 8 and 6 shows 6. Without a readable variant price the item's
        // own stays.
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
