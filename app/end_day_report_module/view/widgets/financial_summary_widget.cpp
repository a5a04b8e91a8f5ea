/*
 * Lays out three boxes for each payment record: its taxes, the quantities sold by category, and
 * its total discount. The constructor turns the record into pairs of name and value texts, and
 * figuresBox() draws them between a title and a footer. The footer totals are asked of the record,
 * not added up from the formatted rows. Nothing here listens for changes, so new figures need a
 * new widget.
 */
#include "end_day_report_module/view/widgets/financial_summary_widget.h"

#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "end_day_report_module/view/widgets/end_day_panel_parts.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace endday {

namespace {

using FigureRows = QList<std::pair<QString, QString>>;

// The heading flag changes only the weight of the text, so the header and the rows share one
// arrangement. The name takes the spare width and wraps, which makes a long name grow downwards
// while the value keeps its place at the right.
void addFigureLine(QVBoxLayout *column, const QString &name, const QString &value, bool heading, QWidget *box)
{
    auto *line = new QHBoxLayout;
    auto *left = heading ? boldLabel(name, box) : new QLabel(name, box);
    auto *right = heading ? boldLabel(value, box) : new QLabel(value, box);
    left->setWordWrap(true);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(left, 1);
    line->addWidget(right);
    column->addLayout(line);
}

// A box: its title, the rows under a header (when there are rows) and the
// footer with its value in the brand teal.
QFrame *figuresBox(const QString &name, const QString &title, const std::pair<QString, QString> &header,
                   const FigureRows &rows, const QString &footer, const QString &footerValue, QWidget *parent)
{
    QFrame *box = panelFrame(parent);
    box->setObjectName(name);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    column->addWidget(panelTitle(title, box));
    // Without rows the header and both dividers are left out too. A record with two taxes and no
    // categories gives a tax box with header, divider, two lines, divider and footer, and a
    // category box with just title and footer.
    if (!rows.isEmpty()) {
        addFigureLine(column, header.first, header.second, true, box);
        column->addWidget(dialogparts::divider(box));
        for (const auto &[rowName, rowValue] : rows)
            addFigureLine(column, rowName, rowValue, false, box);
        column->addWidget(dialogparts::divider(box));
    }
    // Absorbs spare height above the footer, so boxes of different length standing side by side
    // have their totals on one line at the bottom.
    column->addStretch(1);
    auto *foot = new QHBoxLayout;
    foot->addWidget(boldLabel(footer, box), 1);
    auto *value = tealLabel(footerValue, true, box);
    value->setObjectName(QStringLiteral("footerValue"));
    foot->addWidget(value);
    column->addLayout(foot);
    return box;
}

}   // namespace

FinancialSummaryWidget::FinancialSummaryWidget(const QList<EndDayPaymentModel> &paymentSummary, bool narrow,
                                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FinancialSummaryWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // No record leaves the widget empty; several records give one set of boxes each, stacked in
    // the order of the list.
    for (const EndDayPaymentModel &record : paymentSummary) {
        FigureRows taxes;
        // The tax amount is a text in the record, so one that cannot be read is listed as a
        // currency amount of 0 instead of being dropped.
        for (const TaxModel &tax : record.taxes)
            taxes.append({tax.taxName, CurrencyFormatter::toCurrency(amountOf(tax.taxAmount))});
        FigureRows categories;
        // Quantities need no reading from text. The rows and the footer both go through
        // formatPrice(), so their decimals agree.
        for (const CategorySales &category : record.categorySales)
            categories.append({category.categoryName, AppUtils::formatPrice(category.quantity)});
        auto *boxes = new QBoxLayout(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        boxes->setSpacing(12);
        boxes->addWidget(figuresBox(QStringLiteral("taxBox"), l10n::tr("end_day_reports_total_tax"),
                                    {l10n::tr("end_day_reports_name"), l10n::tr("end_day_reports_amount")}, taxes,
                                    l10n::tr("end_day_reports_total_tax"),
                                    CurrencyFormatter::toCurrency(record.totalTaxAmount()), this),
                         1);
        boxes->addWidget(figuresBox(QStringLiteral("categoryBox"), l10n::tr("end_day_reports_category_wise_sales"),
                                    {l10n::tr("end_day_reports_name"), l10n::tr("end_day_reports_qty")}, categories,
                                    l10n::tr("end_day_reports_total_qty"),
                                    AppUtils::formatPrice(record.totalQuantity()), this),
                         1);
        // Called with an empty header and no rows, since a record carries one discount total and
        // there is nothing to list above it.
        boxes->addWidget(figuresBox(QStringLiteral("discountBox"), l10n::tr("end_day_reports_discount"), {}, {},
                                    l10n::tr("end_day_reports_total_discount"),
                                    CurrencyFormatter::toCurrency(amountOf(record.totalDiscount)), this),
                         1);
        column->addLayout(boxes);
    }
}

}   // namespace endday
