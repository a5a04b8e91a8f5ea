#pragma once

#include "local_database_source/models/menu/menu_models.h"
#include "ordering_module/menu/data_source/menu_local_data_source.h"
#include "ordering_module/menu/models/menu_type.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace localdb {
class LocalStore;
}

namespace menu {

// One entry of the barcode index: the item, and the size whose barcode it is
// (none when the code is the item's own).
struct MenuBarcodeMatch {
    MenuItemModel item;
    std::optional<MenuItemSizeModel> size;
};

// The state of the ordering menu: the menu shown with its derived lists
// (flat items, barcode index, visible top-level categories), the category
// navigation, the searches and the loading flags. Every screen of the
// ordering workspace watches it. Loading (menu_loader.cpp) and filtering
// (menu_filter_provider.cpp) are parts of this one class.
class MenuProvider : public QObject {
    Q_OBJECT

public:
    static constexpr int kDealsCategoryId = -2;
    static constexpr int kAllItemsCategoryId = -1;
    static constexpr int kSearchDebounceMs = 300;

    // `store` holds the cached menus ("menu_database"); nullptr reads as an empty cache.
    explicit MenuProvider(localdb::LocalStore *store = nullptr, QObject *parent = nullptr);
    ~MenuProvider() override;

    // ---- state
    bool isLoading() const { return m_isLoading; }
    bool isAdditionalMenuLoading() const { return m_isAdditionalMenuLoading; }
    bool hasError() const { return m_hasError; }
    bool isClearingSampleMenu() const { return m_isClearingSampleMenu; }
    const std::optional<QString> &sampleMenuError() const { return m_sampleMenuError; }
    int selectedCategoryId() const { return m_selectedCategoryId; }
    // Moves on whenever a menu is loaded, so views drop the items they copied.
    int menuRevision() const { return m_menuRevision; }
    const std::optional<MenuCategoryModel> &selectedGridCategory() const { return m_selectedGridCategory; }
    int selectedMenuTab() const { return m_selectedMenuTab; }
    const std::optional<MenuModel> &currentMenu() const { return m_currentMenu; }
    const QString &selectedMenuName() const { return m_selectedMenuName; }
    const QList<MenuModel> &storedMenus() const { return m_storedMenus; }
    const QList<MenuItemModel> &allItems() const { return m_allItems; }
    const QList<MenuCategoryModel> &topLevelCategories() const { return m_topLevelCategories; }
    const QList<MenuCategoryModel> &navigationStack() const { return m_navigationStack; }
    const QString &searchItemCode() const { return m_searchItemCode; }
    const QString &searchItemName() const { return m_searchItemName; }

    bool isSearchActive() const { return !m_searchItemCode.isEmpty() || !m_searchItemName.isEmpty(); }
    std::optional<MenuCategoryModel> currentCategory() const;
    // Changes whenever what the item grid shows may change.
    QString searchKey() const;

    // ---- operations
    void setSelectedMenuTab(int index);
    void setSelectedCategoryId(int id);
    void setSelectedCategoryForGridView(const std::optional<MenuCategoryModel> &category);
    // The first visible category, unless one the menu shows is chosen
    // already (a tap made while the screen was still starting stays).
    void chooseFirstCategoryUnlessChosen();
    void setSearchItemName(const QString &text);
    void setSearchItemCode(const QString &text);
    void clearSearch();
    std::optional<MenuBarcodeMatch> findByBarcode(const QString &code) const;
    static QString normalizeBarcode(const QString &code);
    // Tests shorten the search debounce.
    void setSearchDebounceInterval(int ms);

    // ---- loading and switching (menu_loader.cpp)
    // Shows the cached main menu; the loading flag only on a first load.
    void loadLocalMenu();
    // Sets storedMenus to every cached menu; does not notify.
    void loadStoredMenus();
    // Shows the cached menu of the given menu's name.
    void switchMenu(const MenuModel &menu);
    // Shows a freshly downloaded main menu (the downloads call this).
    void showMenu(const MenuModel &menu);
    // Download flags, set by the downloads that fill this store.
    void setLoading(bool loading);
    void setHasError(bool hasError);
    // The main-menu download failed with no stored copy to stand in: sets
    // hasError, and a first load that then finds nothing stored keeps it
    // (an empty menu would hide the failure). Cleared by the next menu shown.
    void setDownloadFailed();
    // The error view's retry: loads the stored menu again and, when there is
    // still nothing to show after a failed download, asks for the download.
    void retryLoad();
    void setAdditionalMenuLoading(bool loading);
    // Sample-menu removal state: the flag, and the error text (cleared at start).
    void setClearingSampleMenu(bool clearing, std::optional<QString> error);

    // ---- filtering and navigation (menu_filter_provider.cpp)
    const QList<MenuCategoryModel> &visibleTopLevelCategories() const;
    bool hasDeals() const;
    bool isDealsView() const { return m_selectedCategoryId == kDealsCategoryId; }
    bool isAllItemsView() const { return m_selectedCategoryId == kAllItemsCategoryId; }
    QList<MenuCategoryModel> visibleSubCategories() const;
    bool canGoBack() const { return !m_navigationStack.isEmpty(); }
    QStringList breadcrumb() const;
    QList<MenuItemModel> getFilteredItems() const;
    QList<MenuDealModel> getFilteredDeals() const;
    void navigateToSubCategory(const MenuCategoryModel &category);
    void navigateBack();
    void jumpToBreadcrumbLevel(int level);
    void resetNavigation();

    // ---- weight and price entry (menu_item_customizer_provider.cpp)
    int editItemTabIndex() const { return m_editItemTabIndex; }
    const QString &editItemInput() const { return m_editItemInput; }
    double editItemBasePrice() const { return m_editItemBasePrice; }
    const QString &editItemUnit() const { return m_editItemUnit; }
    double editItemQuantity() const { return m_editItemQuantity; }
    double editItemAmount() const { return m_editItemAmount; }
    std::optional<double> editItemPriceOverride() const { return m_editItemPriceOverride; }
    double editItemEffectivePrice() const { return m_editItemPriceOverride.value_or(m_editItemBasePrice); }
    // Tab 1 (quantity), empty input, quantity 1 at the base price, no override.
    void initEditItemDialog(const QString &unit, double basePrice);
    void clearEditItemInput();
    void setEditItemTabIndex(int index);
    // One keypad key ("0".."9", ".", "backspace") at the field's selection
    // [selectionStart, selectionEnd] (negative: the end of the text). Returns
    // the cursor after the key, or none when the key was ignored.
    std::optional<int> handleEditItemKeyPress(const QString &key, int selectionStart, int selectionEnd);
    // The header's quantity: 3 decimals, "000" dropped, "00" down to one.
    static QString formatEditQuantity(double quantity);

signals:
    void changed();
    // The downloads that fill this store are asked to fetch the main menu again.
    void downloadRequested();

private:
    void applySearch(QString &applied, QTimer &timer, QString *pending, const QString &text);
    void rebuildBarcodeIndex();
    // A menu just shown opens on its first visible category unless the
    // selection names one of them; does not notify.
    void keepOrChooseFirstCategory();
    void indexBarcode(const std::optional<QString> &barcode, const MenuItemModel &item,
                      const std::optional<MenuItemSizeModel> &size);
    void cacheAllItems();
    static void collectItemsRecursively(const MenuCategoryModel &category, QList<MenuItemModel> &items);
    std::optional<MenuModel> readStoredMenu(const QString &name) const;
    static const MenuCategoryModel *findCategoryRecursively(const QList<MenuCategoryModel> &categories, int id);
    static const MenuCategoryModel *findCategoryRecursively(const std::vector<MenuCategoryModel> &categories, int id);
    const MenuCategoryModel *findInMenu(int id) const;

    MenuLocalDataSource m_local;
    bool m_isClearingSampleMenu = false;
    std::optional<QString> m_sampleMenuError;
    int m_selectedCategoryId = 0;
    int m_menuRevision = 0;
    std::optional<MenuCategoryModel> m_selectedGridCategory;
    int m_selectedMenuTab = 0;
    bool m_isLoading = true;
    bool m_isAdditionalMenuLoading = false;
    bool m_hasError = false;
    bool m_downloadFailed = false;
    std::optional<MenuModel> m_currentMenu;
    QString m_selectedMenuName;
    QList<MenuModel> m_storedMenus;
    QList<MenuItemModel> m_allItems;
    QHash<QString, MenuBarcodeMatch> m_barcodeIndex;
    QList<MenuCategoryModel> m_topLevelCategories;
    mutable std::optional<QList<MenuCategoryModel>> m_visibleCategoriesCache;
    mutable bool m_visibleCategoriesCacheAllItems = false;
    QList<MenuCategoryModel> m_navigationStack;
    QString m_searchItemCode;
    QString m_searchItemName;
    QString m_pendingItemCode;
    QString m_pendingItemName;
    QTimer m_itemCodeDebounce;
    void calculateEditItem();
    int m_editItemTabIndex = 1;
    QString m_editItemInput;
    double m_editItemBasePrice = 0;
    QString m_editItemUnit;
    double m_editItemQuantity = 1;
    double m_editItemAmount = 0;
    std::optional<double> m_editItemPriceOverride;
    QTimer m_itemNameDebounce;
};

}   // namespace menu
