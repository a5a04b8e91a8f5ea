#include "ordering_module/menu/menu_loader_provider.h"

#include "core/utils/json_utils.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "ordering_module/menu/controller/menu_provider.h"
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
    json parsed = jsonutil::parseOrDiscarded(text);
    return parsed.is_discarded() ? json() : parsed;
}

std::optional<MenuModel> storedMainMenu(localdb::LocalStore &store, const QString &shopId)
{
    const QString box = QString::fromLatin1(kMenuBox);
    if (const localdb::Result<localdb::Box *> opened = store.openBox(box); !opened)
        return std::nullopt;
    try {
        return storedMenu(store.box<MenuModel>(box), QString::fromLatin1(kMainMenuName), shopId);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error reading the stored menu: " + QString::fromLocal8Bit(e.what());
        return std::nullopt;
    }
}

constexpr std::chrono::seconds kDemoMenuTimeout{15};

QString sampleMenuErrorText()
{
    return QStringLiteral("Couldn't clear the sample menu. Something Went Wrong and try again.");
}

ApiRequest deleteDemoMenuRequest(const QString &shopId)
{
    ApiRequest request;
    request.method = "POST";
    request.endpoint = ApiEndpoint::Main;
    request.path = QStringLiteral("/api/Onboarding/DeleteDemoMenuData");
    request.query.addQueryItem(QStringLiteral("shop_id"), shopId);
    request.timeout = kDemoMenuTimeout;
    request.successRule = SuccessRule::AnyJson;
    return request;
}

ApiRequest toggleShopRequest(const QString &shopId)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/ToggleShopRealOrDummy"));
    request.query.addQueryItem(QStringLiteral("shopId"), shopId);
    request.timeout = kDemoMenuTimeout;
    request.successRule = SuccessRule::AnyBody;
    return request;
}

} // namespace

MenuLoaderProvider::MenuLoaderProvider(ApiClient &client, localdb::LocalStore &store, MenuProvider *menu,
                                       QObject *parent)
    : QObject(parent), m_client(client), m_repository(client), m_store(store), m_menu(menu)
{
    if (m_menu) {
        connect(m_menu, &MenuProvider::downloadRequested, this, [this] {
            auto fetching = fetchMainMenu();
            QCoro::connect(std::move(fetching), this, [] {});
        });
    }
}

void MenuLoaderProvider::loadLocalMenu()
{
    if (m_menu)
        m_menu->loadLocalMenu();
}

localdb::Status MenuLoaderProvider::clearAllMenuData()
{
    const QString box = QString::fromLatin1(kMenuBox);
    if (const localdb::Result<localdb::Box *> opened = m_store.openBox(box); !opened)
        return localdb::Status::failure(opened.error());
    return m_store.box<MenuModel>(box).clear();
}

QCoro::Task<bool> MenuLoaderProvider::deleteDemoMenuData(QString shopId)
{
    ApiRequest request = deleteDemoMenuRequest(shopId);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok()) {
        qWarning().noquote() << QString::fromLatin1("Error in deleteDemoMenuData: ") + result.error().message;
        co_return false;
    }
    const json &body = result.value().body;
    const bool removed = result.value().status == 200 && body.is_object() && body.value("success", json()) == true;
    co_return removed;
}

QCoro::Task<bool> MenuLoaderProvider::toggleShopRealOrDummy(QString shopId)
{
    ApiRequest request = toggleShopRequest(shopId);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok()) {
        qWarning().noquote() << QString::fromLatin1("Error in toggleShopRealOrDummy: ") + result.error().message;
        co_return false;
    }
    co_return result.value().status == 200;
}

QCoro::Task<bool> MenuLoaderProvider::clearDummyMenuData()
{
    const QString shopId = AppPref::getShopId().value_or(QString());
    if (shopId.isEmpty())
        co_return true;
    if (m_menu)
        m_menu->setClearingSampleMenu(true, std::nullopt);
    auto deleting = deleteDemoMenuData(shopId);
    const bool removed = co_await std::move(deleting);
    if (!removed) {
        if (m_menu)
            m_menu->setClearingSampleMenu(false, sampleMenuErrorText());
        co_return false;
    }
    auto storing = AppPref::setIsDummyData(false);
    co_await std::move(storing);
    auto toggling = toggleShopRealOrDummy(shopId);
    co_await std::move(toggling);  // its answer changes nothing here
    if (const localdb::Status cleared = clearAllMenuData(); !cleared)
        qWarning().noquote() << QString::fromLatin1("Error in clearAllMenuData: ") + cleared.error();
    auto refreshing = refreshAllMenus();
    co_await std::move(refreshing);
    if (m_menu)
        m_menu->setClearingSampleMenu(false, std::nullopt);
    co_return true;
}

QCoro::Task<> MenuLoaderProvider::refreshAllMenus()
{
    // Both start at once; each reports its own failure.
    auto menuDownload = fetchMainMenu();
    auto details = fetchRestaurantDetails();
    co_await std::move(menuDownload);
    co_await std::move(details);
}

QCoro::Task<> MenuLoaderProvider::fetchRestaurantDetails()
{
    try {
        auto fetching = m_repository.fetchRestaurantDetails();
        co_await std::move(fetching);
    } catch (const OperationFailure &e) {
        qWarning().noquote() << QString::fromLatin1("Error in fetchRestaurantDetails: ") + e.message();
    } catch (const std::exception &e) {
        qWarning().noquote() << QString::fromLatin1("Error in fetchRestaurantDetails: ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        qWarning() << "Error in fetchRestaurantDetails: unknown error";
    }
}

QCoro::Task<> MenuLoaderProvider::fetchMainMenu()
{
    m_isLoading = true;
    m_hasError = false;
    emit changed();
    if (m_menu) {
        m_menu->setLoading(true);
        m_menu->setHasError(false);
    }
    std::optional<MenuModel> downloaded;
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
        // Only the main menu's entry: the stored additional menus stay.
        if (const localdb::Status stored = storeMenu(m_store.box<MenuModel>(box), main, shopId); !stored)
            throw OperationFailure(stored.error());
        downloaded = main;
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
    if (m_menu) {
        if (downloaded) {
            m_menu->showMenu(*downloaded);
        } else if (std::optional<MenuModel> stored = storedMainMenu(m_store, shopId)) {
            // The counter keeps selling from the stored copy; nothing is
            // put over it.
            if (!m_menu->currentMenu())
                m_menu->showMenu(*stored);
        } else {
            m_menu->setDownloadFailed();
        }
        m_menu->setLoading(false);
    }
    m_isLoading = false;
    emit changed();
}

} // namespace menu
