#include "admin_module/manage_menu/customization/options/customization_sequence_controller.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "core/utils/time_bound.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

namespace manageitem {

namespace {

void showFailure(const std::exception_ptr &failure)
{
    const char *key = "managemenu_failed_to_update_sequence";
    try {
        std::rethrow_exception(failure);
    } catch (const asyncutil::TimeoutError &) {
        key = "managemenu_timeout__please_check_your_internet_connection";
    } catch (...) {
        switch (outcomeOf(failure)) {
        case OperationOutcome::NoConnection:
            key = "managemenu_no_internet_connection";
            break;
        case OperationOutcome::TimedOut:
            key = "managemenu_timeout__please_check_your_internet_connection";
            break;
        case OperationOutcome::Succeeded:
        case OperationOutcome::Failed:
            break;
        }
    }
    CustomToast::showFailedCustomToast(l10n::tr(key));
}

}   // namespace

CustomizationSequenceController::CustomizationSequenceController(qint64 itemId,
                                                                 QList<CustomizationSequenceModel> entries,
                                                                 ManageItemRepository &repository,
                                                                 menusync::MenuSyncProvider &menuSync, QObject *parent,
                                                                 IntervalTimerFactory timers)
    : QObject(parent), m_itemId(itemId), m_entries(std::move(entries)), m_repository(repository), m_menuSync(menuSync),
      m_timers(std::move(timers))
{
}

void CustomizationSequenceController::reorder(int from, int to)
{
    const int count = int(m_entries.size());
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    m_entries.move(from, to);
    emit changed();
}

QCoro::Task<std::optional<QList<CustomizationSequenceModel>>> CustomizationSequenceController::save()
{
    if (m_isSaving || m_entries.isEmpty())
        co_return std::nullopt;
    m_isSaving = true;
    emit changed();
    QPointer<CustomizationSequenceController> self(this);
    const QList<CustomizationSequenceModel> sent = m_entries;
    std::exception_ptr failure;
    ItemWriteResult result;
    try {
        auto storing = m_repository.updateCustomizationSequence(m_itemId, sent);
        auto waiting = asyncutil::boundedBy(std::move(storing), kRequestLimit,
                                            QStringLiteral("updateCustomizationSequence"), m_timers);
        result = co_await std::move(waiting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return std::nullopt;
    std::optional<QList<CustomizationSequenceModel>> stored;
    if (failure) {
        qDebug().noquote() << "Error updating customization sequence:" << describeFailure(failure);
        showFailure(failure);
    } else if (!result.success) {
        CustomToast::showDetailedFailedCustomToast(result.message);
    } else {
        auto notice = m_menuSync.updateMenuChange();
        co_await std::move(notice);
        if (!self)
            co_return std::nullopt;
        CustomToast::showCustomToast(result.message);
        stored = sent;
    }
    m_isSaving = false;
    emit changed();
    co_return stored;
}

}   // namespace manageitem
