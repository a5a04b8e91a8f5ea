#include "ordering_module/menu/menu_loader_provider.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_store.h"
#include "shared/operation/run_operation.h"

#include <QDebug>

namespace menu {

namespace {

using json = nlohmann::ordered_json;

// The menu replies send "data" as an object, a list or the JSON text of either.
json decodedData(const json &body)
{
    const auto data = body.find("data");
    if (data == body.end() || data->is_null())
        return json();
    if (!data->is_string())
        return *data;
    const std::string text = data->get<std::string>();
    if (text.empty())
        return *data;
    json parsed = json::parse(text, nullptr, false);
    return parsed.is_discarded() ? json() : parsed;
}

} // namespace

MenuLoaderProvider::MenuLoaderProvider(ApiClient &client, localdb::LocalStore &store, QObject *parent)
    : QObject(parent), m_client(client), m_store(store)
{
}

QCoro::Task<> MenuLoaderProvider::refreshAllMenus()
{
    m_isLoading = true;
    m_hasError = false;
    emit changed();
    const QString shopId = AppPref::getShopId().value_or(QString());
    std::exception_ptr failure;
    try {
        ApiRequest request = ApiRequest::get(ApiEndpoint::Main,
                                             QString::fromLatin1("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026"));
        request.query.addQueryItem(QString::fromLatin1("shop_id"), shopId);
        request.successRule = SuccessRule::AnyJson;
        auto sending = m_client.send(std::move(request));
        const ApiResult result = co_await std::move(sending);
        const ApiResponse &response = requireOk(result);
        if (!response.body.is_object())
            throw OperationFailure(QString::fromLatin1("the menu reply is not a JSON object"));
        const json data = decodedData(response.body);
        if (!data.is_object() || data.empty())
            throw OperationFailure(QString::fromLatin1("No valid data in response"));
        const MenuModel main = mainMenuFromReply(data);
        const QString box = QString::fromLatin1(kMenuBox);
        if (const localdb::Result<localdb::Box *> opened = m_store.openBox(box); !opened)
            throw OperationFailure(opened.error());
        if (const localdb::Status stored = replaceStoredMenus(m_store.box<MenuModel>(box), {main}, shopId); !stored)
            throw OperationFailure(stored.error());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        m_hasError = true;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            qWarning().noquote() << "Error in fetchMenu: " + QString::fromLocal8Bit(e.what());
        } catch (...) {
            qWarning() << "Error in fetchMenu: unknown error";
        }
    }
    m_isLoading = false;
    emit changed();
}

} // namespace menu
