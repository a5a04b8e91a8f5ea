/*
 * Holds the state of the additional-menu screens and turns it into the body that is sent when a
 * menu is saved. Choices and typed prices live in maps keyed by category, item and size id,
 * separate from the loaded categories, and are joined with them when the body is built. Loading
 * calls fill the lists, day rows and prices; toggles and edits change the maps and emit signals; a
 * save checks the prices, builds the body and hands it to the repository. Each request raises a
 * busy flag or flips a switch first, and a std::exception from the repository ends in a log line
 * and a toast. The prices must be seeded before the saved ones are laid over them, because seeding
 * empties both price maps.
 */
#include "admin_module/additional_menu/state/additional_menu_provider.h"

#include "admin_module/additional_menu/repository/additional_menu_repository.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QRegularExpression>

#include <exception>

namespace additionalmenu {

namespace {

// The position here is the row index in m_days, and getMenuTimeById finds a row by comparing these
// names without regard to case.
constexpr const char *kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QString genericFailure()
{
    return l10n::tr("something_went_wrong_please_try_again");
}

// The exception text goes to the debug log alone; the toasts show translated texts instead.
void logFailure(const char *operation, const std::exception &e)
{
    qDebug().noquote() << QString::fromLatin1(operation) + QStringLiteral(" failed: ") + QString::fromUtf8(e.what());
}

// Digits with an optional fraction, or a fraction alone: "12", "12.50" and ".5" pass, while "",
// "12.", "-1" and "1,5" fail. Spaces around the number are ignored.
bool isPrice(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^\\d+(\\.\\d+)?$|^\\.\\d+$"));
    return decimal.match(text.trimmed()).hasMatch();
}

// The result points into the given list, so it holds just as long as that list is alive and
// unchanged; null when no item has the id.
const AdditionalMenuItemModel *itemWithId(const QList<AdditionalMenuItemModel> &items, int itemId)
{
    for (const AdditionalMenuItemModel &item : items)
        if (item.itemId == itemId)
            return &item;
    return nullptr;
}

}   // namespace

AdditionalMenuProvider::AdditionalMenuProvider(AdditionalMenuRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
    for (int i = 0; i < 7; ++i)
        m_days[i].dayName = QString::fromLatin1(kDayNames[i]);
}

// The flag is passed by reference so that one helper serves every loading state. The signal goes
// out even when the value stays the same.
void AdditionalMenuProvider::setBusy(bool &flag, bool value)
{
    flag = value;
    emit changed();
}

void AdditionalMenuProvider::setSubmit(bool submit)
{
    m_submit = submit;
    emit changed();
}

// shownCategories() picks its list by this flag, so switching the mode also replaces the
// categories on show and needs the second signal.
void AdditionalMenuProvider::setIsEdit(bool edit)
{
    m_isEdit = edit;
    emit changed();
    emit categoriesChanged();
}

void AdditionalMenuProvider::setMenuId(const QString &id)
{
    m_menuId = id;
    emit changed();
}

// Stores the given value rather than flipping the current one, which lets updateMenuStatus put an
// earlier value back.
void AdditionalMenuProvider::toggleShouldDisableDefault(bool value)
{
    m_shouldDisableDefault = value;
    emit changed();
}

// The version moves before the signals, so a listener that reads dayRowsVersion() in its slot
// already sees the new number.
void AdditionalMenuProvider::bumpDays()
{
    ++m_daysVersion;
    emit dayRowsChanged();
    emit changed();
}

// An empty optional leaves its part of the row alone, and an index outside 0 to 6 is ignored.
// Setting either time turns the day to custom hours.
void AdditionalMenuProvider::updateDaySelection(int index, std::optional<QString> startTime,
                                                std::optional<QString> endTime, std::optional<QString> availability)
{
    if (index < 0 || index >= 7)
        return;
    AdditionalMenuDayTimeSelectionModel &day = m_days[index];
    if (startTime) {
        day.startTime = *startTime;
        day.availability = QString::fromLatin1(kCustomHours);
    }
    if (endTime) {
        day.endTime = *endTime;
        day.availability = QString::fromLatin1(kCustomHours);
    }
    // Handled last, so a given availability wins over times passed in the same call: both go back
    // to the unset text.
    if (availability) {
        day.availability = *availability;
        day.startTime = QString::fromLatin1(kSelectTime);
        day.endTime = QString::fromLatin1(kSelectTime);
    }
    // Remembered as the source row for applyToAll().
    m_lastChangedDay = index;
    bumpDays();
}

// Copies the row edited last through updateDaySelection() to all seven days; without such an edit
// it does nothing. The day names are not copied, so each row keeps its own.
void AdditionalMenuProvider::applyToAll()
{
    if (!m_lastChangedDay)
        return;
    const AdditionalMenuDayTimeSelectionModel source = m_days[*m_lastChangedDay];
    for (AdditionalMenuDayTimeSelectionModel &day : m_days) {
        day.startTime = source.startTime;
        day.endTime = source.endTime;
        day.availability = source.availability;
    }
    bumpDays();
}

// Empties what the user entered or chose. The edit mode, the menu id and the loaded categories
// stay, and with the price maps empty a built entry falls back to the price in the loaded
// category.
void AdditionalMenuProvider::clearAllData()
{
    m_menuName.clear();
    for (AdditionalMenuDayTimeSelectionModel &day : m_days)
        day.reset();
    m_chosenCategories.clear();
    m_chosenItems.clear();
    m_chosenSizes.clear();
    m_itemPrices.clear();
    m_sizePrices.clear();
    emit dayRowsChanged();
    emit changed();
}

// Unticking stores false instead of removing the entry, so a map that is not empty does not mean
// that something is chosen.
bool AdditionalMenuProvider::anyCategoryChosen() const
{
    for (bool chosen : m_chosenCategories)
        if (chosen)
            return true;
    return false;
}

// No value means that no price is stored, which differs from a stored empty text. A field the user
// cleared therefore stays empty and fails priceProblem() instead of falling back to the loaded
// price.
std::optional<QString> AdditionalMenuProvider::itemPrice(int itemId) const
{
    if (!m_itemPrices.contains(itemId))
        return std::nullopt;
    return m_itemPrices.value(itemId);
}

// Reads through value(), which yields an empty map for an unknown item, so a lookup adds no
// entries.
std::optional<QString> AdditionalMenuProvider::sizePrice(int itemId, int sizeId) const
{
    if (!m_sizePrices.value(itemId).contains(sizeId))
        return std::nullopt;
    return m_sizePrices.value(itemId).value(sizeId);
}

// Pushes the new state down to every given item and its sizes. A category without an entry reads
// as false, so its first toggle selects it.
void AdditionalMenuProvider::toggleCategory(int categoryId, const QList<AdditionalMenuItemModel> &items)
{
    const bool value = !m_chosenCategories.value(categoryId);
    m_chosenCategories[categoryId] = value;
    for (const AdditionalMenuItemModel &item : items) {
        m_chosenItems[item.itemId] = value;
        if (item.isSizeAvailable == 1) {
            QMap<int, bool> &sizes = m_chosenSizes[item.itemId];
            for (const AdditionalMenuSizeModel &size : item.sizes)
                sizes[size.sizeId] = value;
        }
    }
    emit changed();
}

// Works in both directions: the item's sizes follow its new state, and the category is then worked
// out again from its items.
void AdditionalMenuProvider::toggleItem(int itemId, int categoryId, const QList<AdditionalMenuItemModel> &items)
{
    const bool value = !m_chosenItems.value(itemId);
    m_chosenItems[itemId] = value;
    // When the id is not in the list, the item's own flag still flips but no size is touched.
    if (const AdditionalMenuItemModel *item = itemWithId(items, itemId); item && item->isSizeAvailable == 1) {
        QMap<int, bool> &sizes = m_chosenSizes[itemId];
        for (const AdditionalMenuSizeModel &size : item->sizes)
            sizes[size.sizeId] = value;
    }
    // The category stays chosen while at least one of its items is. With two items chosen,
    // unticking the first leaves it true and unticking the second makes it false.
    bool any = false;
    for (const AdditionalMenuItemModel &item : items)
        any = any || m_chosenItems.value(item.itemId);
    m_chosenCategories[categoryId] = any;
    emit changed();
}

// Works upwards from the size: the item is chosen while any of its sizes is, and the category
// while any of its items is. With sizes 1 and 2 where just 1 is ticked, toggling 1 unticks the
// item as well.
void AdditionalMenuProvider::toggleSize(int itemId, int sizeId, int categoryId,
                                        const QList<AdditionalMenuItemModel> &items)
{
    QMap<int, bool> &sizes = m_chosenSizes[itemId];
    sizes[sizeId] = !sizes.value(sizeId);
    bool anySize = false;
    for (bool chosen : sizes)
        anySize = anySize || chosen;
    m_chosenItems[itemId] = anySize;
    bool any = false;
    for (const AdditionalMenuItemModel &item : items)
        any = any || m_chosenItems.value(item.itemId);
    m_chosenCategories[categoryId] = any;
    emit changed();
}

// Replaces all stored prices, typed ones included, with those of the loaded categories. It emits
// nothing, so the caller has to notify. Prices are keyed by item id without the category: if an
// item appears in two categories, the later one sets the price.
void AdditionalMenuProvider::initializePrices(const QList<AdditionalMenuCategoryModel> &categories)
{
    m_itemPrices.clear();
    m_sizePrices.clear();
    for (const AdditionalMenuCategoryModel &category : categories) {
        for (const AdditionalMenuItemModel &item : category.items) {
            if (item.isSizeAvailable == 0) {
                m_itemPrices[item.itemId] = item.price;
            } else {
                for (const AdditionalMenuSizeModel &size : item.sizes)
                    m_sizePrices[item.itemId][size.sizeId] = size.price;
            }
        }
    }
}

// Lays the saved menu over the prices set by initializePrices(), so it has to run after it.
// Categories and items are marked chosen but others are not unmarked, so earlier choices remain
// unless clearAllData() ran before.
void AdditionalMenuProvider::prefillPrices(const QList<AdditionalMenuCategoryModel> &selected)
{
    for (const AdditionalMenuCategoryModel &category : selected) {
        m_chosenCategories[category.categoryId] = true;
        for (const AdditionalMenuItemModel &item : category.selectedItems) {
            m_chosenItems[item.itemId] = true;
            if (item.isSizeAvailable == 0) {
                m_itemPrices[item.itemId] = item.price;
                continue;
            }
            QMap<int, bool> &sizes = m_chosenSizes[item.itemId];
            // Size choices are rebuilt from the saved menu, so a size that is not in it does not
            // stay ticked from before.
            sizes.clear();
            for (const AdditionalMenuSizeModel &size : item.sizes) {
                sizes[size.sizeId] = true;
                m_sizePrices[item.itemId][size.sizeId] = size.price;
            }
        }
    }
    emit changed();
}

// The list is assigned after the reply arrives, so a failed load keeps the previous one. As in the
// other coroutines here, members are used after the wait, so the provider must outlive the call.
QCoro::Task<> AdditionalMenuProvider::fetchMenu()
{
    setBusy(m_listLoading, true);
    try {
        auto loading = m_repository.fetchMenuList();
        m_menuList = co_await std::move(loading);
    } catch (const std::exception &e) {
        logFailure("fetchMenu", e);
        CustomToast::showFailedCustomToast(genericFailure());
    }
    setBusy(m_listLoading, false);
}

// Loads the categories for a new menu. Success also resets every stored price, so text typed
// before the reply is replaced. The busy flag is shared with saveMenu().
QCoro::Task<> AdditionalMenuProvider::fetchMenuData()
{
    setBusy(m_catalogueBusy, true);
    try {
        auto loading = m_repository.fetchAllMenuItems();
        m_allCategories = co_await std::move(loading);
        initializePrices(m_allCategories);
        qDebug().noquote() << QStringLiteral("MENU DATA: %1").arg(m_allCategories.size());
        emit categoriesChanged();
    } catch (const std::exception &e) {
        logFailure("fetchMenuData", e);
        CustomToast::showFailedCustomToast(genericFailure());
    }
    setBusy(m_catalogueBusy, false);
}

// Loads the categories for editing one menu and ticks what it already contains. The id is taken by
// value because a coroutine may still need it after the caller's string is gone.
QCoro::Task<> AdditionalMenuProvider::getMenuDataById(QString menuId)
{
    setBusy(m_editBusy, true);
    try {
        auto loading = m_repository.fetchMenuItemsById(menuId);
        const MenuItemsById items = co_await std::move(loading);
        m_editCategories = items.categoryList;
        // Must come before prefillPrices(): it clears the price maps and would wipe the menu's own
        // prices if run second.
        initializePrices(m_editCategories);
        if (!items.selectedCategoryList.isEmpty())
            prefillPrices(items.selectedCategoryList);
        emit categoriesChanged();
    } catch (const std::exception &e) {
        logFailure("getMenuDataById", e);
        CustomToast::showFailedCustomToast(genericFailure());
    }
    setBusy(m_editBusy, false);
}

// A reply without a header is not treated as a failure: the current name stays and no toast
// appears.
QCoro::Task<> AdditionalMenuProvider::getMenuNameById(QString menuId)
{
    setBusy(m_nameLoading, true);
    try {
        auto loading = m_repository.fetchMenuHeader(menuId);
        const std::optional<AdditionalMenuHeaderModel> header = co_await std::move(loading);
        if (header)
            m_menuName = header->menuName;
    } catch (const std::exception &e) {
        logFailure("getMenuNameById", e);
        CustomToast::showFailedCustomToast(genericFailure());
    }
    setBusy(m_nameLoading, false);
}

// The rows are reset before the request, so days missing from the reply, or all days after a
// failure, show the reset state rather than another menu's hours.
QCoro::Task<> AdditionalMenuProvider::getMenuTimeById(QString menuId)
{
    setBusy(m_timingLoading, true);
    for (AdditionalMenuDayTimeSelectionModel &day : m_days)
        day.reset();
    try {
        auto loading = m_repository.fetchMenuTimings(menuId);
        const QList<AdditionalMenuTimingModel> timings = co_await std::move(loading);
        for (const AdditionalMenuTimingModel &timing : timings) {
            const QString name = fullDayName(timing.daysName).trimmed().toLower();
            AdditionalMenuDayTimeSelectionModel *row = nullptr;
            for (AdditionalMenuDayTimeSelectionModel &day : m_days) {
                if (day.dayName.trimmed().toLower() == name) {
                    row = &day;
                    break;
                }
            }
            // A timing whose day name matches no row is skipped, and the others are still applied.
            if (!row)
                continue;
            // The full-day mark wins over the closed mark, and both win over times. A timing with
            // neither mark and without both times leaves the row as it is.
            if (timing.fullDay == 1) {
                row->reset();
            } else if (timing.closeDay == 1) {
                row->reset();
                row->availability = QString::fromLatin1(kClosed);
            } else if (timing.openTime && timing.closeTime) {
                row->availability = QString::fromLatin1(kCustomHours);
                row->startTime = formatTime(*timing.openTime);
                row->endTime = formatTime(*timing.closeTime);
            }
        }
        bumpDays();
    } catch (const std::exception &e) {
        logFailure("getMenuTimeById", e);
        CustomToast::showFailedCustomToast(genericFailure());
        // bumpDays() was not reached, yet the rows were already reset above, so the screens still
        // have to hear about it.
        emit dayRowsChanged();
    }
    setBusy(m_timingLoading, false);
}

std::optional<QString> AdditionalMenuProvider::timePageProblem() const
{
    const QString name = m_menuName.trimmed();
    if (name.isEmpty())
        return l10n::tr("please_fill_all_required_fields");
    const QString unset = QString::fromLatin1(kSelectTime);
    for (const AdditionalMenuDayTimeSelectionModel &day : m_days) {
        // True when exactly one of the two times is unset. Both set or both unset passes.
        if ((day.startTime == unset) != (day.endTime == unset))
            return l10n::tr("select_both_times_for").arg(day.dayName);
    }
    // A window that ends before it starts would never be offered.
    for (const AdditionalMenuDayTimeSelectionModel &day : m_days) {
        // Days that are not on custom hours, or have no times yet, have no window to compare.
        if (!day.isCustom() || day.startTime == unset)
            continue;
        const std::optional<int> start = minutesOf12HourTime(day.startTime);
        const std::optional<int> end = minutesOf12HourTime(day.endTime);
        // Equal times are refused too: a start and end of 600 fail, an end of 601 passes. A window
        // running past midnight fails as well, because its end is the smaller number. If either
        // time cannot be parsed, the comparison is skipped.
        if (start && end && *end <= *start)
            return l10n::tr("end_time_after_start_for").arg(day.dayName);
    }
    // An edited menu is itself in the list, so this check would refuse its own unchanged name. It
    // relies on the list from fetchMenu(); with an empty list every name passes.
    if (!m_isEdit) {
        for (const AdditionalMenuListItemModel &menu : m_menuList)
            if (menu.menuName.compare(name, Qt::CaseInsensitive) == 0)
                return l10n::tr("this_menu_name_is_already_added");
    }
    return std::nullopt;
}

// Checks the same entries that a save would send, so a bad price on something not chosen does not
// block it. With nothing chosen there are no entries and no problem is reported.
std::optional<QString> AdditionalMenuProvider::priceProblem() const
{
    const Json entries = buildMenuItemList();
    for (const Json &entry : entries) {
        if (!isPrice(textform::text(entry, "Price")))
            return l10n::tr("enter_valid_price");
    }
    return std::nullopt;
}

// Gives one entry per chosen size, or one per chosen item without sizes. An entry needs its
// category, its item and, where there are sizes, the size to be chosen.
Json AdditionalMenuProvider::buildMenuItemList() const
{
    const QString shopId = AppPref::getShopId().value_or(QString());
    const QString menuId = m_isEdit ? m_menuId.value_or(QString()) : QStringLiteral("0");
    Json entries = Json::array();
    // The size id is taken as Json because the two callers differ: a size passes its own id, an
    // item without sizes passes text. The same price fills both price fields.
    const auto entry = [&](int categoryId, int itemId, Json sizeId, const QString &price) {
        entries.push_back({{"shop_id", shopId.toStdString()},
                           {"menu_id", menuId.toStdString()},
                           {"category_id", QString::number(categoryId).toStdString()},
                           {"item_id", QString::number(itemId).toStdString()},
                           {"size_id", std::move(sizeId)},
                           {"Price", price.toStdString()},
                           {"TotalPrice", price.toStdString()},
                           {"itemTaxList", ""}});
    };
    for (const AdditionalMenuCategoryModel &category : shownCategories()) {
        if (!m_chosenCategories.value(category.categoryId))
            continue;
        for (const AdditionalMenuItemModel &item : category.items) {
            if (!m_chosenItems.value(item.itemId))
                continue;
            // An item with sizes but no stored size choices goes to the plain branch. One whose
            // stored sizes are all unticked adds nothing.
            if (item.isSizeAvailable == 1 && m_chosenSizes.contains(item.itemId)) {
                // In a const method this lookup returns a copy, and binding it to a const
                // reference keeps that copy alive for the loop.
                const QMap<int, bool> &sizes = m_chosenSizes[item.itemId];
                for (const AdditionalMenuSizeModel &size : item.sizes) {
                    if (!sizes.value(size.sizeId))
                        continue;
                    // The loaded price steps in when none is stored; a stored empty text is sent
                    // on as it is.
                    entry(category.categoryId, item.itemId, size.sizeId,
                          sizePrice(item.itemId, size.sizeId).value_or(size.price));
                }
            } else {
                entry(category.categoryId, item.itemId, item.sizeId.toStdString(),
                      itemPrice(item.itemId).value_or(item.price));
            }
        }
    }
    return entries;
}

// The menu id and edit mode decide what the body addresses: a new menu has an empty "id" and 0 in
// its timings, an edited one carries its own id in both.
Json AdditionalMenuProvider::buildMenuBody() const
{
    const QString shopId = AppPref::getShopId().value_or(QString());
    int menuId = 0;
    if (m_isEdit && m_menuId) {
        bool ok = false;
        const int id = m_menuId->toInt(&ok);
        // An id that is not a number becomes 0 in the timings, while the "id" field below keeps
        // the text as stored.
        menuId = ok ? id : 0;
    }
    Json timings = Json::array();
    // All seven days are sent, whether or not they were edited.
    for (const AdditionalMenuDayTimeSelectionModel &day : m_days)
        timings.push_back(day.toJson(shopId, menuId));
    return {{"id", (m_isEdit ? m_menuId.value_or(QString()) : QString()).toStdString()},
            {"menu_name", m_menuName.toStdString()},
            {"description", ""},
            {"shop_id", shopId.toStdString()},
            {"status", "1"},
            {"IsItemUpdated", 1},
            {"menuItemList", buildMenuItemList()},
            {"timingList", std::move(timings)}};
}

// Creates the menu, then switches it on for the counter and for online ordering, one after the
// other. A bad price ends the call before the busy flag is raised or anything is sent.
QCoro::Task<MenuSaveResult> AdditionalMenuProvider::saveMenu()
{
    if (const std::optional<QString> problem = priceProblem()) {
        CustomToast::showFailedCustomToast(*problem);
        co_return MenuSaveResult::Refused;
    }
    setBusy(m_catalogueBusy, true);
    // Declared outside the try so the handler can tell a failed creation (no value) from a failed
    // switch-on (value set).
    std::optional<int> newId;
    MenuSaveResult result = MenuSaveResult::Refused;
    try {
        auto saving = m_repository.saveMenu(buildMenuBody());
        newId = co_await std::move(saving);
        // Goes straight to the repository because this class's own updateMenuStatus() catches
        // failures and reloads the list; here a failure has to reach the handler below.
        auto forCounter = m_repository.updateMenuStatus(*newId, QStringLiteral("pos"), 1);
        co_await std::move(forCounter);
        auto forOnline = m_repository.updateMenuStatus(*newId, QStringLiteral("oo"), 1);
        co_await std::move(forOnline);
        CustomToast::showCustomToast(l10n::tr("menu_added_successfully"));
        result = MenuSaveResult::Saved;
    } catch (const std::exception &e) {
        logFailure("saveMenu", e);
        if (newId) {
            // The menu exists now: a second Save must change it, not make another.
            m_menuId = QString::number(*newId);
            m_isEdit = true;
            // In edit mode shownCategories() and the body builder read this list. Copying the
            // loaded categories keeps the same page on show, and the choices and prices still fit
            // because they are keyed by the same ids.
            m_editCategories = m_allCategories;
            CustomToast::showFailedCustomToast(l10n::tr("menu_added_not_switched_on"));
            result = MenuSaveResult::SavedNotSwitchedOn;
        } else {
            CustomToast::showFailedCustomToast(l10n::tr("failed_to_add_menu"));
        }
    }
    setBusy(m_catalogueBusy, false);
    co_return result;
}

// Needs edit mode and the menu id to be set beforehand, since buildMenuBody() takes the id from
// there. The counter and online switches are left alone.
QCoro::Task<MenuSaveResult> AdditionalMenuProvider::updateMenu()
{
    if (const std::optional<QString> problem = priceProblem()) {
        CustomToast::showFailedCustomToast(*problem);
        co_return MenuSaveResult::Refused;
    }
    setBusy(m_editBusy, true);
    MenuSaveResult result = MenuSaveResult::Refused;
    try {
        auto updating = m_repository.updateMenu(buildMenuBody());
        co_await std::move(updating);
        CustomToast::showCustomToast(l10n::tr("menu_updated_successfully"));
        result = MenuSaveResult::Saved;
    } catch (const std::exception &e) {
        logFailure("updateMenu", e);
        CustomToast::showFailedCustomToast(l10n::tr("failed_to_update_menu"));
    }
    setBusy(m_editBusy, false);
    co_return result;
}

// Only the default menu's counter switch is moved before the server answers; the other switches
// follow from the reloaded list. The old value is kept first so that a failure can restore it.
QCoro::Task<bool> AdditionalMenuProvider::updateMenuStatus(int menuId, QString menuType, int status)
{
    const bool previousDefault = m_shouldDisableDefault;
    if (menuId == 0 && menuType == QLatin1String("pos"))
        toggleShouldDisableDefault(status == 1);
    try {
        auto switching = m_repository.updateMenuStatus(menuId, menuType, status);
        co_await std::move(switching);
    } catch (const std::exception &e) {
        logFailure("updateMenuStatus", e);
        // The switch shows what the server holds, not what was asked.
        if (menuId == 0 && menuType == QLatin1String("pos"))
            toggleShouldDisableDefault(previousDefault);
        CustomToast::showFailedCustomToast(genericFailure());
        co_return false;
    }
    // fetchMenu() deals with its own failure, so the result is still true when the switch was
    // accepted but the reload failed.
    co_await fetchMenu();
    co_return true;
}

// The result tells whether the delete itself went through; a failed reload afterwards shows its
// own toast and does not change it. The deleting flag stays up until the reload is over.
QCoro::Task<bool> AdditionalMenuProvider::deleteAdditionalMenu(QString menuId)
{
    setBusy(m_deleting, true);
    bool deleted = false;
    try {
        auto deleting = m_repository.deleteAdditionalMenu(menuId);
        co_await std::move(deleting);
        deleted = true;
    } catch (const std::exception &e) {
        logFailure("deleteAdditionalMenu", e);
        CustomToast::showFailedCustomToast(genericFailure());
    }
    if (deleted) {
        CustomToast::showCustomToast(l10n::tr("menu_deleted_successfully"));
        co_await fetchMenu();
    }
    setBusy(m_deleting, false);
    co_return deleted;
}

}   // namespace additionalmenu
