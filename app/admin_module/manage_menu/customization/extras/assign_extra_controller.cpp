/*
 * Holds which extras of which categories are chosen for an item, with the mandatory mark, the
 * multiple mark and the range texts of each category. The state is spread over containers keyed by
 * category id, and changes to it are announced through changed. loadExtras replaces the category
 * list and then trims the selection to it, so the selection counts can be compared with the list.
 * save first validates, then either returns the list directly or sends it to the server, depending
 * on the flag given at construction. Coroutines check that the holder still exists after each wait
 * before touching it.
 */
#include "admin_module/manage_menu/customization/extras/assign_extra_controller.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/assignment_parts.h"
#include "admin_module/manage_menu/extras/repository/manage_extra_repository.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "localization/app_keys.h"
#include "shared/toast/custom_toast.h"

#include <QPointer>

#include <algorithm>

namespace manageitem {

namespace {

// The whole number of a range field; 0 when it holds none.
int wholeOf(const FormText &text)
{
    // Text such as "abc", "2.5", an empty field or a number too large for int fails the conversion
    // and gives 0. validated then rejects it: as a minimum it is below 1, as a maximum it is below
    // the minimum.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Keeps the categories and extras whose status is 1 and sorts both by id, highest first, so ids 3,
// 9, 5 come out as 9, 5, 3. A category whose extras are all dropped stays in the list with no
// items.
QList<manageextra::ManageExtraCategoryModel> assignable(QList<manageextra::ManageExtraCategoryModel> loaded)
{
    QList<manageextra::ManageExtraCategoryModel> kept;
    for (const auto &category : std::as_const(loaded)) {
        if (category.status != 1)
            continue;
        QList<manageextra::ManageExtraItemModel> items;
        for (const auto &item : category.items) {
            if (item.status == 1)
                items.append(item);
        }
        std::stable_sort(items.begin(), items.end(),
                         [](const auto &a, const auto &b) { return a.ingredientId > b.ingredientId; });
        kept.append(category.copyWith(items));
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto &a, const auto &b) { return a.customCatId > b.customCatId; });
    return kept;
}

QSet<qint64> idsOf(const manageextra::ManageExtraCategoryModel &category)
{
    QSet<qint64> ids;
    for (const auto &item : category.items)
        ids.insert(item.ingredientId);
    return ids;
}

}   // namespace

// Takes over the earlier assignment before any category is loaded, so it may name categories or
// extras that are no longer offered; the first successful load removes those. Range texts are
// filled only for categories marked multiple, and the others get theirs when first asked for.
AssignExtraController::AssignExtraController(qint64 itemId, const QList<AssignedExtraModel> &assigned,
                                             bool saveOnAssign, manageextra::ManageExtraRepository &extras,
                                             ManageItemRepository &items, menusync::MenuSyncProvider &menuSync,
                                             IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_itemId(itemId), m_saveOnAssign(saveOnAssign), m_extras(extras), m_items(items),
      m_menuSync(menuSync), m_timers(std::move(timers))
{
    for (const AssignedExtraModel &extra : assigned) {
        const qint64 id = extra.extraCategoryId;
        QSet<qint64> chosen;
        for (int item : extra.extraItemIds)
            chosen.insert(item);
        m_selectedByCategory.insert(id, chosen);
        if (extra.isMandatory)
            m_mandatoryIds.insert(id);
        if (extra.isMultipleSelection) {
            m_multipleIds.insert(id);
            minControllerFor(id).setText(QString::number(extra.minValue));
            maxControllerFor(id).setText(QString::number(extra.maxValue));
        }
    }
}

// The texts are children and go with the holder.
AssignExtraController::~AssignExtraController() = default;

// The pointer leads into m_categories and is valid only until that list is next replaced or
// cleared, so it should not be kept across a load.
const manageextra::ManageExtraCategoryModel *AssignExtraController::activeCategory() const
{
    if (!m_activeId)
        return nullptr;
    for (const auto &category : m_categories) {
        if (category.customCatId == *m_activeId)
            return &category;
    }
    return nullptr;
}

// Compares counts, not ids: two chosen out of five is partial, five out of five is all. This
// relies on the chosen ids being a subset of the category's items. A category without items and
// without a selection is none, as zero is tested first.
ExtraCategorySelection AssignExtraController::selectionFor(const manageextra::ManageExtraCategoryModel &category) const
{
    const int chosen = selectedItemCount(category.customCatId);
    if (chosen == 0)
        return ExtraCategorySelection::none;
    if (chosen < category.items.size())
        return ExtraCategorySelection::partial;
    return ExtraCategorySelection::all;
}

int AssignExtraController::selectedItemCount(qint64 categoryId) const
{
    // constFind leaves the hash as it is when the category is missing, whereas operator[] would
    // add an empty set.
    const auto found = m_selectedByCategory.constFind(categoryId);
    return found == m_selectedByCategory.cend() ? 0 : int(found->size());
}

bool AssignExtraController::isItemSelected(qint64 categoryId, qint64 extraId) const
{
    const auto found = m_selectedByCategory.constFind(categoryId);
    return found != m_selectedByCategory.cend() && found->contains(extraId);
}

FormText &AssignExtraController::controllerIn(QHash<qint64, FormText *> &map, qint64 categoryId)
{
    // The reference is to the slot in the hash. A missing id gets a null pointer there, which is
    // then replaced by a new text starting at "1", so later calls for that category return the
    // same object.
    FormText *&text = map[categoryId];
    if (!text) {
        text = new FormText(this);
        text->setText(QStringLiteral("1"));
    }
    return *text;
}

FormText &AssignExtraController::minControllerFor(qint64 categoryId)
{
    return controllerIn(m_minTexts, categoryId);
}

FormText &AssignExtraController::maxControllerFor(qint64 categoryId)
{
    return controllerIn(m_maxTexts, categoryId);
}

// Clears the selection and both marks together, so that a category chosen again later does not
// start with its old marks.
void AssignExtraController::forget(qint64 categoryId)
{
    // The range texts stay: they come back if multiple is turned on again.
    m_selectedByCategory.remove(categoryId);
    m_mandatoryIds.remove(categoryId);
    m_multipleIds.remove(categoryId);
}

void AssignExtraController::dropSelectionsThatVanished()
{
    if (m_selectedByCategory.isEmpty())
        return;
    // The keys are copied because forget removes entries from the hash while the loop runs.
    const QList<qint64> chosenCategories = m_selectedByCategory.keys();
    for (qint64 id : chosenCategories) {
        const auto category = std::find_if(m_categories.cbegin(), m_categories.cend(),
                                           [id](const auto &each) { return each.customCatId == id; });
        if (category == m_categories.cend()) {
            forget(id);
            continue;
        }
        QSet<qint64> &chosen = m_selectedByCategory[id];
        // With 4, 7 and 9 chosen and only 7 and 9 still loaded, 7 and 9 remain. If nothing
        // remains, the category is forgotten with its marks; that also destroys the set behind
        // this reference, so it must not be used after that call.
        chosen.intersect(idsOf(*category));
        if (chosen.isEmpty())
            forget(id);
    }
}

// Announces the start, waits for the answer and announces the end. The loading flag is cleared for
// success, failure and cut-off alike, provided the holder still exists.
QCoro::Task<> AssignExtraController::loadExtras()
{
    m_isLoading = true;
    emit changed();
    QPointer<AssignExtraController> self(this);
    auto loading = assignment::answerOf(
        this, [this] { return m_extras.getExtras(m_menuSync.selectedOutletId()); }, QStringLiteral("getExtras"),
        kRequestLimit, m_timers, "Error getting extras:", "managemenu_failed_to_get_extras");
    auto answer = co_await std::move(loading);
    if (!self)
        co_return;
    if (!answer.failed()) {
        // The new list has to be in place first, since both the trimming of the selection and the
        // check of the open category look things up in it.
        m_categories = assignable(std::move(answer.value));
        ++m_revision;
        dropSelectionsThatVanished();
        // The open category may have vanished with the reload; its id is then dropped so that none
        // counts as open.
        if (!activeCategory())
            m_activeId.reset();
    } else if (!answer.cutOff()) {
        // A cut-off call keeps what was shown; a failed one empties the list
        // but keeps the choice.
        m_categories.clear();
    }
    m_isLoading = false;
    emit changed();
}

// Reloads after something was created and chooses what is new. The ids known beforehand are noted
// first because the load replaces the list they come from. After a failed load the list is empty,
// and after a cut-off one it is unchanged, so in both cases nothing is added.
QCoro::Task<> AssignExtraController::reloadAfterCreate()
{
    QSet<qint64> knownCategories;
    QSet<qint64> knownExtras;
    for (const auto &category : std::as_const(m_categories)) {
        knownCategories.insert(category.customCatId);
        knownExtras.unite(idsOf(category));
    }
    QPointer<AssignExtraController> self(this);
    auto loading = loadExtras();
    co_await std::move(loading);
    if (!self)
        co_return;
    for (const auto &category : std::as_const(m_categories)) {
        QList<qint64> fresh;
        for (const auto &item : category.items) {
            if (!knownExtras.contains(item.ingredientId))
                fresh.append(item.ingredientId);
        }
        // A known category without new extras is passed over. A new category is opened even when
        // it has no extras yet, but gets no selection entry. If extras 1 and 2 were known and 3
        // turns up beside them, 3 is added to the chosen ones and its category is opened.
        if (fresh.isEmpty() && knownCategories.contains(category.customCatId))
            continue;
        if (!fresh.isEmpty()) {
            QSet<qint64> &chosen = m_selectedByCategory[category.customCatId];
            for (qint64 id : std::as_const(fresh))
                chosen.insert(id);
        }
        m_activeId = category.customCatId;
    }
    emit changed();
}

void AssignExtraController::openCategory(qint64 categoryId)
{
    // An empty m_activeId equals no id, so the first opening always goes through. Opening the
    // category that is already open sends no signal.
    if (m_activeId == categoryId)
        return;
    m_activeId = categoryId;
    emit changed();
}

void AssignExtraController::toggleOpenCategory(qint64 categoryId)
{
    if (m_activeId == categoryId)
        m_activeId.reset();
    else
        m_activeId = categoryId;
    emit changed();
}

// Anything short of a full selection becomes full: three of five turns into five. Only a full one
// is cleared, and forget then takes the marks along. Without items there is nothing to choose, so
// the call does nothing.
void AssignExtraController::toggleCategory(const manageextra::ManageExtraCategoryModel &category)
{
    if (category.items.isEmpty())
        return;
    if (selectionFor(category) == ExtraCategorySelection::all)
        forget(category.customCatId);
    else
        m_selectedByCategory.insert(category.customCatId, idsOf(category));
    emit changed();
}

// Unlike toggleCategory this never clears, and it leaves the marks of the category alone.
void AssignExtraController::selectAllIn(const manageextra::ManageExtraCategoryModel &category)
{
    if (category.items.isEmpty())
        return;
    m_selectedByCategory.insert(category.customCatId, idsOf(category));
    emit changed();
}

void AssignExtraController::clearCategory(qint64 categoryId)
{
    // With nothing chosen the call ends early, without a signal and without touching the marks.
    if (selectedItemCount(categoryId) == 0)
        return;
    forget(categoryId);
    emit changed();
}

void AssignExtraController::toggleItem(qint64 categoryId, qint64 extraId)
{
    QSet<qint64> &chosen = m_selectedByCategory[categoryId];
    // remove returns false when the id was not in the set, which is the case where it has to be
    // added. Toggling 7 in a set holding just 7 empties it, and the category is then forgotten.
    if (!chosen.remove(extraId))
        chosen.insert(extraId);
    // Without extras the category is unchosen, marks and all.
    if (chosen.isEmpty())
        forget(categoryId);
    emit changed();
}

void AssignExtraController::toggleMandatory(qint64 categoryId)
{
    if (!m_mandatoryIds.remove(categoryId))
        m_mandatoryIds.insert(categoryId);
    emit changed();
}

void AssignExtraController::toggleMultiple(qint64 categoryId)
{
    // Switching on starts the range afresh from the current selection: four chosen extras give 1
    // to 4, none gives 1 to 1. Switching off only removes the mark.
    if (!m_multipleIds.remove(categoryId)) {
        m_multipleIds.insert(categoryId);
        const int chosen = selectedItemCount(categoryId);
        minControllerFor(categoryId).setText(QStringLiteral("1"));
        maxControllerFor(categoryId).setText(QString::number(chosen > 0 ? chosen : 1));
    }
    emit changed();
}

// Builds the list to assign, or shows a message and returns nothing at the first category that
// breaks a rule. It walks the loaded categories, so a selection for a category that is not loaded
// is left out of the result.
std::optional<QList<AssignedExtraModel>> AssignExtraController::validated()
{
    QList<AssignedExtraModel> result;
    for (const auto &category : std::as_const(m_categories)) {
        const qint64 id = category.customCatId;
        if (selectedItemCount(id) == 0)
            continue;
        QList<int> itemIds;
        // Walking the items instead of the set gives the ids in the displayed order, which a QSet
        // does not keep.
        for (const auto &item : category.items) {
            if (isItemSelected(id, item.ingredientId))
                itemIds.append(int(item.ingredientId));
        }
        // A category without the multiple mark goes out with 0 for both limits, whatever its range
        // texts hold.
        int minimum = 0;
        int maximum = 0;
        const bool multiple = m_multipleIds.contains(id);
        if (multiple) {
            minimum = wholeOf(minControllerFor(id));
            maximum = wholeOf(maxControllerFor(id));
            if (minimum < 1) {
                CustomToast::showFailedCustomToast(l10n::fillTokens(
                    l10n::tr("managemenu_minimum_selection_at_least_one"), {{"{name}", category.customCatName}}));
                return std::nullopt;
            }
            // A customer could never pick more extras than are offered.
            if (minimum > itemIds.size()) {
                CustomToast::showFailedCustomToast(l10n::fillTokens(
                    l10n::tr("managemenu_minimum_selection_too_high"),
                    {{"{name}", category.customCatName}, {"{count}", QString::number(itemIds.size())}}));
                return std::nullopt;
            }
            // A minimum of 2 with a maximum of 1 ends here. The minimum has already been checked
            // against the number of chosen extras, so the count named in the message is one that
            // can be met.
            if (maximum < minimum) {
                CustomToast::showFailedCustomToast(
                    l10n::fillTokens(l10n::tr("managemenu_maximum_selection_too_low"),
                                     {{"{name}", category.customCatName}, {"{count}", QString::number(minimum)}}));
                return std::nullopt;
            }
        }
        AssignedExtraModel value;
        value.extraCategoryId = int(id);
        value.name = category.customCatName;
        value.extraItemIds = itemIds;
        value.isMandatory = m_mandatoryIds.contains(id);
        value.isMultipleSelection = multiple;
        value.minValue = minimum;
        value.maxValue = maximum;
        result.append(value);
    }
    // An empty choice is refused only when it would be sent to the server. Otherwise an empty list
    // is a proper answer, distinct from the empty optional that signals a stop.
    if (result.isEmpty() && m_saveOnAssign) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_please_select_at_least_one_extra"));
        return std::nullopt;
    }
    return result;
}

QCoro::Task<std::optional<QList<AssignedExtraModel>>> AssignExtraController::save()
{
    // A second call while the first is still running returns nothing and sends nothing.
    if (m_isSaving)
        co_return std::nullopt;
    std::optional<QList<AssignedExtraModel>> chosen = validated();
    // Covers two cases with one return: a failed validation passes on the empty optional, and
    // without saveOnAssign the validated list is the result.
    if (!chosen || !m_saveOnAssign)
        co_return chosen;
    auto assigning = assignOnServer(std::move(*chosen));
    std::optional<QList<AssignedExtraModel>> assigned = co_await std::move(assigning);
    co_return assigned;
}

QCoro::Task<std::optional<QList<AssignedExtraModel>>>
AssignExtraController::assignOnServer(QList<AssignedExtraModel> chosen)
{
    m_isSaving = true;
    emit changed();
    QPointer<AssignExtraController> self(this);
    // The holder may go while a call runs; what the calls need is copied.
    const qint64 itemId = m_itemId;
    // The callback holds the item id and a pointer to the repository instead of this, so it can
    // still run after the holder is gone. Extra ids 7 and 9 are sent as "7,9". Note that the call
    // takes the maximum before the minimum; swapping them would still compile.
    auto assigning = assignment::assignEach(
        this, std::move(chosen), [](const AssignedExtraModel &value) { return value.name; },
        [itemId, items = &m_items](const AssignedExtraModel &value) {
            QStringList ids;
            for (int id : value.extraItemIds)
                ids.append(QString::number(id));
            return items->assignExtraToItem(value.extraCategoryId, ids.join(QLatin1Char(',')), value.isMandatory,
                                            value.isMultipleSelection, itemId, value.maxValue, value.minValue);
        },
        {QStringLiteral("assignExtraToItem"), "Error assigning extras:", "managemenu_failed_to_assign_extras",
         "managemenu_extras_assigned_successfully", kRequestLimit, m_timers, m_menuSync});
    std::optional<QList<AssignedExtraModel>> outcome = co_await std::move(assigning);
    // Only the flag and the signal need the holder; the outcome is returned to the caller either
    // way.
    if (self) {
        m_isSaving = false;
        emit changed();
    }
    co_return outcome;
}

}   // namespace manageitem
