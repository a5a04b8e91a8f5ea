/*
 * Keeps the stock settings of one item or variant, turns its number fields into values and checks
 * them before a request is built. seed fills units, texts and batches from stored settings;
 * setters and typing then change them, and snapshot reads them back. Two scope flags decide which
 * units, price and conversion count in the checks and the request. Numbers live in the text fields
 * and are parsed on each read, apart from a field whose text still equals its seeded text.
 * stockRequest fills missing numbers with defaults without complaint, so stockError and batchError
 * have to be asked first.
 */
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"

#include "admin_module/manage_menu/items/form/form_text.h"
#include "localization/app_localizations.h"

#include <QRegularExpression>

#include <cmath>

namespace manageitem {

namespace {

struct StandardUnit {
    const char *code;
    const char *dimension;
    double factor;
};

// Factors are relative to one base per dimension (g, ml, pc), so only the ratio of two rows of the
// same dimension has a meaning. New codes have to be in lower case, since the lookup lowers the
// unit's code before comparing.
constexpr StandardUnit kStandardUnits[] = {
    {"kg", "mass", 1000},    {"g", "mass", 1},    {"gm", "mass", 1},  {"mg", "mass", 0.001}, {"l", "volume", 1000},
    {"ltr", "volume", 1000}, {"ml", "volume", 1}, {"pc", "count", 1}, {"pcs", "count", 1},
};

const StandardUnit *standardUnit(const std::optional<ItemUnitModel> &unit)
{
    if (!unit)
        return nullptr;
    const QString code = unit->unitCode.toLower();
    for (const StandardUnit &known : kStandardUnits) {
        if (code == QLatin1String(known.code))
            return &known;
    }
    return nullptr;
}

// The conversion field's text of a standard factor. A factor that three
// decimals would show as 0 (mg bought, kg sold) keeps the digits it needs,
// so that the pair can still be saved.
QString factorText(double factor)
{
    const QString shown = ItemInventoryController::formatQuantity(factor);
    if (shown != QLatin1String("0") || factor <= 0)
        return shown;
    // For mg bought and kg sold the factor is 0.001 / 1000 = 0.000001: the logarithm gives about 6
    // places to the first digit, 3 more are added, and the loop below cuts the spare zeros to
    // leave 0.000001. The cap is 12 decimals.
    const int decimals = std::min(12, int(std::ceil(-std::log10(factor))) + 3);
    QString text = QString::number(factor, 'f', decimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString textOf(const std::optional<double> &value)
{
    return value ? ItemInventoryController::formatQuantity(*value) : QString();
}

}   // namespace

std::optional<double> InventoryUnitConversion::fixedFactor(const std::optional<ItemUnitModel> &purchase,
                                                           const std::optional<ItemUnitModel> &selling)
{
    if (!purchase || !selling)
        return std::nullopt;
    // Equal units are settled before the table lookup, so a unit outside the table paired with
    // itself is also fixed at 1.
    if (*purchase == *selling)
        return 1.0;
    const StandardUnit *bought = standardUnit(purchase);
    const StandardUnit *sold = standardUnit(selling);
    if (!bought || !sold || qstrcmp(bought->dimension, sold->dimension) != 0)
        return std::nullopt;
    // kg bought and g sold give 1000 / 1 = 1000; the other way round gives 0.001.
    return bought->factor / sold->factor;
}

// False also when either unit is missing or outside the table, so false does not prove that the
// two share a dimension.
bool InventoryUnitConversion::isCrossDimension(const std::optional<ItemUnitModel> &purchase,
                                               const std::optional<ItemUnitModel> &selling)
{
    const StandardUnit *bought = standardUnit(purchase);
    const StandardUnit *sold = standardUnit(selling);
    return bought && sold && qstrcmp(bought->dimension, sold->dimension) != 0;
}

ItemInventoryController::ItemInventoryController(QObject *parent)
    : QObject(parent), m_conversion(new FormText(this)), m_purchasePrice(new FormText(this)),
      m_openingStock(new FormText(this)), m_lowStock(new FormText(this)), m_sku(new FormText(this))
{
    // Typing in these four sends stockFieldsChanged but not changed. The SKU is left out, as no
    // quantity or price is read from it.
    for (FormText *field : {m_conversion, m_purchasePrice, m_openingStock, m_lowStock})
        connect(field, &FormText::textChanged, this, &ItemInventoryController::stockFieldsChanged);
}

ItemInventoryController::~ItemInventoryController() = default;

const std::optional<ItemUnitModel> &ItemInventoryController::stockUnit() const
{
    return m_purchaseApplies ? m_purchaseUnit : m_sellingUnit;
}

const std::optional<ItemUnitModel> &ItemInventoryController::alertUnit() const
{
    return m_sellingApplies ? m_sellingUnit : m_purchaseUnit;
}

QString ItemInventoryController::shortLabel(const std::optional<ItemUnitModel> &unit)
{
    if (!unit)
        return l10n::tr("managemenu_unit_fallback");
    return unit->unitCode.isEmpty() ? unit->unitName : unit->unitCode;
}

void ItemInventoryController::notify()
{
    emit changed();
    emit stockFieldsChanged();
}

// Leaves the unit scope alone and does not apply a fixed conversion, so a stored conversion is
// shown even where it differs from the standard factor.
void ItemInventoryController::seed(const ItemInventorySettings &settings)
{
    m_isTracking = settings.isTracking;
    m_level = settings.level;
    m_purchaseUnit = settings.purchaseUnit;
    m_sellingUnit = settings.sellingUnit;
    m_isBatchTracking = settings.isBatchTracking;
    // Expiry tracking without batch tracking is dropped here; the two setters keep the same rule.
    m_isExpiryTracking = settings.isBatchTracking && settings.isExpiryTracking;
    // Each text is kept with its exact value before the fields are set, so a listener reached by
    // textChanged already reads the stored number and not its rounding.
    m_seededConversion = {textOf(settings.conversion), settings.conversion};
    m_seededPurchasePrice = {textOf(settings.purchasePrice), settings.purchasePrice};
    m_seededOpeningStock = {textOf(settings.openingStock), settings.openingStock};
    m_seededLowStock = {textOf(settings.lowStock), settings.lowStock};
    m_conversion->setText(m_seededConversion.text);
    m_purchasePrice->setText(m_seededPurchasePrice.text);
    m_openingStock->setText(m_seededOpeningStock.text);
    m_lowStock->setText(m_seededLowStock.text);
    m_sku->setText(settings.sku);
    m_batches = settings.batches;
    m_inventoryId = settings.inventoryId;
    m_hasSavedStock = settings.hasSavedStock;
    m_storedStock = settings.storedStock;
    notify();
}

// Numbers are taken through the getters, so they keep their full precision: 0.12345 seeded and
// shown as 0.123 comes out as 0.12345. The unit scope is not part of the settings and has to be
// set apart.
ItemInventorySettings ItemInventoryController::snapshot() const
{
    ItemInventorySettings settings;
    settings.isTracking = m_isTracking;
    settings.level = m_level;
    settings.purchaseUnit = m_purchaseUnit;
    settings.sellingUnit = m_sellingUnit;
    settings.conversion = conversion();
    settings.purchasePrice = purchasePrice();
    settings.openingStock = openingStock();
    settings.lowStock = lowStock();
    settings.sku = m_sku->text();
    settings.isBatchTracking = m_isBatchTracking;
    settings.isExpiryTracking = m_isExpiryTracking;
    settings.batches = m_batches;
    settings.inventoryId = m_inventoryId;
    settings.hasSavedStock = m_hasSavedStock;
    settings.storedStock = m_storedStock;
    return settings;
}

void ItemInventoryController::setUnitScope(bool purchase, bool selling)
{
    if (purchase == m_purchaseApplies && selling == m_sellingApplies)
        return;
    m_purchaseApplies = purchase;
    m_sellingApplies = selling;
    // Runs before notify, so that listeners to changed find the conversion that belongs to the new
    // scope.
    applyFixedConversion();
    notify();
}

void ItemInventoryController::setTracking(bool value)
{
    if (value == m_isTracking)
        return;
    m_isTracking = value;
    notify();
}

void ItemInventoryController::setLevel(InventoryLevel level)
{
    if (level == m_level)
        return;
    m_level = level;
    notify();
}

void ItemInventoryController::setPurchaseUnit(const std::optional<ItemUnitModel> &unit)
{
    if (unit == m_purchaseUnit)
        return;
    m_purchaseUnit = unit;
    applyFixedConversion();
    notify();
}

void ItemInventoryController::setSellingUnit(const std::optional<ItemUnitModel> &unit)
{
    if (unit == m_sellingUnit)
        return;
    m_sellingUnit = unit;
    applyFixedConversion();
    notify();
}

void ItemInventoryController::setBatchTracking(bool value)
{
    // A repeated "off" still passes while expiry tracking is on, so that expiry can't remain
    // without batches.
    if (value == m_isBatchTracking && (value || !m_isExpiryTracking))
        return;
    m_isBatchTracking = value;
    if (!value)
        m_isExpiryTracking = false;
    notify();
}

void ItemInventoryController::setExpiryTracking(bool value)
{
    if (value == m_isExpiryTracking)
        return;
    m_isExpiryTracking = value;
    if (value)
        m_isBatchTracking = true;
    notify();
}

void ItemInventoryController::setBatches(const QList<InventoryBatch> &batches)
{
    m_batches = batches;
    notify();
}

// Price, opening stock, alert, SKU, batches, tracking and the saved-stock fields stay this
// controller's own, and so does its unit scope.
void ItemInventoryController::copyStockFrom(const ItemInventoryController &other)
{
    m_purchaseUnit = other.m_purchaseUnit;
    m_sellingUnit = other.m_sellingUnit;
    // The stored value behind an untouched text comes along with it.
    m_seededConversion = other.m_seededConversion;
    m_conversion->setText(other.m_conversion->text());
    notify();
}

void ItemInventoryController::applyFixedConversion()
{
    // Without a fixed factor the text stays as it is, since the user types the conversion of such
    // a pair.
    if (const std::optional<double> factor = fixedConversion())
        m_conversion->setText(factorText(*factor));
}

std::optional<double> ItemInventoryController::parseNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> ItemInventoryController::numberOf(const FormText &field, const SeededNumber &seeded) const
{
    // The comparison is on the text, so typing the seeded text back brings the stored value back
    // too. A field seeded without a value is parsed.
    if (seeded.value && field.text() == seeded.text)
        return seeded.value;
    return parseNumber(field.text());
}

std::optional<double> ItemInventoryController::conversion() const
{
    return numberOf(*m_conversion, m_seededConversion);
}

std::optional<double> ItemInventoryController::purchasePrice() const
{
    return numberOf(*m_purchasePrice, m_seededPurchasePrice);
}

std::optional<double> ItemInventoryController::openingStock() const
{
    return numberOf(*m_openingStock, m_seededOpeningStock);
}

std::optional<double> ItemInventoryController::lowStock() const
{
    return numberOf(*m_lowStock, m_seededLowStock);
}

std::optional<double> ItemInventoryController::fixedConversion() const
{
    if (!m_purchaseApplies || !m_sellingApplies)
        return std::nullopt;
    return InventoryUnitConversion::fixedFactor(m_purchaseUnit, m_sellingUnit);
}

bool ItemInventoryController::hasValidConversion() const
{
    return m_purchaseApplies && m_sellingApplies && m_purchaseUnit && m_sellingUnit && conversion().value_or(0) > 0;
}

bool ItemInventoryController::canManageBatches() const
{
    // Batches divide a new opening stock, so they need a unit to count in, an amount above 0 and
    // no stock saved already.
    if (m_hasSavedStock || !stockUnit() || openingStock().value_or(0) <= 0)
        return false;
    if (m_purchaseApplies && m_sellingApplies)
        return hasValidConversion();
    return true;
}

bool ItemInventoryController::hasStockData() const
{
    return m_purchaseUnit.has_value() || !m_purchasePrice->trimmed().isEmpty() || !m_openingStock->trimmed().isEmpty()
           || !m_lowStock->trimmed().isEmpty();
}

double ItemInventoryController::batchedQuantity() const
{
    double sum = 0;
    for (const InventoryBatch &batch : m_batches)
        sum += batch.quantity;
    return sum;
}

bool ItemInventoryController::batchesMatchStock() const
{
    if (m_batches.isEmpty())
        return true;
    // Quantities are summed as doubles, so 0.1 + 0.2 misses 0.3 by a tiny amount; an exact
    // comparison would refuse such batches.
    return std::fabs(batchedQuantity() - openingStock().value_or(0)) < 0.000001;
}

std::optional<QString> ItemInventoryController::stockError() const
{
    const auto atLeastZero = [](const std::optional<double> &value) { return value && *value >= 0; };
    // The order of the branches decides which message comes first. Conversion has to be above 0,
    // while price, opening stock and alert may be 0 but not blank. Whether stock is tracked at all
    // is not looked at, so that is for the caller to decide.
    const char *key = nullptr;
    if (m_purchaseApplies && !m_purchaseUnit)
        key = "managemenu_please_select_purchase_unit";
    else if (m_sellingApplies && !m_sellingUnit)
        key = "managemenu_please_select_selling_unit";
    else if (m_purchaseApplies && m_sellingApplies && conversion().value_or(0) <= 0)
        key = "managemenu_please_enter_conversion_quantity";
    else if (m_purchaseApplies && !atLeastZero(purchasePrice()))
        key = "managemenu_please_enter_purchase_unit_price";
    else if (!m_hasSavedStock && !atLeastZero(openingStock()))
        key = "managemenu_please_enter_opening_stock";
    else if (!atLeastZero(lowStock()))
        key = "managemenu_please_enter_low_stock_alert";
    if (!key)
        return std::nullopt;
    return l10n::tr(key);
}

std::optional<QString> ItemInventoryController::batchError(bool expiryTracked) const
{
    if (m_hasSavedStock || m_batches.isEmpty())
        return std::nullopt;
    if (!batchesMatchStock())
        return l10n::tr("managemenu_batches_dont_match_stock");
    if (expiryTracked) {
        for (const InventoryBatch &batch : m_batches) {
            if (!batch.expiryDate)
                return l10n::tr("managemenu_batch_expiry_missing");
        }
    }
    // Batches given from outside the dialog (stored, or set directly) have
    // not passed its row checks; a negative batch can even make the sum match.
    for (const InventoryBatch &batch : m_batches) {
        // With an opening stock of 5, batches of 8 and -3 pass the sum check above and are stopped
        // here.
        if (!(batch.quantity > 0))
            return l10n::tr("managemenu_quantity_must_be_above_zero");
    }
    if (expiryTracked) {
        for (const InventoryBatch &batch : m_batches) {
            // Only the dates count: a batch that expires later on its purchase day is refused. The
            // loop above has already refused missing expiry dates.
            if (batch.expiryDate && !(batch.expiryDate->date() > batch.purchaseDate.date()))
                return l10n::tr("managemenu_expiry_must_be_after_purchase");
        }
    }
    return std::nullopt;
}

InventoryStockRequest ItemInventoryController::stockRequest() const
{
    InventoryStockRequest request;
    request.stockId = int(m_inventoryId);
    if (m_purchaseApplies)
        request.purchaseUnit = m_purchaseUnit;
    if (m_sellingApplies)
        request.sellingUnit = m_sellingUnit;
    // An item that is only bought or only sold has one unit, so its conversion is 1 whatever the
    // field still holds.
    request.conversionQty = m_purchaseApplies && m_sellingApplies ? conversion().value_or(1) : 1;
    request.purchaseUnitPrice = m_purchaseApplies ? purchasePrice().value_or(0) : 0;
    // Saved stock sends 0, even if the field holds a number, matching stockError, which does not
    // ask for an opening stock then.
    request.openingStock = m_hasSavedStock ? 0 : openingStock().value_or(0);
    request.lowStockAlert = lowStock().value_or(0);
    request.sku = m_sku->trimmed().toUpper();
    return request;
}

QString ItemInventoryController::formatQuantity(double value)
{
    // Relies on the three fixed decimals below: 100 becomes "100.000" and loses ".000", whereas a
    // bare "100" would be cut to "1".
    static const QRegularExpression trailing(QStringLiteral("\\.?0+$"));
    QString text = QString::number(value, 'f', 3);
    const QRegularExpressionMatch match = trailing.match(text);
    if (match.hasMatch())
        text.remove(match.capturedStart(), match.capturedLength());
    // A small negative such as -0.0004 rounds to "-0.000" and is cut to "-0", which is shown as 0.
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

}   // namespace manageitem
