/*
 * Holds the entries of one open order editor and stores them on request. reorder changes the local
 * list and announces it through changed; save sends a snapshot and, once it is accepted, notifies
 * the menu sync provider before returning the stored order. m_isSaving keeps a second save from
 * starting meanwhile.
 */
#include "admin_module/manage_menu/customization/options/customization_sequence_controller.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/assignment_parts.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QPointer>

namespace manageitem {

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
    // A move that changes nothing or points outside the list emits no signal. With three entries,
    // 0 to 2 is carried out and 0 to 3 is ignored.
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
    // The controller may be destroyed while a request is awaited, so self is checked after each
    // await before a member is touched.
    QPointer<CustomizationSequenceController> self(this);
    // Entries can still be reordered during the request; the returned order has to be the one that
    // was sent, not the current one.
    const QList<CustomizationSequenceModel> sent = m_entries;
    auto storing = assignment::answerOf(
        this, [this, sent] { return m_repository.updateCustomizationSequence(m_itemId, sent); },
        QStringLiteral("updateCustomizationSequence"), kRequestLimit, m_timers,
        "Error updating customization sequence:", "managemenu_failed_to_update_sequence");
    const auto answer = co_await std::move(storing);
    if (!self)
        co_return std::nullopt;
    std::optional<QList<CustomizationSequenceModel>> stored;
    const auto &result = answer.value;
    // A failed answer leaves stored empty but still reaches the reset of m_isSaving below, so the
    // user can save again.
    if (answer.failed()) {
        // Told by the call's operation.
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
