/*
 * Holds the editing state behind one variant assignment: initial values seed sets and texts keyed
 * by size id, loading fills the list of masters, and saving joins the two into assigned variants.
 * Requests go through the shared assignment helpers and, apart from the repository calls, run on
 * the controller's own members, so a QPointer is tested after a wait before those members are
 * touched again. State changes are announced through one `changed` signal, and busy flags are
 * raised before a request and lowered after it. Masters have to be loaded before saving, because
 * only loaded masters can end up in the result.
 */
#include "admin_module/manage_menu/customization/variants/assign_variant_controller.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/assignment_parts.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/variants/repository/manage_variant_repository.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace manageitem {

namespace {

std::optional<double> decimalOf(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString normalised(const QString &name)
{
    return name.trimmed().toLower();
}

}   // namespace

AssignVariantController::AssignVariantController(AssignVariantOptions options,
                                                 managevariant::ManageVariantRepository &variants,
                                                 ManageItemRepository &items, menusync::MenuSyncProvider &menuSync,
                                                 IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_variants(variants), m_items(items), m_menuSync(menuSync),
      m_timers(std::move(timers))
{
    // Seeds selection and texts before any master is loaded, so an id may be selected here that
    // has no row yet. An id counts as stored only with a real item id; that later decides whether
    // a sold-out tap goes to the server.
    for (const AssignedVariantModel &variant : std::as_const(m_options.initialVariants)) {
        const int id = variant.sizeId;
        m_selectedIds.insert(id);
        priceControllerFor(id).setText(variant.price);
        barcodeControllerFor(id).setText(variant.barcode);
        originalPriceControllerFor(id).setText(variant.originalPrice);
        deductQtyControllerFor(id).setText(variant.deductQty);
        if (variant.soldOutFlag == 1)
            m_soldOutIds.insert(id);
        if (m_options.itemId > 0)
            m_storedIds.insert(id);
    }
}

// The texts are children and go with the holder.
AssignVariantController::~AssignVariantController() = default;

// Read again for each request instead of being kept, so a call uses the outlet selected at the
// time it is made.
QString AssignVariantController::shopId() const
{
    return m_menuSync.selectedOutletId();
}

FormText &AssignVariantController::controllerIn(QHash<int, FormText *> &map, int sizeId)
{
    // The reference is to the slot inside the hash: operator[] inserts a null pointer for a new
    // id, and the assignment below fills that same slot. Later calls for the id therefore return
    // the same text object, with whatever was typed in it.
    FormText *&text = map[sizeId];
    if (!text)
        text = new FormText(this);
    return *text;
}

FormText &AssignVariantController::priceControllerFor(int sizeId)
{
    return controllerIn(m_priceTexts, sizeId);
}

FormText &AssignVariantController::barcodeControllerFor(int sizeId)
{
    return controllerIn(m_barcodeTexts, sizeId);
}

FormText &AssignVariantController::originalPriceControllerFor(int sizeId)
{
    return controllerIn(m_originalPriceTexts, sizeId);
}

FormText &AssignVariantController::deductQtyControllerFor(int sizeId)
{
    return controllerIn(m_deductTexts, sizeId);
}

QCoro::Task<> AssignVariantController::loadVariants()
{
    m_isLoading = true;
    emit changed();
    QPointer<AssignVariantController> self(this);
    auto loading = assignment::answerOf(
        this, [this] { return m_variants.getVariants(shopId()); }, QStringLiteral("getVariants"), kRequestLimit,
        m_timers, "Error getting variants:", "managemenu_failed_to_get_variants");
    auto answer = co_await std::move(loading);
    // The controller can be destroyed while the request is pending, and from here on every line
    // uses its members.
    if (!self)
        co_return;
    if (!answer.failed()) {
        auto &loaded = answer.value;
        // Descending ids: 3, 9, 5 become 9, 5, 3. This order is also the order of the saved
        // result.
        std::stable_sort(loaded.begin(), loaded.end(),
                         [](const auto &a, const auto &b) { return a.sizeId > b.sizeId; });
        m_masters = std::move(loaded);
    } else if (!answer.cutOff()) {
        // A cut-off call keeps what was shown; a failed one empties it.
        m_masters.clear();
    }
    m_isLoading = false;
    emit changed();
}

bool AssignVariantController::isDuplicateVariantName(const QString &name) const
{
    // " Large " and "large" both reduce to "large" and count as the same name. A blank name is
    // reported as no duplicate, so callers have to refuse it themselves.
    const QString candidate = normalised(name);
    if (candidate.isEmpty())
        return false;
    return std::any_of(m_masters.cbegin(), m_masters.cend(),
                       [&](const auto &master) { return normalised(master.sizeName) == candidate; });
}

QCoro::Task<bool> AssignVariantController::addVariant(QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_please_enter_the_variant_name"));
        co_return false;
    }
    if (isDuplicateVariantName(trimmed)) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_variant_name_already_exists"));
        co_return false;
    }
    // Tested after the name checks, so a refused name still gets its toast while another add is
    // running. No wait lies between this test and setting the flag, so two calls on the same
    // thread can't both pass.
    if (m_isAdding)
        co_return false;
    m_isAdding = true;
    emit changed();
    QPointer<AssignVariantController> self(this);
    auto adding = assignment::answerOf(
        this, [this, trimmed] { return m_variants.addVariant(shopId(), trimmed); }, QStringLiteral("addVariant"),
        kRequestLimit, m_timers, "Error adding variant:", "managemenu_failed_to_add_variant");
    const auto answer = co_await std::move(adding);
    if (!self)
        co_return false;
    bool added = false;
    const auto &result = answer.value;
    if (answer.failed()) {
        // Told by the call's operation.
    } else if (!result.success) {
        CustomToast::showDetailedFailedCustomToast(result.message);
    } else {
        CustomToast::showCustomToast(result.message);
        auto notice = m_menuSync.updateMenuChange();
        co_await std::move(notice);
        if (!self)
            co_return true;
        // The ids have to be noted before the reload, which replaces the list. With 5 and 3 known
        // and 7, 5, 3 loaded, only 7 is added to the selection; choices made earlier stay.
        QSet<int> known;
        for (const auto &master : std::as_const(m_masters))
            known.insert(master.sizeId);
        auto reloading = loadVariants();
        co_await std::move(reloading);
        // The server has already accepted the variant, so the answer stays true even though there
        // is no controller left to update.
        if (!self)
            co_return true;
        // The new master heads the table, already chosen.
        for (const auto &master : std::as_const(m_masters)) {
            if (!known.contains(master.sizeId))
                m_selectedIds.insert(master.sizeId);
        }
        emit changed();
        added = true;
    }
    m_isAdding = false;
    emit changed();
    co_return added;
}

void AssignVariantController::toggleSelection(int sizeId)
{
    // QSet::remove returns false when the id was absent, which is the case where it has to be
    // inserted. The texts are left alone, so choosing the variant again brings back its values.
    if (!m_selectedIds.remove(sizeId))
        m_selectedIds.insert(sizeId);
    emit changed();
}

void AssignVariantController::setSoldOut(int sizeId, bool soldOut)
{
    if (soldOut)
        m_soldOutIds.insert(sizeId);
    else
        m_soldOutIds.remove(sizeId);
    emit changed();
}

QCoro::Task<> AssignVariantController::toggleSoldOut(int sizeId)
{
    if (m_updatingSoldOutIds.contains(sizeId))
        co_return;
    // The old mark is kept for the request and for undoing it. For a variant marked sold out, the
    // mark is cleared at once, 0 is sent, and a failure sets the mark again.
    const bool wasSoldOut = isSoldOut(sizeId);
    setSoldOut(sizeId, !wasSoldOut);
    // A variant the item does not have yet carries its mark in the result.
    if (!m_storedIds.contains(sizeId))
        co_return;
    m_updatingSoldOutIds.insert(sizeId);
    emit changed();
    QPointer<AssignVariantController> self(this);
    auto sending = assignment::answerOf(
        this,
        [this, wasSoldOut, sizeId] {
            return m_items.updateVariantSoldOut(wasSoldOut ? 0 : 1, m_options.itemId, sizeId);
        },
        QStringLiteral("updateVariantSoldOut"), kRequestLimit, m_timers,
        "Error updating variant stock:", "managemenu_failed_to_update_stock_status");
    const auto answer = co_await std::move(sending);
    if (!self)
        co_return;
    // Both branches restore the old mark, but only an answer of false needs a toast here; a failed
    // call has been reported by the helper.
    if (answer.failed()) {
        setSoldOut(sizeId, wasSoldOut);
    } else if (!answer.value) {
        setSoldOut(sizeId, wasSoldOut);
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_failed_to_update_stock_status"));
    }
    m_updatingSoldOutIds.remove(sizeId);
    emit changed();
}

// Walks the masters, not the selected ids, which gives table order and leaves out a selected id
// with no loaded master. The first refused value ends the walk, so the user sees one toast at a
// time and no partial list is returned.
std::optional<QList<AssignedVariantModel>> AssignVariantController::collectChosen() const
{
    const l10n::ManageMenuKeys keys;
    QList<AssignedVariantModel> chosen;
    for (const auto &master : m_masters) {
        const int id = master.sizeId;
        if (!m_selectedIds.contains(id))
            continue;
        // Looks up with value() so that reading creates no text object; an id without one reads as
        // empty.
        const auto textOf = [id](const QHash<int, FormText *> &map) {
            const FormText *text = map.value(id);
            return text ? text->trimmed() : QString();
        };
        const QString price = textOf(m_priceTexts);
        const std::optional<double> priceValue = decimalOf(price);
        // A price is mandatory and above zero: empty, "abc" and "0" are refused, "0.01" passes.
        if (!priceValue || *priceValue <= 0) {
            CustomToast::showFailedCustomToast(
                l10n::fillTokens(l10n::tr("managemenu_enter_valid_price_for"), {{"{name}", master.sizeName}}));
            return std::nullopt;
        }
        // With the field hidden, the original price is emptied even if the initial variant carried
        // one, so the user is never stopped by a value they can't see. When shown it is optional,
        // and zero is allowed.
        const QString originalPrice = m_options.showOriginalPrice ? textOf(m_originalPriceTexts) : QString();
        if (!originalPrice.isEmpty()) {
            const std::optional<double> value = decimalOf(originalPrice);
            if (!value || *value < 0) {
                CustomToast::showFailedCustomToast(keys.enterValidOriginalPriceFor(master.sizeName));
                return std::nullopt;
            }
        }
        const QString deduct = textOf(m_deductTexts);
        // Text that is no number falls back to 0 and is refused by the same test as a typed zero.
        if (m_options.requireDeductQty && decimalOf(deduct).value_or(0) <= 0) {
            CustomToast::showFailedCustomToast(keys.enterDeductQtyFor(master.sizeName));
            return std::nullopt;
        }
        AssignedVariantModel value;
        value.sizeId = id;
        value.sizeName = master.sizeName;
        // The trimmed text is passed on, not the parsed number, so "12.50" keeps its digits as
        // typed.
        value.price = price;
        value.soldOutFlag = m_soldOutIds.contains(id) ? 1 : 0;
        value.barcode = textOf(m_barcodeTexts);
        value.originalPrice = originalPrice;
        value.deductQty = deduct;
        chosen.append(value);
    }
    return chosen;
}

QCoro::Task<std::optional<QList<AssignedVariantModel>>> AssignVariantController::save()
{
    if (m_isSaving)
        co_return std::nullopt;
    // Counts only selected ids that have a loaded master, matching what the collection can return.
    // An empty choice is refused just for direct saving; for a form, an empty list is a valid
    // result and differs from none, which keeps the screen open.
    const bool anyChosen = std::any_of(m_masters.cbegin(), m_masters.cend(),
                                       [this](const auto &master) { return m_selectedIds.contains(master.sizeId); });
    if (!anyChosen && m_options.saveOnAssign) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_please_select_at_least_one_variant"));
        co_return std::nullopt;
    }
    std::optional<QList<AssignedVariantModel>> chosen = collectChosen();
    if (!chosen || !m_options.saveOnAssign)
        co_return chosen;
    auto assigning = assignOnServer(std::move(*chosen));
    std::optional<QList<AssignedVariantModel>> assigned = co_await std::move(assigning);
    co_return assigned;
}

QCoro::Task<std::optional<QList<AssignedVariantModel>>>
AssignVariantController::assignOnServer(QList<AssignedVariantModel> chosen)
{
    m_isSaving = true;
    emit changed();
    QPointer<AssignVariantController> self(this);
    // The holder may go while a call runs; what the calls need is copied.
    const qint64 itemId = m_options.itemId;
    // The lambda captures the item id and the repository's address instead of `this`, so sending
    // the remaining variants doesn't read the controller's members.
    auto assigning = assignment::assignEach(
        this, std::move(chosen), [](const AssignedVariantModel &value) { return value.sizeName; },
        [itemId, items = &m_items](const AssignedVariantModel &value) {
            return items->assignVariantToItem(value.barcode, itemId, value.price, value.sizeId);
        },
        {QStringLiteral("assignVariantToItem"), "Error assigning variants:", "managemenu_failed_to_assign_variants",
         "managemenu_variant_assigned_successfully_1", kRequestLimit, m_timers, m_menuSync});
    std::optional<QList<AssignedVariantModel>> outcome = co_await std::move(assigning);
    // Only the flag needs a living controller; the outcome is a local value and is returned either
    // way.
    if (self) {
        m_isSaving = false;
        emit changed();
    }
    co_return outcome;
}

}   // namespace manageitem
