#include "ManageTable/service_management/controllers/service_provider.h"

#include "ManageTable/data/repositories/api_repository.h"
#include "ManageTable/utils/common_functions.h"
#include "core/local_db/local_store.h"
#include "core/utils/text_form.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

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
    auto loading = loadServices();
    co_await std::move(loading);
    auto running = handleAsync([this, childIds, floorId]() -> QCoro::Task<> {
        QList<shop::ServiceModel> moved;
        for (shop::ServiceModel service : std::as_const(m_services)) {
            bool touched = false;
            for (shop::TableChild &table : service.tables) {
                if (childIds.contains(table.id)) {
                    table.floor = floorId;
                    touched = true;
                }
            }
            if (touched)
                moved.append(service);
        }
        if (moved.isEmpty())
            co_return;
        // One call moves every given table, whichever service holds it.
        QList<int> ids;
        for (const QString &childId : childIds)
            ids.append(CommonFunctions::idNumber(childId));
        auto sending =
            m_repository.updateFloorBulk(ids, CommonFunctions::idNumber(floorId), CommonFunctions::shopIdText());
        const Json reply = co_await std::move(sending);
        const Json &success = textform::at(reply, "success");
        if (success != Json(true)) {
            const QString message = textform::text(reply, "message");
            const QString text = message.isEmpty() ? QStringLiteral("The tables were not moved") : message;
            CustomToast::showFailedCustomToast(text);
            throw OperationFailure(text);
        }
        for (const shop::ServiceModel &service : std::as_const(moved)) {
            if (const localdb::Status stored = service.save(); !stored)
                throw OperationFailure(stored.error());
        }
        m_services = m_store.box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox)).values();
        notify();
    });
    co_await std::move(running);
}

}   // namespace managetable
