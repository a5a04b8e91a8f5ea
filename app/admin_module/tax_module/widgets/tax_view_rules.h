#pragma once

#include "admin_module/tax_module/model/tax_models.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

class QListView;
class QObject;
class QPainter;
template<typename Record>
class RecordTableModel;

namespace tax {

class TaxProvider;

// What the rate list, its cards and the tax dialogs show of a store tax, and
// the checks of the tax form: one place, so that table, cards and dialogs
// read a tax alike.
namespace rules {

// 0 is exclusive; any other value, or none, inclusive.
TaxType typeOf(std::optional<int> wireType);
// "Exclusive" or "Inclusive", as typeOf() reads the tax.
QString typeText(const FoodShopTaxModel &tax);
// The percentage with at least one decimal and a "%" (5 gives "5.0%"); an
// absent percentage counts 0.
QString percentageText(const FoodShopTaxModel &tax);
// A real in its plain text form, a whole number with ".0" (5 gives "5.0").
QString realText(double value);

// Whether the rate's apply button takes a tap, and the key of the text that
// explains it.
struct ApplyState {
    bool enabled = false;
    const char *hintKey = "";
};
ApplyState applyStateOf(const TaxProvider &provider, const FoodShopTaxModel &tax);

// The percentage field takes an edit only when it leaves the field blank or
// digits with an optional point and at most two decimals.
bool isPercentageInput(const QString &text);
// The form's checks: none when the entry passes, else the text shown under
// the field.
std::optional<QString> nameError(const QString &name);
std::optional<QString> percentageError(const QString &percentage);

// One line of the rate list: its store tax and its place in the list.
struct TaxRow {
    int position = 0;
    QString key;
    FoodShopTaxModel tax;

    // Only the tax is compared: a row that only moved keeps its contents.
    friend bool operator==(const TaxRow &a, const TaxRow &b) { return a.tax == b.tax; }
};
// The rows of `taxes`, keyed by their server id (a repeated id by its
// occurrence, a missing one by its place) so that every key is unique.
QList<TaxRow> rowsOf(const QList<FoodShopTaxModel> &taxes);
QString keyOf(const TaxRow &row);
// The list model of the rate table and the phone cards.
RecordTableModel<TaxRow> *rowModel(QObject *parent);
// A list whose delegate paints each row whole: no frame, selection, focus or
// editors, scrolled by pixel, the box behind it showing through.
void setUpList(QListView *view);

// The six cells of a line of the rate table inside `line`: number, name,
// percentage, type, apply and actions. Header and rows both use it, so their
// columns line up.
std::array<QRect, 6> tableCells(const QRect &line);

// A square of `size` on the middle of `area`.
QRect centredSquare(const QRect &area, int size);

// Painting shared by the table rows and the phone cards.
namespace paint {
// The apply button: teal with white text when enabled, grey-green when not.
void applyButton(QPainter *painter, const QRect &rect, bool enabled);
// `text` wrapped in `rect` in at most `maxLines` lines (0: no limit), the
// last one cut with an ellipsis; gives the height used.
int wrappedText(QPainter *painter, const QRect &rect, const QString &text, const QFont &font, const QColor &color,
                int maxLines, Qt::Alignment vertical = Qt::AlignTop);
// The height `text` takes wrapped to `width` (no line limit).
int wrappedHeight(const QString &text, const QFont &font, int width);
// An asset picture drawn into `rect`, tinted when asked.
void picture(QPainter *painter, const QRect &rect, const QString &asset, std::optional<QColor> tint = std::nullopt);
}   // namespace paint

}   // namespace rules

}   // namespace tax
