/*
 * Builds the details view of a past order and opens it either as a dialog or as a full page. The
 * openers put their own close function into the services, which the void and refund actions call
 * when they are done, and then move services and order into the widget. Its constructor stacks the
 * table header, the scrolling item list, the split shares, the notes, the calculation and the
 * action buttons. The texts and amounts come mostly from the pastdetails functions, while the
 * helpers here do the layout. Since the order is moved along the way, whatever is read from it
 * must be read before that.
 */
#include "ordering_module/ordering/view/widgets/past_orders/details/past_order_details_widget.h"

#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "ordering_module/ordering/view/widgets/past_orders/details/past_order_details_lines.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/dialogs/dialog_parts.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ordering {

namespace {

// Stretch factors of the three columns, shared by the header and the lines so that they line up.
// Of 500 free pixels the name gets about 300 and the other two about 100 each.
constexpr int kQtyShare = 1;
constexpr int kItemShare = 3;
constexpr int kAmountShare = 1;

// `role` names the text's look in the shared style sheet.
QLabel *label(const QString &text, QWidget *parent, const char *role = nullptr)
{
    auto *shown = new QLabel(text, parent);
    // Long names and notes wrap, which lets a row grow in height instead of widening the view.
    shown->setWordWrap(true);
    if (role)
        shown->setProperty("role", role);
    return shown;
}

// Quantity, name with the lines under it, amount: the three columns of the
// list and of its header.
QWidget *lineRow(const QString &quantity, QWidget *name, const QString &amount, QWidget *parent)
{
    auto *row = new QFrame(parent);
    row->setObjectName(QStringLiteral("pastOrderLine"));
    row->setProperty("role", "underlinedRow");
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    // Aligned to the top, so that quantity and amount stay beside the name when detail lines make
    // the row tall.
    layout->addWidget(label(quantity, row), kQtyShare, Qt::AlignTop);
    // The column was built with the list as its parent; the row takes it over and deletes it with
    // itself.
    name->setParent(row);
    layout->addWidget(name, kItemShare);
    auto *money = label(amount, row);
    money->setAlignment(Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(money, kAmountShare, Qt::AlignTop);
    return row;
}

// Puts the name above its detail lines in one widget, which lineRow() can then place as a single
// column.
QWidget *nameColumn(const QString &name, const QStringList &lines, QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(label(name, column, "strong"));
    for (const QString &line : lines)
        layout->addWidget(label(line, column, "lineDetail"));
    return column;
}

QWidget *dealColumn(const orders::OrderDealModel &deal, QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(label(deal.orderDealName, column, "strong"));
    // Counts anew for each deal, so its items read "1) ", "2) " and so on; the increment comes
    // before the use.
    int number = 0;
    for (const orders::OrderDealItemModel &item : deal.items) {
        layout->addWidget(label(QString::number(++number) + QStringLiteral(") ") + item.orderItemName, column));
        for (const QString &line : pastdetails::dealItemDetailLines(item)) {
            QLabel *shown = label(line, column, "dealDetail");
            shown->setIndent(16);
            layout->addWidget(shown);
        }
    }
    return column;
}

QWidget *tableHeader(QWidget *parent)
{
    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("pastOrderTableHeader"));
    auto *layout = new QHBoxLayout(band);
    // The same margins as in lineRow(); a change to one needs the other, or the headings shift
    // against their columns.
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(label(l10n::tr("order_detail_qty").toUpper(), band), kQtyShare);
    layout->addWidget(label(l10n::tr("order_detail_items").toUpper(), band), kItemShare);
    auto *amount = label(l10n::tr("order_detail_amount").toUpper(), band);
    amount->setAlignment(Qt::AlignRight);
    layout->addWidget(amount, kAmountShare);
    return band;
}

// Makes one row per entry of orderLines(), so items come before deals, and returns the scroll area
// for the widget to keep.
QScrollArea *buildItemList(const orders::PastOrderObjectModel &object, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("pastOrderItemList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With the bar always there, the rows have the same width whether the list needs scrolling or
    // not.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Already styled by the policy's layout: set through the look helper.
    AppStyle::setLook(scroll->verticalScrollBar(), "variant", QStringLiteral("slimAccent"));
    auto *lines = new QWidget(scroll);
    auto *layout = new QVBoxLayout(lines);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const pastdetails::Line &line : pastdetails::orderLines(object)) {
        // Line has two alternatives, so what is not an item must be a deal and the std::get below
        // cannot throw. A third alternative would need its own branch here.
        if (const auto *item = std::get_if<orders::OrderItemModel>(&line)) {
            // An item brings its stored line total, while a deal's is worked out by
            // dealLineAmount(). A quantity of 2 reads "2 X".
            layout->addWidget(lineRow(QString::number(item->quantity) + QStringLiteral(" X"),
                                      nameColumn(item->orderItemName, pastdetails::itemDetailLines(*item), lines),
                                      CurrencyFormatter::toCurrency(item->itemCartSubTotal), lines));
        } else {
            const auto &deal = std::get<orders::OrderDealModel>(line);
            layout->addWidget(lineRow(QString::number(deal.orderDealQty) + QStringLiteral(" X"),
                                      dealColumn(deal, lines),
                                      CurrencyFormatter::toCurrency(pastdetails::dealLineAmount(deal)), lines));
        }
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    layout->addStretch(1);
    scroll->setWidget(lines);
    return scroll;
}

// The caption and the guest count stay in place while the shares scroll below them. The count is
// the number of shares, so an unnamed guest counts as well.
QWidget *splitShares(const QList<orders::SplitPersonAmountModel> &shares, bool phone, QWidget *parent)
{
    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("pastOrderSplitPerson"));
    auto *layout = new QVBoxLayout(band);
    auto *top = new QHBoxLayout;
    top->addWidget(label(l10n::tr("order_detail_split_amounts").toUpper(), band, "strong"), 1);
    QLabel *count = label(pastdetails::guestCountText(int(shares.size())), band);
    count->setObjectName(QStringLiteral("splitGuestCount"));
    top->addWidget(count);
    layout->addLayout(top);
    auto *scroll = new QScrollArea(band);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Caps the height so that many guests cannot squeeze the item list; phones have less room and
    // get half as much.
    scroll->setMaximumHeight(phone ? 75 : 150);
    scroll->viewport()->setAutoFillBackground(false);
    auto *rows = new QWidget(scroll);
    rows->setObjectName(QStringLiteral("splitRows"));
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    for (const orders::SplitPersonAmountModel &share : shares) {
        auto *line = new QHBoxLayout;
        QLabel *name = label(pastdetails::guestName(share), rows);
        name->setObjectName(QStringLiteral("splitGuestName"));
        line->addWidget(name, 1);
        line->addWidget(label(CurrencyFormatter::toCurrency(share.amount), rows));
        rowsLayout->addLayout(line);
    }
    scroll->setWidget(rows);
    layout->addWidget(scroll);
    return band;
}

QWidget *notesRow(const QString &notes, QWidget *parent)
{
    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("pastOrderNotes"));
    auto *layout = new QHBoxLayout(band);
    // The bold tag makes the label render rich text, so the notes are escaped to show characters
    // such as "<" as they were typed.
    layout->addWidget(label(QStringLiteral("<b>Order Notes: </b>") + notes.toHtmlEscaped(), band), 1);
    return band;
}

}   // namespace

// Shows the rows of calculationRows() in the order given and sets the bill's net total below them.
PastOrderDetailsCalculation::PastOrderDetailsCalculation(const orders::PastOrderObjectModel &object, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pastOrderDetailsCalculation"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->setSpacing(4);
    for (const pastdetails::CalculationRow &row : pastdetails::calculationRows(object)) {
        auto *line = new QHBoxLayout;
        line->addWidget(label(row.label, this), 1);
        const QString money = CurrencyFormatter::toCurrency(row.amount);
        // The amount of a discount is positive, so the minus sign is put before the formatted
        // money here, along with the role that styles it.
        QLabel *value = row.discount ? label(QStringLiteral("- ") + money, this, "calculationDiscount")
                                     : label(money, this, "calculationAmount");
        // The rows share this object name; the total below has its own, which tells it apart in
        // lookups and styles.
        value->setObjectName(QStringLiteral("calculationValue"));
        line->addWidget(value);
        layout->addLayout(line);
    }
    auto *total = new QHBoxLayout;
    total->addWidget(label(l10n::tr("order_detail_total_amount"), this, "totalCaption"), 1);
    QLabel *value = label(CurrencyFormatter::toCurrency(object.getBillNetTotal()), this, "totalAmount");
    value->setObjectName(QStringLiteral("calculationTotal"));
    total->addWidget(value);
    layout->addLayout(total);
}

PastOrderDetailsWidget::PastOrderDetailsWidget(PastOrderActionServices services, bool phone,
                                               orders::PastOrderModel order, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pastOrderDetails"));
    // Refers into `order`, so it must not be used after the order is moved into the actions at the
    // end.
    const orders::PastOrderObjectModel &object = order.orderObject;
    auto *column = new QVBoxLayout(this);
    column->setSpacing(8);
    // Phones skip this header because the page's app bar already shows the title and the way back.
    if (!phone) {
        auto *header = new QHBoxLayout;
        QLabel *title = label(pastdetails::detailsTitle(object), this, "dialogTitleBold");
        title->setObjectName(QStringLiteral("pastOrderDetailsTitle"));
        header->addWidget(title, 1);
        QToolButton *close = dialogparts::circleCloseButton(this);
        // Captures its own copy of the function, since `services` is moved away further down. With
        // no close function the button does nothing.
        connect(close, &QToolButton::clicked, this, [close = services.close] {
            if (close)
                close();
        });
        header->addWidget(close);
        column->addLayout(header);
    }
    column->addWidget(tableHeader(this));
    m_items = buildItemList(object, this);
    // The stretch gives the list the spare height; the bands below keep the height they need.
    column->addWidget(m_items, 1);
    // An order that was not split by person gets no band at all.
    if (!object.splitByPersomAmt.isEmpty())
        column->addWidget(splitShares(object.splitByPersomAmt, phone, this));
    // Wide screens keep a band for notes of blanks only; phones drop it.
    if (phone ? !object.orderNotes.trimmed().isEmpty() : !object.orderNotes.isEmpty())
        column->addWidget(notesRow(object.orderNotes.trimmed(), this));
    column->addWidget(new PastOrderDetailsCalculation(object, this));
    // Must stay after the last use of `object`, because the order is moved here.
    m_actions = new PastOrderDetailsActions(std::move(services), phone, std::move(order), this);
    column->addWidget(m_actions);
}

void PastOrderDetailsWidget::openAsDialog(PastOrderActionServices services, orders::PastOrderModel order,
                                          QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("pastOrderDetailsDialog"));
    // Copies of the close function can outlast the dialog, for example in a void that is still
    // waiting. The guarded pointer turns a late call into a no-op.
    QPointer<QDialog> shown(dialog);
    // Replaces any close function the caller had set, and must be in place before the services are
    // moved into the widget.
    services.close = [shown] {
        if (shown)
            shown->close();
    };
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PastOrderDetailsWidget(std::move(services), false, std::move(order), dialog));
    if (const QWidget *window = parent ? parent->window() : nullptr) {
        // 70% of the window wide, clear of its edges.
        const QRect frame = window->geometry();
        // In a window of 1000 by 700 the dialog is 700 wide and 660 high, centred across and 20
        // pixels below the top. Without a parent this block is skipped and the layout decides the
        // size.
        const QSize size(int(frame.width() * 0.7), std::max(200, frame.height() - 40));
        dialog->setMaximumSize(frame.width() - 40, frame.height() - 40);
        dialog->setGeometry(QRect(QPoint(frame.center().x() - size.width() / 2, frame.top() + 20), size));
    }
    dialogparts::presentDismissible(dialog, parent);
}

void PastOrderDetailsWidget::openAsPage(PastOrderActionServices services, orders::PastOrderModel order)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pastOrderDetailsPage"));
    QPointer<QWidget> shown(page);
    // Pops just while this page is on top. If the user has already left when a void or refund
    // ends, the page then showing is not popped in its place.
    const auto back = [shown] {
        if (shown && navigatorKey().current() == shown)
            navigatorKey().pop();
    };
    // The same function serves the app bar's back button and the closing after a void or refund.
    services.close = back;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    MobileAppBarOptions options;
    // Read before the order is moved into the widget below.
    options.title = pastdetails::detailsTitle(order.orderObject);
    options.onBack = back;
    layout->addWidget(new CustomMobileAppBar(std::move(options), {}, page));
    layout->addWidget(new PastOrderDetailsWidget(std::move(services), true, std::move(order), page), 1);
    navigatorKey().push(page);
}

}   // namespace ordering
