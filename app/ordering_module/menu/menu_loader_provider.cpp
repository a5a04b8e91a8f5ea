#include "ordering_module/menu/menu_loader_provider.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

#include <functional>

namespace menu {

namespace {

QString sampleMenuErrorText()
{
    return QStringLiteral("Couldn't clear the sample menu. Something Went Wrong and try again.");
}

// The menu's own failure toasts: a lost connection and a time-out have fixed
// texts, anything else is logged under `name` and shown by `other`.
void toastMenuFailure(const std::exception_ptr &failure, const char *name,
                      const std::function<void(const QString &detail)> &other)
{
    const QString detail = describeFailure(failure);
    switch (outcomeOf(failure)) {
    case OperationOutcome::NoConnection:
        qWarning().noquote() << QString::fromLatin1(name) << "no connection:" << detail;
        CustomToast::showFailedCustomToast(l10n::tr("menu_screen_no_internet_connection_please_check_your_network"));
        break;
    case OperationOutcome::TimedOut:
        qWarning().noquote() << QString::fromLatin1(name) << "timed out:" << detail;
        CustomToast::showFailedCustomToast(l10n::tr("menu_screen_request_timed_out_please_try_again_later"));
        break;
    case OperationOutcome::Failed:
    case OperationOutcome::Succeeded:
        qWarning().noquote() << QStringLiteral("Error in %1: ").arg(QString::fromLatin1(name)) + detail;
        other(detail);
        break;
    }
}

}   // namespace

MenuLoaderProvider::MenuLoaderProvider(MenuRepository &repository, MenuProvider *menu, QObject *parent)
    : QObject(parent), m_repository(&repository), m_menu(menu)
{
    followRetries();
}

MenuLoaderProvider::MenuLoaderProvider(ApiClient &client, localdb::LocalStore &store, MenuProvider *menu,
                                       QObject *parent)
    : QObject(parent), m_ownedLocal(std::make_unique<MenuLocalDataSource>(&store)),
      m_ownedRepository(std::make_unique<MenuRepository>(client, m_ownedLocal.get())),
      m_repository(m_ownedRepository.get()), m_menu(menu)
{
    followRetries();
}

// The error view's retry asks for the main menu again.
void MenuLoaderProvider::followRetries()
{
    if (m_menu) {
        connect(m_menu, &MenuProvider::downloadRequested, this, [this] {
            auto fetching = fetchMenu();
            QCoro::connect(std::move(fetching), this, [](bool) {});
        });
    }
}

MenuLoaderProvider::~MenuLoaderProvider() = default;

void MenuLoaderProvider::setLoading(bool loading)
{
    m_isLoading = loading;
    emit changed();
}

void MenuLoaderProvider::reloadStoredMenus()
{
    if (!m_menu)
        return;
    try {
        m_menu->loadStoredMenus();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error in loadStoredMenus: " + QString::fromLocal8Bit(e.what());
    }
}

void MenuLoaderProvider::loadLocalMenu()
{
    if (m_menu)
        m_menu->loadLocalMenu();
}

localdb::Status MenuLoaderProvider::clearAllMenuData()
{
    return m_repository->clearMenu();
}

QCoro::Task<std::optional<MenuFetch>> MenuLoaderProvider::downloadMainMenu()
{
    if (m_menu) {
        m_menu->setLoading(true);
        m_menu->setHasError(false);
    }
    std::optional<MenuFetch> fetched;
    std::exception_ptr failure;
    try {
        auto fetching = m_repository->getRestaurantMenu();
        fetched = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_menu) {
        if (fetched)
            m_menu->showMenu(fetched->menu);
        else
            m_menu->setDownloadFailed();
    }
    if (failure) {
        toastMenuFailure(failure, "fetchMenu", [](const QString &detail) {
            QString shown = detail;
            shown.remove(QStringLiteral("Exception: "));
            CustomToast::showDetailedFailedCustomToast(shown);
        });
    }
    if (m_menu)
        m_menu->setLoading(false);
    co_return fetched;
}

QCoro::Task<bool> MenuLoaderProvider::fetchMenu()
{
    auto downloading = downloadMainMenu();
    const std::optional<MenuFetch> fetched = co_await std::move(downloading);
    co_return fetched.has_value();
}

QCoro::Task<std::optional<QList<MenuModel>>> MenuLoaderProvider::downloadAdditionalMenus()
{
    if (m_menu)
        m_menu->setAdditionalMenuLoading(true);
    std::optional<QList<MenuModel>> menus;
    std::exception_ptr failure;
    try {
        auto fetching = m_repository->getAdditionalMenus();
        menus = co_await std::move(fetching);
        reloadStoredMenus();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        menus.reset();
        toastMenuFailure(failure, "fetchAdditionalMenus", [](const QString &) {
            CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
        });
    }
    if (m_menu)
        m_menu->setAdditionalMenuLoading(false);
    co_return menus;
}

QCoro::Task<bool> MenuLoaderProvider::fetchAdditionalMenus()
{
    auto downloading = downloadAdditionalMenus();
    const std::optional<QList<MenuModel>> menus = co_await std::move(downloading);
    co_return menus.has_value();
}

QCoro::Task<> MenuLoaderProvider::fetchRestaurantDetails()
{
    try {
        auto fetching = m_repository->fetchRestaurantDetails();
        co_await std::move(fetching);
    } catch (...) {
        qWarning().noquote() << QString::fromLatin1("Error in fetchRestaurantDetails: ")
                                    + describeFailure(std::current_exception());
    }
}

QCoro::Task<> MenuLoaderProvider::refreshAllMenus()
{
    setLoading(true);
    // All three start at once; each reports its own failure.
    auto mainMenu = downloadMainMenu();
    auto additional = downloadAdditionalMenus();
    auto details = fetchRestaurantDetails();
    const std::optional<MenuFetch> main = co_await std::move(mainMenu);
    const std::optional<QList<MenuModel>> others = co_await std::move(additional);
    co_await std::move(details);

    const bool fresh = main && !main->fromCache && others;
    if (fresh) {
        QList<MenuModel> all{main->menu};
        all += *others;
        if (const localdb::Status kept = m_repository->replaceStoredMenus(all); !kept)
            qWarning().noquote() << QString::fromLatin1("Error in refreshAllMenus: ") + kept.error();
        reloadStoredMenus();
    }
    m_hasError = !fresh;
    setLoading(false);
}

QCoro::Task<bool> MenuLoaderProvider::clearDummyMenuData()
{
    const QString shopId = AppPref::getShopId().value_or(QString());
    if (shopId.isEmpty())
        co_return true;
    if (m_menu)
        m_menu->setClearingSampleMenu(true, std::nullopt);
    auto deleting = m_repository->deleteDemoMenuData(shopId);
    const bool removed = co_await std::move(deleting);
    if (!removed) {
        if (m_menu)
            m_menu->setClearingSampleMenu(false, sampleMenuErrorText());
        co_return false;
    }
    auto storing = AppPref::setIsDummyData(false);
    co_await std::move(storing);
    auto toggling = m_repository->toggleShopRealOrDummy(shopId);
    co_await std::move(toggling);   // its answer changes nothing here
    // The real menu replaces the cached sample menus only once it is here.
    auto mainMenu = downloadMainMenu();
    auto details = fetchRestaurantDetails();
    const std::optional<MenuFetch> main = co_await std::move(mainMenu);
    co_await std::move(details);
    if (main && !main->fromCache) {
        if (const localdb::Status kept = m_repository->replaceStoredMenus({main->menu}); !kept)
            qWarning().noquote() << QString::fromLatin1("Error in clearAllMenuData: ") + kept.error();
        reloadStoredMenus();
    }
    if (m_menu)
        m_menu->setClearingSampleMenu(false, std::nullopt);
    co_return true;
}

}   // namespace menu
