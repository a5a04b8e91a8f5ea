/*
 * Holds the deal list and the one deal in the editor, and carries out the server operations on
 * both. The setters change the editor's fields and emit changed(); addDealBody() and
 * updateDealBody() turn those fields into request bodies when a save runs. Each operation marks
 * itself as running, hands its work to run(), which turns a failure into a plain outcome, and then
 * takes the mark away. Successful writes call afterChange() before the mark goes, so the list is
 * fetched again while the operation still counts as busy.
 */
#include "admin_module/item_deal/state/item_deal_provider.h"

#include "admin_module/item_deal/repository/deal_request_service.h"
#include "admin_module/item_deal/repository/item_deal_repository.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDateTime>
#include <QPointer>

namespace itemdeal {

namespace {

// deleteDeal() compares the server's message with these two texts character for character; the
// slightest difference sends the answer to the branch that shows the raw message as a failure.
constexpr char kDeleted[] = "Deal has been deleted successfully.";
constexpr char kOrderedBefore[] = "This deal has been ordered previously. So you can't delete this deal, but you can "
                                  "de-activate this deal.";

QString groupName(int number)
{
    return QStringLiteral("Item Group ") + QString::number(number);
}

// The editor's text of a stored price: 120 as "120.0", 12.5 as "12.5".
QString editorPrice(double value)
{
    return textform::textOr(Json(value));
}

// Splits the stored order method at its commas and turns codes or words into the editor's labels,
// in stored order and without duplicates. "1, 2,pickup" gives take away and dine in: the third
// piece means take away again and add() drops it. A piece that matches nothing is skipped.
QStringList orderTypesOf(const QString &orderMethod)
{
    QStringList types;
    const auto add = [&types](const char *label) {
        if (!types.contains(QLatin1String(label)))
            types.append(QLatin1String(label));
    };
    for (const QString &piece : orderMethod.split(QLatin1Char(','))) {
        const QString code = piece.trimmed().toLower();
        if (code == QLatin1String("2") || code == QLatin1String("dine in") || code == QLatin1String("dinein"))
            add(kDineIn);
        else if (code == QLatin1String("1") || code == QLatin1String("take away") || code == QLatin1String("takeaway")
                 || code == QLatin1String("pickup") || code == QLatin1String("pick up"))
            add(kTakeAway);
        else if (code == QLatin1String("5") || code == QLatin1String("3") || code == QLatin1String("delivery"))
            add(kDelivery);
    }
    // When nothing was recognised, an empty text included, dine in is taken, as for a new deal.
    if (types.isEmpty())
        types.append(QLatin1String(kDineIn));
    return types;
}

// The pointer leads into the caller's categories and holds only while that list is unchanged;
// storedItems() copies the item at once. The first match wins when an id stands in several
// categories.
const selectitem::MenuItem *menuItemWithId(const QList<selectitem::MenuCategory> &categories, int itemId)
{
    for (const selectitem::MenuCategory &category : categories)
        for (const selectitem::MenuItem &item : category.itemList)
            if (item.itemId == itemId)
                return &item;
    return nullptr;
}

// Flattens one stored group into the editor's selection: one entry per stored size, or a single
// entry without a variant when the item has no sizes. An item stored with sizes 3 and 0 gives two
// entries, the first with variant 3 if the menu item has it, the second without a variant. Items
// without an id are left out.
QList<selectitem::SelectedItem> storedItems(const ItemGroupList &group,
                                            const QList<selectitem::MenuCategory> &categories)
{
    QList<selectitem::SelectedItem> items;
    for (const GroupCategoryList &category : group.categoryList) {
        for (const GroupItemList &stored : category.itemList) {
            if (!stored.itemId)
                continue;
            selectitem::MenuItem item;
            if (const selectitem::MenuItem *found = menuItemWithId(categories, *stored.itemId)) {
                item = *found;
            } else {
                // No longer on the menu: kept under its id, so that it is sent again.
                item.itemId = *stored.itemId;
                item.categoryId = category.categoryId.value_or(0);
            }
            if (stored.sizeList.isEmpty()) {
                items.append({item, std::nullopt});
                continue;
            }
            for (const GroupSizeList &size : stored.sizeList) {
                // A size below 1, or one the menu item does not have, leaves the variant empty;
                // the item itself still stays in the group.
                std::optional<selectitem::ItemVariant> variant;
                const std::optional<int> sizeId = size.size();
                if (sizeId && *sizeId >= 1)
                    for (const selectitem::ItemVariant &each : item.sizeList)
                        if (each.sizeId == *sizeId) {
                            variant = each;
                            break;
                        }
                items.append({item, variant});
            }
        }
    }
    return items;
}

}   // namespace

// A new provider already holds a blank deal: dine in and one empty group. Ids of further groups
// come from the clock in milliseconds unless setGroupIdSource() puts another source in.
ItemDealProvider::ItemDealProvider(menusync::MenuSyncProvider *menuSync, ItemDealRepository &repository,
                                   QObject *parent)
    : QObject(parent), m_menuSync(menuSync), m_repository(repository),
      m_groupId([] { return QString::number(QDateTime::currentMSecsSinceEpoch()); }),
      m_orderTypes{QLatin1String(kDineIn)}, m_groups{startGroup()}
{
}

ItemGroupModel ItemDealProvider::startGroup()
{
    return {QStringLiteral("1"), groupName(1), {}};
}

// Awaits the work inside runOperation() and reduces the outcome to succeeded or not, so the
// callers go on after a failure and can clear their marks. The name ends up in the log prefix,
// "addDeal failed: " for example.
QCoro::Task<bool> ItemDealProvider::run(const char *name, std::function<QCoro::Task<>()> work)
{
    Operation operation{QString::fromLatin1(name), this, nullptr, {}, false, std::nullopt};
    operation.logPrefix = QString::fromLatin1(name) + QStringLiteral(" failed: ");
    const QString failed = l10n::tr("something_went_wrong_please_try_again");
    operation.texts = OperationTexts{l10n::tr("please_check_your_internet_connection"), failed, failed};
    auto running = runOperation(std::move(operation), std::move(work));
    const OperationOutcome outcome = co_await std::move(running);
    co_return outcome == OperationOutcome::Succeeded;
}

// Awaited inside the work of a successful write. The reload is a run() of its own, so its failure
// ends there and the menu notice still goes out.
QCoro::Task<> ItemDealProvider::afterChange()
{
    co_await getAllDeals();
    if (m_menuSync)
        co_await m_menuSync->updateMenuChange();
}

void ItemDealProvider::setDealName(const QString &name)
{
    m_name = name;
    emit changed();
}

void ItemDealProvider::setDescription(const QString &description)
{
    m_description = description;
    emit changed();
}

void ItemDealProvider::setPriceText(const QString &price)
{
    m_price = price;
    emit changed();
}

void ItemDealProvider::setMrpText(const QString &mrp)
{
    m_mrp = mrp;
    emit changed();
}

// Emits even when the value is the same: a click on the chip that is already on unchecks the
// button by itself, and the screen's refresh() has to set it back.
void ItemDealProvider::setActive(bool active)
{
    m_active = active;
    emit changed();
}

// A label in the list is taken out, any other goes to its end. The last one can go too;
// AddItemDealScreen::saveProblem() refuses the empty list.
void ItemDealProvider::toggleOrderType(const QString &label)
{
    if (!m_orderTypes.removeOne(label))
        m_orderTypes.append(label);
    emit changed();
}

void ItemDealProvider::addItemGroup()
{
    m_groups.append({m_groupId(), groupName(int(m_groups.size()) + 1), {}});
    emit changed();
}

// The last group cannot be removed. The constructor, reset() and populateFromDealDetails() also
// leave at least one, so readers of itemGroups() find the list filled.
void ItemDealProvider::removeItemGroup(int index)
{
    if (index < 0 || index >= m_groups.size() || m_groups.size() <= 1)
        return;
    m_groups.removeAt(index);
    emit changed();
}

// Replaces the group's whole selection. The index is checked because the screen holds on to it
// while the item picker is open, and groups may have been removed meanwhile.
void ItemDealProvider::setGroupItems(int index, const QList<selectitem::SelectedItem> &items)
{
    if (index < 0 || index >= m_groups.size())
        return;
    m_groups[index].items = items;
    emit changed();
}

void ItemDealProvider::removeGroupItem(int index, const selectitem::SelectedItem &item)
{
    if (index < 0 || index >= m_groups.size())
        return;
    // Entries with an equal selection key count as the same item, so all of them go. The key is
    // taken first because item may refer into the very list that removeIf() alters.
    const QString key = item.selectionKey();
    m_groups[index].items.removeIf([&key](const selectitem::SelectedItem &each) { return each.selectionKey() == key; });
    emit changed();
}

// Brings back the constructor's blank deal. Clearing m_detail also ends edit mode, so the next
// save creates a deal. The deal list and the marks of running requests, m_saving included, stay as
// they are.
void ItemDealProvider::reset()
{
    m_detail.reset();
    m_active = true;
    m_taxes.clear();
    m_orderTypes = {QLatin1String(kDineIn)};
    m_groups = {startGroup()};
    m_name.clear();
    m_description.clear();
    m_price.clear();
    m_mrp.clear();
    emit changed();
}

// Fills the editor from a loaded detail; getDealByDealId() by itself sets only m_detail. Stored
// items and taxes are looked up by id in the two lists passed in, and those not found are rebuilt
// from the deal's own data.
void ItemDealProvider::populateFromDealDetails(const DealDetailsModel &detail,
                                               const QList<selectitem::MenuCategory> &menuCategories,
                                               const QList<tax::FoodShopTaxModel> &storeTaxes)
{
    m_detail = detail;
    const std::optional<DealInfo> &info = detail.dealInfo;
    if (info && info->dealStatus)
        m_active = *info->dealStatus == 1;
    m_name = info ? info->dealName.value_or(QString()) : QString();
    m_description = info ? info->dealDesc.value_or(QString()) : QString();
    m_price = info ? editorPrice(info->dealPrice) : QString();
    // An MRP of 0 becomes an empty text: the field is optional, while saveProblem() refuses a
    // written 0.
    m_mrp = info && info->dealMrp > 0 ? editorPrice(info->dealMrp) : QString();
    m_orderTypes = orderTypesOf(info ? info->orderMethod.value_or(QString()) : QString());

    m_taxes.clear();
    for (const TaxList &stored : detail.taxList) {
        const auto found = std::find_if(storeTaxes.begin(), storeTaxes.end(),
                                        [&stored](const auto &tax) { return tax.foodShopTaxId == stored.taxId; });
        if (found != storeTaxes.end()) {
            m_taxes.append(*found);
            continue;
        }
        tax::FoodShopTaxModel made;
        made.foodShopTaxId = stored.taxId;
        made.taxName = stored.taxName;
        made.taxPercentage = stored.taxAmount;
        made.isActive = true;
        m_taxes.append(made);
    }

    m_groups.clear();
    for (const ItemGroupList &stored : detail.itemGroupList) {
        // Stored group 3 gets the id "3" and the name "Item Group 3"; without a number the id
        // comes from m_groupId() and the name is "Item Group 1".
        const QString id = stored.groupNo ? QString::number(*stored.groupNo) : m_groupId();
        m_groups.append({id, groupName(stored.groupNo.value_or(1)), storedItems(stored, menuCategories)});
    }
    if (m_groups.isEmpty())
        m_groups = {startGroup()};
    emit changed();
}

QCoro::Task<> ItemDealProvider::getAllDeals()
{
    m_listLoading = true;
    emit changed();
    // The provider can be destroyed while the request runs, so after the await its members may be
    // touched only if self is still set. The other operations follow the same pattern.
    const QPointer<ItemDealProvider> self(this);
    auto running = run("fetchDeals", [this]() -> QCoro::Task<> {
        auto loading = m_repository.getAllDeals();
        QList<ItemDealModel> deals = co_await std::move(loading);
        // Assigned only once the answer is there, so a failed load keeps the former list.
        m_deals = std::move(deals);
    });
    co_await std::move(running);
    if (!self)
        co_return;
    m_listLoading = false;
    emit changed();
}

QCoro::Task<> ItemDealProvider::getDealByDealId(QString dealId)
{
    // A second request for the same deal ends here; the marks are kept per id, so other deals are
    // not held up.
    if (m_fetchIds.contains(dealId))
        co_return;
    m_fetchIds.insert(dealId);
    emit changed();
    const QPointer<ItemDealProvider> self(this);
    auto running = run("getDealByDealId", [this, dealId]() -> QCoro::Task<> {
        auto loading = m_repository.getDealByDealId(dealId);
        std::optional<DealDetailsModel> detail = co_await std::move(loading);
        // An answer without a detail clears m_detail and with it edit mode; a thrown failure does
        // not get here and leaves the former detail.
        m_detail = std::move(detail);
    });
    co_await std::move(running);
    if (!self)
        co_return;
    m_fetchIds.remove(dealId);
    emit changed();
}

QCoro::Task<> ItemDealProvider::updateDealStatus(QString dealId, QString status)
{
    if (m_statusIds.contains(dealId))
        co_return;
    m_statusIds.insert(dealId);
    emit changed();
    const QPointer<ItemDealProvider> self(this);
    auto running = run("updateDealStatus", [this, dealId, status]() -> QCoro::Task<> {
        auto switching = m_repository.updateDealStatus(dealId, status);
        // The reload is part of the work, so isUpdatingStatus() stays true until the list has been
        // fetched again.
        if (co_await std::move(switching))
            co_await afterChange();
    });
    co_await std::move(running);
    if (!self)
        co_return;
    m_statusIds.remove(dealId);
    emit changed();
}

QCoro::Task<bool> ItemDealProvider::deleteDeal(QString dealId)
{
    if (m_deleteIds.contains(dealId))
        co_return false;
    m_deleteIds.insert(dealId);
    emit changed();
    const QPointer<ItemDealProvider> self(this);
    // Lives in this coroutine's frame, which waits for the work, so the lambda may write to it by
    // reference and it can be returned even when the provider is gone.
    bool deleted = false;
    auto running = run("deleteDeal", [this, dealId, &deleted]() -> QCoro::Task<> {
        auto deleting = m_repository.deleteDeal(dealId);
        const std::optional<QString> message = co_await std::move(deleting);
        if (message == QLatin1String(kDeleted)) {
            co_await afterChange();
            deleted = true;
        } else if (message == QLatin1String(kOrderedBefore)) {
            CustomToast::showFailedCustomToast(l10n::tr("item_deal_ordered_cannot_delete"));
        } else if (message && !message->isEmpty()) {
            CustomToast::showFailedCustomToast(*message);
        }
    });
    co_await std::move(running);
    if (!self)
        co_return deleted;
    m_deleteIds.remove(dealId);
    emit changed();
    co_return deleted;
}

Json ItemDealProvider::addDealBody() const
{
    AddDealInput input;
    input.description = m_description;
    input.mrpText = m_mrp;
    input.name = m_name;
    input.priceText = m_price;
    input.statusText = m_active ? QStringLiteral("1") : QStringLiteral("0");
    input.groups = m_groups;
    // Text that is no number counts as 0 here; the screen's saveProblem() stops such a price
    // before a save.
    input.totalPrice = textform::decimalOfText(m_price).value_or(0);
    input.orderTypes = m_orderTypes;
    input.selectedTaxes = m_taxes;
    input.shopId = storedShopId();
    return DealRequestService::buildAddDealBody(input);
}

Json ItemDealProvider::updateDealBody(const QString &imageName) const
{
    UpdateDealInput input;
    input.groups = m_groups;
    input.description = m_description;
    input.dealId = m_detail && m_detail->dealInfo ? m_detail->dealInfo->dealId.value_or(0) : 0;
    input.imageName = imageName;
    const std::optional<double> mrp = textform::decimalOfText(m_mrp);
    // An empty or unreadable MRP, or one of 0, leaves input.mrp as the input was created.
    if (mrp && *mrp > 0)
        input.mrp = mrp;
    input.name = m_name;
    input.price = textform::decimalOfText(m_price).value_or(0);
    input.totalPrice = input.price;
    input.active = m_active;
    input.orderTypes = m_orderTypes;
    if (m_detail) {
        input.storedGroups = m_detail->itemGroupList;
        input.storedTaxes = m_detail->taxList;
    }
    input.selectedTaxes = m_taxes;
    input.shopId = storedShopId();
    return DealRequestService::buildUpdateDealBody(input);
}

QCoro::Task<bool> ItemDealProvider::addDeal(std::optional<QString> imagePath)
{
    // m_saving is shared with updateDeal(), so one save runs at a time, whichever kind it is.
    if (m_saving)
        co_return false;
    m_saving = true;
    emit changed();
    const QPointer<ItemDealProvider> self(this);
    bool saved = false;
    auto running = run("addDeal", [this, imagePath, &saved]() -> QCoro::Task<> {
        auto sending = m_repository.addDeal(addDealBody(), imagePath.value_or(QString()));
        const DealWriteAnswer answer = co_await std::move(sending);
        // Only an answer that says it was taken counts: a refusal keeps the editor as it is.
        if (!answer.accepted) {
            CustomToast::showFailedCustomToast(answer.message.isEmpty() ? l10n::tr("item_deal_failed_to_add")
                                                                        : answer.message);
            co_return;
        }
        CustomToast::showCustomToast(answer.message);
        co_await afterChange();
        saved = true;
    });
    co_await std::move(running);
    if (!self)
        co_return saved;
    m_saving = false;
    emit changed();
    co_return saved;
}

QCoro::Task<bool> ItemDealProvider::updateDeal(std::optional<QString> imagePath)
{
    // The work below dereferences the detail, its info and the deal id, so all three must be
    // there.
    if (m_saving || !m_detail || !m_detail->dealInfo || !m_detail->dealInfo->dealId)
        co_return false;
    m_saving = true;
    emit changed();
    const QPointer<ItemDealProvider> self(this);
    bool saved = false;
    auto running = run("updateDeal", [this, imagePath, &saved]() -> QCoro::Task<> {
        const QString dealId = QString::number(*m_detail->dealInfo->dealId);
        QString imageName = m_detail->dealInfo->dealImage.value_or(QString());
        const QString path = imagePath.value_or(QString());
        // A path starting with "http" is the deal's present picture and an empty one means none
        // was chosen; both keep the stored name and upload nothing.
        if (!path.isEmpty() && !path.startsWith(QLatin1String("http"))) {
            auto uploading = m_repository.uploadFoodDealImage(dealId, path, imageName);
            const std::optional<QString> stored = co_await std::move(uploading);
            // A failed upload gives none, and the update goes on with the former picture name.
            if (stored && !stored->isEmpty())
                imageName = *stored;
        }
        auto sending = m_repository.updateDeal(updateDealBody(imageName));
        const DealWriteAnswer answer = co_await std::move(sending);
        if (!answer.accepted) {
            CustomToast::showFailedCustomToast(answer.message.isEmpty() ? l10n::tr("item_deal_failed_to_update")
                                                                        : answer.message);
            co_return;
        }
        CustomToast::showCustomToast(l10n::tr("item_deal_updated_successfully"));
        co_await afterChange();
        saved = true;
    });
    co_await std::move(running);
    if (!self)
        co_return saved;
    m_saving = false;
    emit changed();
    co_return saved;
}

}   // namespace itemdeal
