/*
 * Shows the day's payments as tiles under a title, handling the payment records in their given
 * order and the rows of each record from last to first. Narrow screens get full-width tiles below
 * one another, wide ones fixed-width tiles that wrap inside a widget of their own per record. Both
 * forms come from paymentTile, which asks isGrandTotal whether to add the order count and the
 * stronger look.
 */
#include "end_day_report_module/view/widgets/payment_summary_widget.h"

#include "core/utils/currency_formatter.h"
#include "end_day_report_module/view/widgets/end_day_panel_parts.h"
#include "localization/app_localizations.h"
#include "shared/controls/wrap_layout.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace endday {

namespace {

constexpr int kWideTileWidth = 200;
// The gap across separates tiles within a wrapped line. The gap down separates lines, stacked
// tiles and the records themselves.
constexpr int kTileGapAcross = 8;
constexpr int kTileGapDown = 12;

// The count is joined as text without being parsed, so 12 becomes "#12".
QString orderCountText(const PaymentMethodData &row)
{
    return QStringLiteral("#") + row.totalOrders;
}

// The labels are made first with the tile as parent, and the two branches below only arrange and
// style them. The count stays null except for the grand total, so each layout must test it before
// adding it.
QFrame *paymentTile(const PaymentMethodData &row, bool narrow, QWidget *parent)
{
    const bool grand = PaymentSummaryWidget::isGrandTotal(row);
    auto *tile = new QFrame(parent);
    tile->setObjectName(QStringLiteral("paymentTile"));
    tile->setProperty("role", "optionTile");
    tile->setProperty("highlight", grand);
    const QString amountText = CurrencyFormatter::toCurrency(amountOf(row.amount));
    auto *name = boldLabel(row.paymentMethod, tile);
    name->setObjectName(QStringLiteral("tileName"));
    auto *amount = new QLabel(amountText, tile);
    amount->setObjectName(QStringLiteral("tileAmount"));
    QLabel *count = nullptr;
    if (grand) {
        count = tealLabel(orderCountText(row), true, tile);
        count->setObjectName(QStringLiteral("tileOrderCount"));
    }
    if (narrow) {
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *line = new QHBoxLayout(tile);
        line->setContentsMargins(12, 10, 12, 10);
        line->addWidget(name, 1);
        if (count)
            line->addWidget(count);
        line->addSpacing(12);
        line->addWidget(amount);
        (grand ? AppTextStyles::semiBold(15, theme::color(theme::kBrandTeal)) : AppTextStyles::body(14))
            .applyTo(amount);
        return tile;
    }
    tile->setFixedWidth(kWideTileWidth);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    column->addWidget(name);
    auto *orders = new QHBoxLayout;
    // Other tiles get an empty caption instead of no row at all, which lets the minimum height
    // below reserve the same space in each tile.
    auto *ordersCaption = new QLabel(grand ? l10n::tr("end_day_reports_orders") : QString(), tile);
    ordersCaption->setProperty("role", "hint");
    orders->addWidget(ordersCaption, 1);
    if (count)
        orders->addWidget(count);
    // The same height for every tile, with or without the count.
    ordersCaption->setMinimumHeight(ordersCaption->fontMetrics().height() + 4);
    column->addLayout(orders);
    auto *amountRow = new QHBoxLayout;
    auto *amountCaption = new QLabel(l10n::tr("amount"), tile);
    amountCaption->setProperty("role", "hint");
    amountRow->addWidget(amountCaption);
    amount->setAlignment(Qt::AlignCenter);
    amount->setWordWrap(true);
    // Kept in a variable because its font is needed twice: to style the label and to measure the
    // height limit, which must match the larger grand-total type.
    const TextStyle look =
        grand ? AppTextStyles::semiBold(17, theme::color(theme::kBrandTeal)) : AppTextStyles::body(14);
    look.applyTo(amount);
    // At most two lines.
    amount->setMaximumHeight(QFontMetrics(look.font).lineSpacing() * 2 + 2);
    amountRow->addWidget(amount, 1);
    column->addLayout(amountRow);
    return tile;
}

}   // namespace

// Compares displayed text, so the row's name must have been produced with the same translation
// that is current at the call. Tiles ask once while being built, and a later language change does
// not mark them anew.
bool PaymentSummaryWidget::isGrandTotal(const PaymentMethodData &row)
{
    return row.paymentMethod == l10n::tr("end_day_reports_grand_total");
}

PaymentSummaryWidget::PaymentSummaryWidget(const QList<EndDayPaymentModel> &paymentSummary, bool narrow,
                                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PaymentSummaryWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTileGapDown);
    column->addWidget(panelTitle(l10n::tr("end_day_reports_payment_methods"), this));
    for (const EndDayPaymentModel &record : paymentSummary) {
        if (narrow) {
            auto *tiles = new QVBoxLayout;
            tiles->setSpacing(kTileGapDown);
            // Reverse order brings the last row to the top: rows Cash, Card, Total are shown as
            // Total, Card, Cash.
            for (auto it = record.paymentMethods.crbegin(); it != record.paymentMethods.crend(); ++it)
                tiles->addWidget(paymentTile(*it, true, this));
            column->addLayout(tiles);
            continue;
        }
        // Each record wraps within its own widget, so its tiles never share a line with those of
        // the next record.
        auto *flow = new QWidget(this);
        flow->setObjectName(QStringLiteral("paymentTiles"));
        auto *wrap = new WrapLayout(kTileGapAcross, kTileGapDown, flow);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (auto it = record.paymentMethods.crbegin(); it != record.paymentMethods.crend(); ++it)
            wrap->addWidget(paymentTile(*it, false, flow));
        column->addWidget(flow);
    }
}

}   // namespace endday
