// Loading and switching of the menu shown: the cached copies in the local
// store, and the derived lists rebuilt after every change of menu.

#include "ordering_module/menu/controller/menu_provider.h"

#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "local_database_source/models/menu/menu_store.h"
#include "ordering_module/menu/utils/category_visibility_utils.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

#include <algorithm>

#include <stdexcept>

namespace menu {

// The key joins the menu name with the current shop id, so the result depends on which shop is set
// in the preferences.
std::optional<MenuModel> MenuProvider::readStoredMenu(const QString &name) const
{
    return m_local.getMenu(menuBoxKey(name, AppPref::getShopId().value_or(QString())));
}

// A first load is one with no menu held yet; only then are the loading and error flags touched and
// changed() sent.
void MenuProvider::loadLocalMenu()
{
    const bool firstLoad = !m_currentMenu.has_value();
    if (firstLoad) {
        m_isLoading = true;
        m_hasError = false;
        emit changed();
    }
    try {
        const QString mainName = QString::fromLatin1(kMainMenuName);
        if (std::optional<MenuModel> stored = readStoredMenu(mainName)) {
            m_currentMenu = std::move(stored);
            m_selectedMenuName = mainName;
            m_downloadFailed = false;   // the stored copy stands in
            // Must run before a category is chosen, because the choice reads the visible row that
            // this call resets and rebuilds.
            cacheAllItems();
            keepOrChooseFirstCategory();
        }
        loadStoredMenus();
    } catch (const std::exception &e) {
        // With a menu already on screen a failed read is just logged, so the error view does not
        // take its place.
        qDebug().noquote() << "Error in loadLocalMenu: " + QString::fromLocal8Bit(e.what());
        if (firstLoad)
            m_hasError = true;
    }
    // The error flag was cleared at the start of the load, so an earlier failed download has to
    // raise it again. Finding a stored copy would have cleared m_downloadFailed above.
    if (firstLoad && !m_currentMenu && m_downloadFailed)
        m_hasError = true;
    if (firstLoad) {
        m_isLoading = false;
        emit changed();
    }
}

void MenuProvider::loadStoredMenus()
{
    // A read that throws leaves the previous list in place; loadLocalMenu() and showMenu() catch
    // the exception.
    m_storedMenus = m_local.getAllMenus();
}

// Only the name is taken from the argument; the content is read from the store. When nothing is
// stored under that name, the current menu, category and searches all stay.
void MenuProvider::switchMenu(const MenuModel &menu)
{
    const QString name = menu.menuName.value_or(QString());
    if (menu.menuName && *menu.menuName == m_selectedMenuName)
        return;
    m_isLoading = true;
    m_hasError = false;
    emit changed();
    try {
        if (std::optional<MenuModel> stored = readStoredMenu(name)) {
            m_currentMenu = std::move(stored);
            m_selectedMenuName = m_currentMenu->menuName.value_or(QString());
            cacheAllItems();
            const QList<MenuCategoryModel> &visible = visibleTopLevelCategories();
            // The old selection is not kept, as its id belongs to the previous menu. In a menu
            // with deals this selects the Deals entry.
            m_selectedCategoryId = visible.isEmpty() ? 0 : visible.first().categryId.value_or(0);
            // Also drops text still waiting for its delay, which would otherwise filter the new
            // menu a moment later.
            clearSearch();
        }
    } catch (const std::exception &e) {
        m_hasError = true;
        qDebug().noquote() << "Error in switchMenu: " + QString::fromLocal8Bit(e.what());
        CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
    }
    m_isLoading = false;
    emit changed();
}

void MenuProvider::keepOrChooseFirstCategory()
{
    // The category grid layout opens on its grid: nothing chosen there is a choice.
    if (m_selectedGridCategory)
        return;
    const QList<MenuCategoryModel> &visible = visibleTopLevelCategories();
    // The row includes Deals and All Items, so choosing either survives a reload as long as its
    // entry is still shown. With an empty row the old id stays.
    const bool shown = std::any_of(visible.begin(), visible.end(), [this](const MenuCategoryModel &category) {
        return category.categryId.value_or(0) == m_selectedCategoryId;
    });
    if (!shown && !visible.isEmpty())
        m_selectedCategoryId = visible.first().categryId.value_or(0);
}

void MenuProvider::chooseFirstCategoryUnlessChosen()
{
    // keepOrChooseFirstCategory() neither reports nor signals a change, so the ids are compared. A
    // new category makes the opened path meaningless, hence the clearing.
    const int before = m_selectedCategoryId;
    keepOrChooseFirstCategory();
    if (m_selectedCategoryId == before)
        return;
    m_navigationStack.clear();
    emit changed();
}

void MenuProvider::retryLoad()
{
    // Has to come first: finding a stored main menu clears m_downloadFailed, and the test below
    // relies on that.
    loadLocalMenu();
    if (m_downloadFailed)
        emit downloadRequested();   // nothing stored stands in
    else if (m_currentMenu)
        setHasError(false);
}

void MenuProvider::showMenu(const MenuModel &menu)
{
    m_downloadFailed = false;
    m_currentMenu = menu;
    // Filed under the main menu's name whatever name the menu itself carries. The loading and
    // error flags are left to their setters.
    m_selectedMenuName = QString::fromLatin1(kMainMenuName);
    cacheAllItems();
    keepOrChooseFirstCategory();
    try {
        loadStoredMenus();
    } catch (const std::exception &e) {
        // The new menu is already in place, so a failure to list the stored ones does not undo it.
        qDebug().noquote() << "Error in loadStoredMenus: " + QString::fromLocal8Bit(e.what());
    }
    emit changed();
}

void MenuProvider::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit changed();
}

void MenuProvider::setHasError(bool hasError)
{
    if (m_hasError == hasError)
        return;
    m_hasError = hasError;
    emit changed();
}

void MenuProvider::setDownloadFailed()
{
    // Set before the error flag, because setHasError() may signal at once, and returns early when
    // the error is already showing.
    m_downloadFailed = true;
    setHasError(true);
}

void MenuProvider::setAdditionalMenuLoading(bool loading)
{
    if (m_isAdditionalMenuLoading == loading)
        return;
    m_isAdditionalMenuLoading = loading;
    emit changed();
}

void MenuProvider::setClearingSampleMenu(bool clearing, std::optional<QString> error)
{
    m_isClearingSampleMenu = clearing;
    m_sampleMenuError = std::move(error);
    emit changed();
}

// A category's own items come before those of its sub-categories. Nothing is merged, so an item
// listed in two categories appears twice.
void MenuProvider::collectItemsRecursively(const MenuCategoryModel &category, QList<MenuItemModel> &items)
{
    if (category.itemListWidget)
        items.append(*category.itemListWidget);
    if (category.subCategory) {
        for (const MenuCategoryModel &sub : *category.subCategory)
            collectItemsRecursively(sub, items);
    }
}

// Has to follow every change of m_currentMenu. The row cache and the navigation path are dropped
// first because both hold copies taken from the previous menu.
void MenuProvider::cacheAllItems()
{
    ++m_menuRevision;
    m_visibleCategoriesCache.reset();
    m_navigationStack.clear();
    if (!m_currentMenu) {
        m_allItems.clear();
        m_topLevelCategories.clear();
        m_barcodeIndex.clear();
        return;
    }
    m_allItems.clear();
    QList<MenuCategoryModel> topLevel;
    if (m_currentMenu->categoryList) {
        for (const MenuCategoryModel &category : *m_currentMenu->categoryList) {
            collectItemsRecursively(category, m_allItems);
            // A missing parent counts as top level. Items are collected from every entry, while
            // the visibility filter below applies to the row alone.
            if (category.parentId.value_or(0) == 0)
                topLevel.append(category);
        }
    }
    // Reads m_allItems, so it must wait until the collection above is complete.
    rebuildBarcodeIndex();
    m_topLevelCategories = CategoryVisibilityUtils::filterVisible(topLevel);
}

}   // namespace menu
