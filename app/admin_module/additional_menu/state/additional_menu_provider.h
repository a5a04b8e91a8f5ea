#pragma once

#include "admin_module/additional_menu/model/additional_menu_models.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>

#include <array>
#include <optional>

namespace additionalmenu {

class AdditionalMenuRepository;

// How a save of the editor ended.
enum class MenuSaveResult {
    Saved,                // sent, accepted and (a new menu) switched on
    SavedNotSwitchedOn,   // a new menu was made but switching it on failed: the editor now edits it
    Refused,              // not sent (the entries are not valid) or refused by the server
};

// The state behind the additional-menu screens: the menu list with its
// switches and the two-step editor of one menu (name and day rows, then the
// categories, items, sizes and their prices). Every failure ends in a toast;
// nothing is thrown to the screens.
class AdditionalMenuProvider : public QObject {
    Q_OBJECT

public:
    explicit AdditionalMenuProvider(AdditionalMenuRepository &repository, QObject *parent = nullptr);

    QString menuName() const { return m_menuName; }
    // The name field's own edits; no notification.
    void setMenuName(const QString &name) { m_menuName = name; }
    bool submit() const { return m_submit; }
    void setSubmit(bool submit);
    bool isEdit() const { return m_isEdit; }
    void setIsEdit(bool edit);
    std::optional<QString> menuId() const { return m_menuId; }
    void setMenuId(const QString &id);
    bool shouldDisableDefault() const { return m_shouldDisableDefault; }
    void toggleShouldDisableDefault(bool value);

    const std::array<AdditionalMenuDayTimeSelectionModel, 7> &dayRows() const { return m_days; }
    int dayRowsVersion() const { return m_daysVersion; }
    void updateDaySelection(int index, std::optional<QString> startTime, std::optional<QString> endTime,
                            std::optional<QString> availability);
    void applyToAll();
    void clearAllData();

    // The categories the price page shows: the edited menu's in edit mode, else all.
    const QList<AdditionalMenuCategoryModel> &shownCategories() const
    {
        return m_isEdit ? m_editCategories : m_allCategories;
    }
    bool isCategoryChosen(int categoryId) const { return m_chosenCategories.value(categoryId); }
    bool isItemChosen(int itemId) const { return m_chosenItems.value(itemId); }
    bool isSizeChosen(int itemId, int sizeId) const { return m_chosenSizes.value(itemId).value(sizeId); }
    bool anyCategoryChosen() const;
    std::optional<QString> itemPrice(int itemId) const;
    std::optional<QString> sizePrice(int itemId, int sizeId) const;
    void toggleCategory(int categoryId, const QList<AdditionalMenuItemModel> &items);
    void toggleItem(int itemId, int categoryId, const QList<AdditionalMenuItemModel> &items);
    void toggleSize(int itemId, int sizeId, int categoryId, const QList<AdditionalMenuItemModel> &items);
    // Stored as typed, no notification; a price is checked when the menu is saved.
    void setPrice(int itemId, const QString &price) { m_itemPrices[itemId] = price; }
    void setPrice(int itemId, int sizeId, const QString &price) { m_sizePrices[itemId][sizeId] = price; }

    bool isListLoading() const { return m_listLoading; }
    const QList<AdditionalMenuListItemModel> &menuList() const { return m_menuList; }
    bool isCatalogueBusy() const { return m_catalogueBusy; }
    bool isEditBusy() const { return m_editBusy; }
    bool isNameLoading() const { return m_nameLoading; }
    bool isTimingLoading() const { return m_timingLoading; }
    bool isDeleting() const { return m_deleting; }

    QCoro::Task<> fetchMenu();
    QCoro::Task<> fetchMenuData();
    QCoro::Task<> getMenuDataById(QString menuId);
    QCoro::Task<> getMenuNameById(QString menuId);
    QCoro::Task<> getMenuTimeById(QString menuId);

    // The checks of the time page's Next, in order; the failure text, none when they pass.
    std::optional<QString> timePageProblem() const;
    // The first chosen price that is not a non-negative decimal, as its failure text.
    std::optional<QString> priceProblem() const;

    QCoro::Task<MenuSaveResult> saveMenu();
    QCoro::Task<MenuSaveResult> updateMenu();
    // Whether the server took the switch; the list is reloaded after a success.
    QCoro::Task<bool> updateMenuStatus(int menuId, QString menuType, int status);
    QCoro::Task<bool> deleteAdditionalMenu(QString menuId);

    // The add and update body (for the wire and its tests).
    Json buildMenuBody() const;

signals:
    void changed();
    // The day rows changed (their version moved on).
    void dayRowsChanged();
    // The shown categories were replaced.
    void categoriesChanged();

private:
    void initializePrices(const QList<AdditionalMenuCategoryModel> &categories);
    void prefillPrices(const QList<AdditionalMenuCategoryModel> &selected);
    Json buildMenuItemList() const;
    void bumpDays();
    // Sets a flag and notifies.
    void setBusy(bool &flag, bool value);

    AdditionalMenuRepository &m_repository;
    QString m_menuName;
    bool m_submit = false;
    std::optional<QString> m_menuId;
    bool m_isEdit = false;
    bool m_shouldDisableDefault = true;
    std::array<AdditionalMenuDayTimeSelectionModel, 7> m_days;
    std::optional<int> m_lastChangedDay;
    int m_daysVersion = 0;
    QMap<int, bool> m_chosenCategories;
    QMap<int, bool> m_chosenItems;
    QMap<int, QMap<int, bool>> m_chosenSizes;
    QMap<int, QString> m_itemPrices;
    QMap<int, QMap<int, QString>> m_sizePrices;
    bool m_listLoading = false;
    QList<AdditionalMenuListItemModel> m_menuList;
    bool m_catalogueBusy = false;
    QList<AdditionalMenuCategoryModel> m_allCategories;
    bool m_editBusy = false;
    QList<AdditionalMenuCategoryModel> m_editCategories;
    bool m_nameLoading = false;
    bool m_timingLoading = false;
    bool m_deleting = false;
};

}   // namespace additionalmenu
