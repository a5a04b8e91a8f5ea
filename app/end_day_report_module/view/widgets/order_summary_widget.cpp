/*
 * Lays out the day's orders as a title row followed by one card per order method. Narrow screens
 * stack the cards at their natural height, while wide ones place them in a three-column grid whose
 * cards derive a minimum height from their width. Each card builds its lines once from the record
 * it is given and keeps no reference to it, so new figures need a new widget.
 */
#include "end_day_report_module/view/widgets/order_summary_widget.h"

#include "core/utils/currency_formatter.h"
#include "end_day_report_module/view/widgets/end_day_panel_parts.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace endday {

namespace {

constexpr int kGap = 12;
constexpr int kColumns = 3;

// A grid cell 1.2 times as wide as high.
class OrderMethodCard : public QFrame {
public:
    OrderMethodCard(const EndDayOrderModel &record, bool keepsRatio, QWidget *parent)
        : QFrame(parent), m_keepsRatio(keepsRatio)
    {
        setObjectName(QStringLiteral("orderMethodCard"));
        setProperty("role", "panel");
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(8);
        auto *top = new QHBoxLayout;
        auto *name = boldLabel(record.orderMethod, this);
        name->setObjectName(QStringLiteral("orderMethodName"));
        top->addWidget(name, 1);
        auto *count = tealLabel(QStringLiteral(" Orders: #") + QString::number(record.totalOrdersCount()), true, this);
        count->setObjectName(QStringLiteral("orderMethodCount"));
        top->addWidget(count);
        column->addLayout(top);
        column->addWidget(dialogparts::divider(this));
        for (const PaymentMethod &row : record.paymentMethods)
            column->addLayout(paymentLine(row));
        // Takes up the spare height when the ratio makes the card taller than its lines, keeping
        // them at the top.
        column->addStretch(1);
    }

protected:
    // Width decides height: a card 360 wide gets a minimum of 300, or 340 if its lines need 340.
    // Only the height is changed, so a resize that follows at the same width arrives at the same
    // minimum and the layout settles.
    void resizeEvent(QResizeEvent *event) override
    {
        QFrame::resizeEvent(event);
        // The grid keeps its cells 1.2 times as wide as high, never below
        // what the card's lines need.
        if (m_keepsRatio)
            setMinimumHeight(std::max(qRound(width() / 1.2), layout()->sizeHint().height()));
    }

private:
    QHBoxLayout *paymentLine(const PaymentMethod &row)
    {
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        auto *dot = new QLabel(this);
        dot->setProperty("role", "accentDot");
        dot->setFixedSize(8, 8);
        line->addWidget(dot);
        // Just this one key is translated; other payment names appear as the record gives them.
        const QString name =
            row.name == QLatin1String("Total_Amount") ? l10n::tr("end_day_reports_total_amount") : row.name;
        auto *label = new ElidedLabel(name, this);
        label->setObjectName(QStringLiteral("paymentName"));
        label->setMinimumWidth(40);
        // Ignoring the label's size hint keeps a long name from widening the card. The name takes
        // whatever the dot and the amount leave, down to the 40 pixels set above.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(label, 1);
        auto *amount = new QLabel(CurrencyFormatter::toCurrency(row.amount), this);
        amount->setObjectName(QStringLiteral("paymentAmount"));
        AppTextStyles::semiBold(14).applyTo(amount);
        line->addWidget(amount);
        return line;
    }

    bool m_keepsRatio;
};

}   // namespace

OrderSummaryWidget::OrderSummaryWidget(const QList<EndDayOrderModel> &orderSummary, bool narrow, QWidget *dateBoxes,
                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrderSummaryWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    auto *title = new QHBoxLayout;
    title->addWidget(panelTitle(l10n::tr("end_day_reports_order_type"), this));
    title->addStretch(1);
    if (dateBoxes && narrow) {
        // The widget was handed over, so it is destroyed here when it has no place. The caller's
        // pointer is invalid after construction on a narrow screen.
        delete dateBoxes;
    } else if (dateBoxes) {
        dateBoxes->setParent(this);
        title->addWidget(dateBoxes);
    }
    column->addLayout(title);

    if (narrow) {
        for (const EndDayOrderModel &record : orderSummary)
            column->addWidget(new OrderMethodCard(record, false, this));
        return;
    }
    auto *grid = new QGridLayout;
    grid->setSpacing(kGap);
    // Fills the grid row by row: index 4 lands in row 1, column 1.
    for (int i = 0; i < orderSummary.size(); ++i)
        grid->addWidget(new OrderMethodCard(orderSummary.at(i), true, this), i / kColumns, i % kColumns);
    // All three columns get the same stretch even when there are fewer cards, so a single card
    // takes a third of the width and not all of it.
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnStretch(c, 1);
    column->addLayout(grid);
}

}   // namespace endday
