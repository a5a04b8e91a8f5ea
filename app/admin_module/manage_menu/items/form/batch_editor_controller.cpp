/*
 * Keeps the rows that split an item's stock into batches and makes sure they add up to the total.
 * The constructor turns stored batches into rows and puts any rest into one more; typing then
 * updates the assigned sum through the connected fields. submit() relies on check() and gives
 * batches only when it has no message. A single row stands for the whole stock: its quantity text
 * is ignored in the assigned sum, the check and the result. Costs keep their exact value beside
 * the shown text until that text is changed.
 */
#include "admin_module/manage_menu/items/form/batch_editor_controller.h"
#include "core/utils/app_clock.h"

#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "localization/app_localizations.h"

#include <QSet>
#include <QTime>

#include <cmath>

namespace manageitem {

namespace {

// Sums and differences of the rows are held to 3 decimals, as shown.
double roundedToThree(double value)
{
    // Going through text drops binary leftovers: 0.3 - 0.1 is 0.19999999999999998, becomes "0.200"
    // and returns as 0.2.
    return QString::number(value, 'f', 3).toDouble();
}

QString quantityText(double value)
{
    return ItemInventoryController::formatQuantity(value);
}

// Stored batches carry instants; the dialog works on calendar days, written
// back at midnight as the stored detail reads a plain date.
QDateTime atMidnight(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

// Rounded amounts differ by at least 0.001, so this only tells zero from a real difference.
constexpr double kBatchEpsilon = 0.000000001;

}   // namespace

BatchEditorController::BatchEditorController(std::optional<double> defaultCost, const QList<InventoryBatch> &batches,
                                             bool requireExpiry, QString unitLabel, double totalStock, QDate today,
                                             QObject *parent)
    : QObject(parent), m_defaultCost(defaultCost), m_requireExpiry(requireExpiry), m_unitLabel(std::move(unitLabel)),
      m_totalStock(totalStock), m_today(today.isValid() ? today : appclock::today())
{
    for (const InventoryBatch &batch : batches) {
        // Written as a negation so that NaN is skipped along with zero and negative amounts.
        if (!(batch.quantity > 0))
            continue;
        const CostSeed cost{batch.purchaseCost ? quantityText(*batch.purchaseCost) : QString(), batch.purchaseCost};
        const QDate purchased = batch.purchaseDate.date();
        std::optional<QDate> expires;
        if (batch.expiryDate && batch.expiryDate->date().isValid())
            expires = batch.expiryDate->date();
        // A batch without a valid purchase date is taken as bought today; a missing expiry stays
        // missing.
        addRow(batch.batchNumber, quantityText(batch.quantity), cost, purchased.isValid() ? purchased : m_today,
               expires);
    }
    // With a total of 10 and stored batches of 4 and 3.5, a third row of 2.5 at the default cost
    // is added. Stored batches above the total give a negative rest and no extra row; check()
    // reports the excess.
    const double left = roundedToThree(m_totalStock - typedSum());
    const CostSeed fresh{m_defaultCost ? quantityText(*m_defaultCost) : QString(), m_defaultCost};
    if (m_rows.isEmpty())
        addRow({}, quantityText(m_totalStock), fresh, m_today, std::nullopt);
    else if (left > kBatchEpsilon)
        addRow({}, quantityText(left), fresh, m_today, std::nullopt);
    recomputeAssigned();
}

BatchEditorController::~BatchEditorController() = default;

void BatchEditorController::addRow(const QString &number, const QString &quantity, const CostSeed &cost,
                                   const QDate &purchaseDate, const std::optional<QDate> &expiryDate)
{
    BatchDraft row;
    // Keys count up and are not reused, so costs and errors stay with their row when removals
    // shift the indexes.
    row.key = m_nextRowKey++;
    row.number = new FormText(this);
    row.quantity = new FormText(this);
    row.cost = new FormText(this);
    row.number->setText(number);
    row.quantity->setText(quantity);
    row.cost->setText(cost.text);
    row.purchaseDate = purchaseDate;
    row.expiryDate = expiryDate;
    // Connected after the texts are filled in, so a new row does not set off the handlers. That is
    // why the callers run recomputeAssigned() themselves.
    connect(row.quantity, &FormText::textChanged, this, &BatchEditorController::onQuantityTyped);
    connect(row.number, &FormText::textChanged, this, &BatchEditorController::onFieldTyped);
    connect(row.cost, &FormText::textChanged, this, &BatchEditorController::onFieldTyped);
    m_costSeeds.insert(row.key, cost);
    m_rows.append(row);
}

// Expects a row already taken out of m_rows.
void BatchEditorController::disposeRow(const BatchDraft &row)
{
    m_costSeeds.remove(row.key);
    // The row's card may still be tearing down its fields when this runs.
    for (FormText *text : {row.number, row.quantity, row.cost}) {
        disconnect(text, nullptr, this, nullptr);
        text->deleteLater();
    }
}

void BatchEditorController::onQuantityTyped()
{
    // The sum comes first, so that listeners of changed() read the new one.
    recomputeAssigned();
    onFieldTyped();
}

// Until a submit has failed, typing does not emit changed(); after that it does, so the shown
// errors can follow the text.
void BatchEditorController::onFieldTyped()
{
    if (m_showErrors)
        emit changed();
}

// Reads the texts as they stand, unlike quantityOf(), which gives the whole stock for a single
// row. With one stored batch of 4 out of 10 this says 4, which lets the constructor find the
// missing 6. Text that is no number counts as 0.
double BatchEditorController::typedSum() const
{
    double sum = 0;
    for (const BatchDraft &row : m_rows)
        sum += ItemInventoryController::parseNumber(row.quantity->text()).value_or(0);
    return sum;
}

void BatchEditorController::recomputeAssigned()
{
    double sum = 0;
    // A negative entry counts as 0 here, so it cannot free stock for other rows.
    for (int i = 0; i < m_rows.size(); ++i)
        sum += std::max(0.0, quantityOf(i));
    const double assigned = roundedToThree(sum);
    if (assigned == m_assigned)
        return;
    m_assigned = assigned;
    emit assignedChanged();
}

// Negative when the rows hold more than the stock.
double BatchEditorController::remaining() const
{
    return roundedToThree(m_totalStock - m_assigned);
}

double BatchEditorController::quantityOf(int row) const
{
    if (!hasRow(row))
        return 0;
    if (m_rows.size() == 1)
        return m_totalStock;
    return ItemInventoryController::parseNumber(m_rows.at(row).quantity->text()).value_or(0);
}

std::optional<double> BatchEditorController::costOf(const BatchDraft &row) const
{
    // An untouched text gives back the exact seeded value instead of the number read from its
    // display. Any other text is parsed, and gives no value if that fails.
    const CostSeed seed = m_costSeeds.value(row.key);
    if (seed.value && row.cost->text() == seed.text)
        return seed.value;
    return ItemInventoryController::parseNumber(row.cost->text());
}

void BatchEditorController::addBatch()
{
    if (m_rows.isEmpty()) {
        addRow({}, quantityText(m_totalStock),
               {m_defaultCost ? quantityText(*m_defaultCost) : QString(), m_defaultCost}, m_today, std::nullopt);
        recomputeAssigned();
        emit changed();
        return;
    }
    // A single row had its quantity hidden; it shows the whole stock now.
    if (m_rows.size() == 1)
        m_rows.first().quantity->setText(quantityText(m_totalStock));
    // Two or more rows can leave a rest, which goes to the new row: 3 and 4 out of 10 give it 3. A
    // single row has just received the whole stock, so the rest is 0 and it is split below.
    const double left = m_rows.size() >= 2 ? roundedToThree(m_totalStock - typedSum()) : 0;
    const BatchDraft &last = m_rows.last();
    QString quantity;
    if (left > kBatchEpsilon) {
        quantity = quantityText(left);
    } else {
        const double v = ItemInventoryController::parseNumber(last.quantity->text()).value_or(0);
        // Whole amounts split into whole parts, with the odd unit staying in the old row: 7
        // becomes 4 and 3, while 2.5 becomes 1.25 and 1.25. An amount of 1 gives half = 0, so the
        // old row keeps it and the new one starts empty.
        const double half = v == std::floor(v) ? std::trunc(v / 2) : roundedToThree(v / 2);
        if (half > 0) {
            last.quantity->setText(quantityText(roundedToThree(v - half)));
            quantity = quantityText(half);
        }
    }
    // The new row takes over cost and purchase date from the last one; batch number and expiry are
    // left to be entered.
    const CostSeed cost{last.cost->text(), costOf(last)};
    addRow({}, quantity, cost, last.purchaseDate, std::nullopt);
    recomputeAssigned();
    emit changed();
}

void BatchEditorController::removeBatch(int row)
{
    // The last row stays. Going from two rows to one makes the survivor count as the whole stock,
    // whatever its text says.
    if (m_rows.size() <= 1 || !hasRow(row))
        return;
    const BatchDraft removed = m_rows.takeAt(row);
    disposeRow(removed);
    recomputeAssigned();
    emit changed();
}

void BatchEditorController::fillRemaining(int row)
{
    const double left = remaining();
    if (!hasRow(row) || left <= kBatchEpsilon)
        return;
    FormText *quantity = m_rows.at(row).quantity;
    // Adds to what the row already has: with 10 in stock, 7 assigned and 2 in this row, it becomes
    // 5. The connected field then updates the sum.
    quantity->setText(quantityText(ItemInventoryController::parseNumber(quantity->text()).value_or(0) + left));
}

void BatchEditorController::setPurchaseDate(int row, const QDate &date)
{
    // An invalid date is ignored here, whereas setExpiryDate() takes it as clearing the date.
    if (!hasRow(row) || !date.isValid())
        return;
    m_rows[row].purchaseDate = date;
    emit changed();
}

void BatchEditorController::setExpiryDate(int row, const QDate &date)
{
    if (!hasRow(row))
        return;
    m_rows[row].expiryDate = date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    emit changed();
}

BatchCheck BatchEditorController::check() const
{
    BatchCheck result;
    QSet<QString> usedNumbers;
    double sum = 0;
    const bool single = m_rows.size() == 1;
    for (const BatchDraft &row : m_rows) {
        BatchRowErrors errors;
        // Compared in the form submit() stores, so " a1" and "A1" clash. The later row gets the
        // error.
        const QString number = row.number->trimmed().toUpper();
        if (number.isEmpty())
            errors.number = l10n::tr("managemenu_enter_batch_number");
        else if (usedNumbers.contains(number))
            errors.number = l10n::tr("managemenu_batch_number_already_used");
        usedNumbers.insert(number);

        const std::optional<double> quantity =
            single ? std::optional<double>(m_totalStock) : ItemInventoryController::parseNumber(row.quantity->text());
        if (!quantity)
            errors.quantity = l10n::tr("managemenu_enter_quantity");
        else if (!(*quantity > 0))
            errors.quantity = l10n::tr("managemenu_quantity_must_be_above_zero");

        if (row.purchaseDate > m_today)
            errors.purchaseDate = l10n::tr("managemenu_purchase_date_in_future");

        // An empty cost is allowed, since submit() puts the default cost in its place.
        if (!row.cost->trimmed().isEmpty()) {
            const std::optional<double> cost = costOf(row);
            if (!cost || !(*cost >= 0))
                errors.cost = l10n::tr("managemenu_enter_valid_cost");
        }

        // The first rule that fails gives the error. An expiry of today passes, provided the
        // purchase was earlier.
        if (m_requireExpiry) {
            if (!row.expiryDate)
                errors.expiryDate = l10n::tr("managemenu_enter_expiry_date");
            else if (*row.expiryDate < m_today)
                errors.expiryDate = l10n::tr("managemenu_expiry_date_passed");
            else if (!(*row.expiryDate > row.purchaseDate))
                errors.expiryDate = l10n::tr("managemenu_expiry_must_be_after_purchase");
        }

        if (errors.number || errors.quantity || errors.purchaseDate || errors.cost || errors.expiryDate)
            result.errors.insert(row.key, errors);
        if (quantity && *quantity > 0)
            sum += *quantity;
    }

    // Row errors come before the sum: the total is compared only once each row is complete.
    if (!result.errors.isEmpty()) {
        result.message = l10n::tr("managemenu_complete_batch_details");
        return result;
    }
    // Three rows of 3.333 make 9.999, so with 10 in stock the missing 0.001 is reported. Rows of
    // 12 give -2, shown as an excess of 2.
    const double difference = roundedToThree(m_totalStock - roundedToThree(sum));
    if (std::fabs(difference) <= kBatchEpsilon)
        return result;
    if (difference > 0) {
        result.message = l10n::tr("managemenu_assign_remaining_stock")
                             .replace(QStringLiteral("{quantity}"), quantityText(difference))
                             .replace(QStringLiteral("{unit}"), m_unitLabel)
                             .replace(QStringLiteral("{total}"), quantityText(m_totalStock));
    } else {
        result.message = l10n::tr("managemenu_batches_exceed_stock")
                             .replace(QStringLiteral("{quantity}"), quantityText(-difference))
                             .replace(QStringLiteral("{unit}"), m_unitLabel);
    }
    return result;
}

std::optional<QList<InventoryBatch>> BatchEditorController::submit()
{
    if (check().message) {
        // Turns on the changed() signals for typing, so the errors keep up while they are being
        // corrected.
        m_showErrors = true;
        emit changed();
        return std::nullopt;
    }
    const bool single = m_rows.size() == 1;
    QList<InventoryBatch> batches;
    for (const BatchDraft &row : std::as_const(m_rows)) {
        InventoryBatch batch;
        batch.batchNumber = row.number->trimmed().toUpper();
        const double quantity =
            single ? m_totalStock : ItemInventoryController::parseNumber(row.quantity->text()).value_or(0);
        batch.quantity = roundedToThree(quantity);
        batch.purchaseDate = atMidnight(row.purchaseDate);
        const std::optional<double> cost = costOf(row);
        // If the default cost is missing too, the batch goes out without a cost.
        batch.purchaseCost = cost ? cost : m_defaultCost;
        // A date left in a row is not sent when the item needs no expiry.
        if (m_requireExpiry && row.expiryDate)
            batch.expiryDate = atMidnight(*row.expiryDate);
        batches.append(batch);
    }
    return batches;
}

}   // namespace manageitem
