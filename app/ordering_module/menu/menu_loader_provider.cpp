/*
 * Runs the menu and shop downloads as operations that report their failures, and hands the outcome
 * to the attached menu store, which may be absent. The public fetches are thin wrappers over
 * downloadMainMenu() and downloadAdditionalMenus(), which also serve the full refresh; the sample
 * menu removal uses the first of them. The refresh and the removal cut the cache down only after
 * the downloads they depend on have come back, and then let the store read it again.
 */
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

// A menu download: a lost connection and a time-out show the menu's own
// texts, any other failure is logged as "Error in <name>: " and shows
// `failedText` (none when empty).
Operation menuOperation(QObject *owner, const char *name, QString failedText)
{
    Operation operation =
        loggedOperation(owner, QStringLiteral("Error in %1: ").arg(QString::fromLatin1(name)), QString());
    // This replaces the whole set of texts that loggedOperation() was given, so it has to come
    // after that call.
    operation.texts =
        OperationTexts{l10n::tr("menu_screen_no_internet_connection_please_check_your_network"),
                       l10n::tr("menu_screen_request_timed_out_please_try_again_later"), std::move(failedText)};
    return operation;
}

}   // namespace

MenuLoaderProvider::MenuLoaderProvider(MenuRepository &repository, MenuProvider *menu, QObject *parent)
    : QObject(parent), m_repository(&repository), m_menu(menu)
{
    followRetries();
}

// The owned repository keeps a raw pointer to the owned data source. The header declares the data
// source first, so it is built before the repository and destroyed after it; swapping those
// members would break this.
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
        // With this object as the context, the connection ends when it is destroyed. The result is
        // ignored because downloadMainMenu() has already shown the menu or the failure.
        connect(m_menu, &MenuProvider::downloadRequested, this, [this] {
            auto fetching = fetchMenu();
            QCoro::connect(std::move(fetching), this, [](bool) {});
        });
    }
}

MenuLoaderProvider::~MenuLoaderProvider() = default;

// The signal goes out on every call, even when the value stays the same. Callers that also change
// m_hasError set it beforehand, so one signal covers both.
void MenuLoaderProvider::setLoading(bool loading)
{
    m_isLoading = loading;
    emit changed();
}

void MenuLoaderProvider::reloadStoredMenus()
{
    if (!m_menu)
        return;
    // Reading the cache can throw when its box cannot be opened. The exception stops here, so that
    // a download that has already succeeded is not counted as failed.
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

// Shared by the retry, the full refresh and the sample menu removal. It returns the fetch together
// with its fromCache mark, which fetchMenu() drops and the other two need before they touch the
// cache.
QCoro::Task<std::optional<MenuFetch>> MenuLoaderProvider::downloadMainMenu()
{
    if (m_menu) {
        m_menu->setLoading(true);
        m_menu->setHasError(false);
    }
    // The lambda below fills this local by reference, which holds because the coroutine waits for
    // the operation before reading it. It stays empty when the repository throws.
    std::optional<MenuFetch> fetched;
    Operation operation = menuOperation(this, "fetchMenu", QString());
    // Any other failure is shown in its own words.
    operation.serverWords = [](const std::exception_ptr &failure) {
        QString shown = describeFailure(failure);
        // For example, "Exception: HTTP Error 500" is shown as "HTTP Error 500".
        shown.remove(QStringLiteral("Exception: "));
        return shown;
    };
    auto work = [this, &fetched]() -> QCoro::Task<> {
        auto fetching = m_repository->getRestaurantMenu();
        fetched = co_await std::move(fetching);
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    if (m_menu) {
        // A cached copy counts as fetched here, so the failed state is reached when neither the
        // server nor the cache gave a menu.
        if (fetched)
            m_menu->showMenu(fetched->menu);
        else
            m_menu->setDownloadFailed();
    }
    // Loading is cleared last, so the store does not leave that state before the menu or the
    // failure is in place.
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
    Operation operation =
        menuOperation(this, "fetchAdditionalMenus", l10n::tr("something_went_wrong_please_try_again"));
    auto work = [this, &menus]() -> QCoro::Task<> {
        auto fetching = m_repository->getAdditionalMenus();
        menus = co_await std::move(fetching);
        // The repository has put the menus into the cache by now, so the store can pick them up
        // from there.
        reloadStoredMenus();
    };
    auto running = runOperation(std::move(operation), work);
    // The list may already be filled when the operation ends in another outcome. The reset makes a
    // returned value stand for success alone.
    if (co_await std::move(running) != OperationOutcome::Succeeded)
        menus.reset();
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
    Operation operation = loggedOperation(this, QStringLiteral("Error in fetchRestaurantDetails: "), std::nullopt);
    auto work = [this]() -> QCoro::Task<> {
        auto fetching = m_repository->fetchRestaurantDetails();
        co_await std::move(fetching);
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
}

QCoro::Task<> MenuLoaderProvider::refreshAllMenus()
{
    setLoading(true);
    // All three start at once; each reports its own failure.
    auto mainMenu = downloadMainMenu();
    // A QCoro task starts running when it is created, so the three calls have to stand before the
    // first co_await. Awaiting one before creating the next would run the downloads one after
    // another.
    auto additional = downloadAdditionalMenus();
    auto details = fetchRestaurantDetails();
    const std::optional<MenuFetch> main = co_await std::move(mainMenu);
    const std::optional<QList<MenuModel>> others = co_await std::move(additional);
    co_await std::move(details);

    // Both parts are required because the list built below replaces the whole cache. With the main
    // menu from the cache and three additional menus downloaded, fresh is false and nothing is
    // removed.
    const bool fresh = main && !main->fromCache && others;
    if (fresh) {
        QList<MenuModel> all{main->menu};
        all += *others;
        // A failure here is only logged and the refresh still counts as fresh.
        if (const localdb::Status kept = m_repository->replaceStoredMenus(all); !kept)
            qWarning().noquote() << QString::fromLatin1("Error in refreshAllMenus: ") + kept.error();
        reloadStoredMenus();
    }
    // Set before setLoading(), whose signal tells listeners to look at both values.
    m_hasError = !fresh;
    setLoading(false);
}

// The steps run in a fixed order: the back end removes the sample menu, the local flag and the
// server's mark change, and then the real menu is downloaded. A refused removal stops before any
// of the later steps, so the shop stays a demonstration shop.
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
    // Written before the details are fetched below, because their reply carries the same flag and
    // stores it again. When that reply does not come, this value stays.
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
        // The list holds the main menu alone, so cached additional menus leave the cache as well.
        if (const localdb::Status kept = m_repository->replaceStoredMenus({main->menu}); !kept)
            qWarning().noquote() << QString::fromLatin1("Error in clearAllMenuData: ") + kept.error();
        reloadStoredMenus();
    }
    if (m_menu)
        m_menu->setClearingSampleMenu(false, std::nullopt);
    // Reports the removal, not the download: the answer is true even when the real menu could not
    // be fetched.
    co_return true;
}

}   // namespace menu
