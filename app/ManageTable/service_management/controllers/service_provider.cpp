/*
 * Keeps a list of services read from the local box and moves tables between floors. Both
 * coroutines run their work inside handleAsync, and listeners learn of new state through notify().
 * A move reloads the list, sends one bulk request, rewrites the stored services and then reads
 * them again.
 */
#include "ManageTable/service_management/controllers/service_provider.h"

#include "ManageTable/data/repositories/api_repository.h"
#include "ManageTable/utils/common_functions.h"
#include "core/local_db/local_store.h"
#include "core/utils/text_form.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <algorithm>

namespace managetable {

ServiceProvider::ServiceProvider(ApiRepository &repository, localdb::LocalStore &store, QObject *parent)
    : BaseProvider(parent), m_repository(repository), m_store(store)
{
}

void ServiceProvider::selectFloor(const QString &floorId)
{
    m_selectedFloorId = floorId;
    notify();
}

QCoro::Task<> ServiceProvider::loadServices()
{
    auto running = handleAsync([this]() -> QCoro::Task<> {
        const QString name = QString::fromLatin1(shop::kServiceBox);
        m_store.openBox(name);
        m_services = m_store.box<shop::ServiceModel>(name).values();
        notify();
        co_return;
    });
    co_await std::move(running);
}

QCoro::Task<> ServiceProvider::moveTableToFloor(QStringList childIds, QString floorId)
{
    // The check below searches m_services, so the list has to be filled from the box first.
    auto loading = loadServices();
    co_await std::move(loading);
    auto running = handleAsync([this, childIds, floorId]() -> QCoro::Task<> {
        const bool anyStored = std::any_of(m_services.cbegin(), m_services.cend(), [&](const shop::ServiceModel &s) {
            return std::any_of(s.tables.cbegin(), s.tables.cend(),
                               [&](const shop::TableChild &t) { return childIds.contains(t.id); });
        });
        // When no stored service holds a given id, the move ends normally, with no request, toast
        // or exception.
        if (!anyStored)
            co_return;
        // One call moves every given table, whichever service holds it.
        QList<int> ids;
        // The request takes numeric ids, while the stored tables are matched further down by the
        // original text ids.
        for (const QString &childId : childIds)
            ids.append(CommonFunctions::idNumber(childId));
        auto sending =
            m_repository.updateFloorBulk(ids, CommonFunctions::idNumber(floorId), CommonFunctions::shopIdText());
        const Json reply = co_await std::move(sending);
        const Json &success = textform::at(reply, "success");
        // Compared with JSON true itself, so a reply with another value here counts as a refusal.
        if (success != Json(true)) {
            const QString message = textform::text(reply, "message");
            const QString text = message.isEmpty() ? QStringLiteral("The tables were not moved") : message;
            CustomToast::showFailedCustomToast(text);
            // Leaves before the box is touched, so the stored floors stay as they were.
            throw OperationFailure(text);
        }
        // The services as stored now: the copies read before the call may be older.
        auto box = m_store.box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox));
        for (const shop::ServiceModel &service : box.values())
            CommonFunctions::changeStoredTables(m_store, service.boxKey(), childIds,
                                                [&floorId](shop::TableChild &table) { table.floor = floorId; });
        // Read again after the writes, otherwise listeners would be shown the old floors.
        m_services = box.values();
        notify();
    });
    co_await std::move(running);
}

}   // namespace managetable
