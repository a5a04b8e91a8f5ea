#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "shared/operation/run_operation.h"

#include <QDebug>
#include <QPointer>

namespace menusync {

QCoro::Task<QString> MenuSyncRepository::socketAPIUpdateMenu()
{
    // The shop id goes as text: shop 1234 sends "1234".
    jsonutil::Json body = jsonutil::Json::object();
    body["shopId"] = jsonutil::str(AppPref::getShopId().value_or(QString()));
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::KitchenDisplay, QStringLiteral("/api/v1/order/updatemenu"), std::move(body));
    request.successRule = SuccessRule::AnyBody;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (result)
        co_return QString::fromUtf8(result.value().raw);
    const ApiError &error = result.error();
    if (error.kind == ApiErrorKind::ServerError)
        co_return QString();
    throw OperationFailure(error);
}

MenuSyncProvider::MenuSyncProvider(MenuSyncRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

QString MenuSyncProvider::selectedOutletId() const
{
    if (m_selectedOutletId)
        return *m_selectedOutletId;
    return AppPref::getShopId().value_or(QString());
}

void MenuSyncProvider::setSelectedOutletId(const QString &id)
{
    m_selectedOutletId = id;
    emit changed();
}

QCoro::Task<> MenuSyncProvider::updateMenuChange()
{
    QPointer<MenuSyncProvider> self(this);
    emit changed();
    // A flag that cannot be stored must not cost the other terminals the
    // notice: both failures are logged, neither stops the other step.
    try {
        auto storing = AppPref::setIsDiscountGroupMenuSync(true);
        if (!co_await std::move(storing))
            qDebug().noquote() << "Error updating menu sync: the menu-change flag could not be stored";
    } catch (...) {
        qDebug().noquote() << "Error updating menu sync: " + describeFailure(std::current_exception());
    }
    if (!self)
        co_return;
    try {
        auto sending = m_repository.socketAPIUpdateMenu();
        co_await std::move(sending);
    } catch (...) {
        qDebug().noquote() << "Error updating menu sync: " + describeFailure(std::current_exception());
    }
    if (self)
        emit changed();
}

}   // namespace menusync
