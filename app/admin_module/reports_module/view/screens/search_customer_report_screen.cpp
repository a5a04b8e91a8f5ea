/*
 * Looks up a customer's orders by phone number or order id and shows them as a table on wide
 * windows and as cards on phones. Typing goes through onSearchChanged() and a delay timer, while
 * the return key and the get-data button go through onSearch(); both end in a fetch on the search
 * holder. refreshReport() then copies the holder's state into the table, the cards, the empty text
 * and the sync buttons. Payment syncing and exporting work on the same holder, so its query and
 * rows are the state that these paths share.
 */
#include "admin_module/reports_module/view/screens/search_customer_report_screen.h"

#include "admin_module/reports_module/repository/report_repository.h"
#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/report_screen_parts.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/online_refund_button.h"
#include "admin_module/reports_module/view/widgets/report_state_builder.h"
#include "core/utils/json_utils.h"
#include "core/utils/json_variant.h"
#include "localization/app_localizations.h"
#include "shared/controls/custom_search_field.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/sync_dialogs/sync_orders_dialog.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>

#include <nlohmann/json.hpp>

namespace reports {

namespace search_parts {

const QString kTitle = QStringLiteral("Search Customer Report");
const QString kSheet = QStringLiteral("search_customer_report");
constexpr int kMaxSearchLength = 15;
constexpr int kSearchWidth = 400;
// Zero-based positions in the list from columns(): the order id is 0, the amount 6, the actions 7,
// the details 8. The constructor puts its buttons in by these numbers, so a new column before them
// shifts both.
constexpr int kActionsColumn = 7;
constexpr int kDetailsColumn = 8;
constexpr int kLabelWidth = 180;
constexpr int kDetailsWidth = 550;

using Row = CustomerOrderModel;
using orderreport::dashOr;

// The label in a fixed column, ": ", then the value, which can be selected.
// `narrow`: on a phone's card a long e-mail address must not widen the card
// past the screen; it is cut at the card's edge and shown whole in the tooltip.
QWidget *orderInfoRow(const QString &label, const QString &value, QWidget *parent, bool narrow = false)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("orderInfoRow"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    const QColor text = theme::color(theme::kTextPrimary);
    auto *caption = new QLabel(label, line);
    caption->setObjectName(QStringLiteral("orderInfoLabel"));
    caption->setFixedWidth(kLabelWidth);
    caption->setWordWrap(true);
    AppTextStyles::semiBold(14, text).applyTo(caption);
    row->addWidget(caption, 0, Qt::AlignTop);
    auto *colon = new QLabel(QStringLiteral(": "), line);
    AppTextStyles::semiBold(14, text).applyTo(colon);
    row->addWidget(colon, 0, Qt::AlignTop);
    auto *shown = new QLabel(dashOr(value), line);
    shown->setObjectName(QStringLiteral("orderInfoValue"));
    // A name or address containing markup is shown as typed instead of being rendered as rich
    // text.
    shown->setTextFormat(Qt::PlainText);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shown->setWordWrap(true);
    if (narrow) {
        shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        shown->setToolTip(dashOr(value));
    }
    AppTextStyles::body(14, text).applyTo(shown);
    row->addWidget(shown, 1);
    return line;
}

// The order's facts as the card and the details dialog list them.
QList<std::pair<const char *, QString>> orderFacts(const Row &row, const QString &itemSeparator)
{
    // The order id is missing on purpose of layout: the card has it in its heading and the dialog
    // adds its own row for it. The keys are translated by the callers, which also choose the
    // separator, a line break in the dialog and a comma on the card.
    return {{"customer_name", row.name},
            {"mobile_no", row.mobileNo},
            {"setting_email", row.emailId},
            {"date_time", row.deliveryDatetime},
            {"order_method", row.deliveryMethodName},
            {"payment_method", row.paymentMethod},
            {"order_status", row.statusName()},
            {"payment_gateway_status", row.razorpayStatus},
            {"amount", SearchCustomerReport::amountText(row)},
            {"items", SearchCustomerReport::itemsText(row, itemSeparator)}};
}

// Wraps the shared text column so that the cell text passes through dashOr(). The function is
// moved into the new lambda because the column keeps using it after this call returns.
RecordColumn<Row> textColumn(const char *key, std::function<QString(const Row &)> text)
{
    return orderreport::textColumn<Row>(key, [text = std::move(text)](const Row &row) { return dashOr(text(row)); });
}

QList<RecordColumn<Row>> columns()
{
    QList<RecordColumn<Row>> all;
    all.append(textColumn("order_id", [](const Row &row) { return row.orderId; }));
    all.append(textColumn("customer_name", [](const Row &row) { return row.name; }));
    all.append(textColumn("mobile_no", [](const Row &row) { return row.mobileNo; }));
    all.append(textColumn("date_time", [](const Row &row) { return row.deliveryDatetime; }));
    all.append(textColumn("order_status", [](const Row &row) { return row.statusName(); }));
    all.append(textColumn("payment_gateway_status", [](const Row &row) { return row.razorpayStatus; }));
    RecordColumn<Row> amount = textColumn("amount", &SearchCustomerReport::amountText);
    // Sorts by the number, since as text "1000.00" would come before "200.00".
    amount.sortValue = [](const Row &row) { return QVariant(row.totalAmount); };
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    all.append(amount);
    // The last two columns carry no text; the constructor fills them with the refund and details
    // buttons.
    all.append(orderreport::textColumn<Row>("actions", {}));
    all.append(orderreport::textColumn<Row>("details", {}));
    return all;
}

// What tells two lists of cards apart.
QString cardsSignature(const QList<Row> &rows)
{
    // The fields are joined with one control character and the rows with another, so neighbouring
    // values cannot run together: "AB" and "C" differ from "A" and "BC". A fact newly shown on the
    // cards has to be added here too, or a change in it alone would leave the old cards standing.
    QStringList parts;
    for (const Row &row : rows)
        parts.append(QStringList{row.orderId, row.name, row.mobileNo, row.emailId, row.deliveryDatetime,
                                 row.deliveryMethodName, row.paymentMethod, row.transStatus, row.razorpayStatus,
                                 SearchCustomerReport::amountText(row), row.orderItems.join(QLatin1Char('\n'))}
                         .join(QChar(0x1f)));
    return parts.join(QChar(0x1e));
}

// Moves the sync button in beside the export button, in the export's line:
// pushed to its end, or sharing the line equally with it.
void placeBesideExport(QWidget *exportButton, QWidget *sync, bool equalWidths)
{
    // Without an export button, or with a line that is not a box layout, nothing is moved.
    auto *line = exportButton ? qobject_cast<QBoxLayout *>(exportButton->parentWidget()->layout()) : nullptr;
    if (!line)
        return;
    // Walks backwards because taking an item out shifts the ones after it. The old spacers go
    // first, as they would take part of the width that is shared out below; takeAt() hands over
    // the item, so it is deleted here.
    for (int at = line->count() - 1; at >= 0; --at) {
        if (line->itemAt(at)->spacerItem())
            delete line->takeAt(at);
    }
    sync->setParent(exportButton->parentWidget());
    if (equalWidths) {
        exportButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        sync->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        line->setStretchFactor(exportButton, 1);
        line->addWidget(sync, 1);
    } else {
        line->addStretch(1);
        line->addWidget(sync);
    }
}

}   // namespace search_parts

// Called while the base class is being constructed, so the timer, the field and the table do not
// exist yet. The hooks may capture the screen pointer, but nothing may be read through it before
// the constructor is done.
ReportScreenSetup SearchCustomerReport::setupOf(const ReportHolders &holders, SearchCustomerReport *screen)
{
    ReportScreenSetup setup;
    setup.titleKey = QStringLiteral("search_orders");
    setup.chips = periodItems({QString::fromLatin1(period::kToday), QString::fromLatin1(period::kThisWeek),
                               QString::fromLatin1(period::kMonthWise)});
    setup.hooks.reset = [screen, holders] {
        // A search typed for the last period would run in the new one.
        screen->m_searchDelay.stop();
        holders.search.reset();
    };
    // The two hooks differ on an empty field: this one ends quietly, while the get-data hook below
    // shows a toast asking for a number or id.
    setup.hooks.load = [screen] { return screen->searchFieldText(); };
    setup.hooks.getData = [screen] { return screen->onSearch(); };
    setup.hooks.exportExcel = [screen] { return screen->exportCustomerOrders(true); };
    setup.hooks.exportPdf = [screen] { return screen->exportCustomerOrders(false); };
    setup.emptyKey = QStringLiteral("please_enter_a_phone_number_or_order_id");
    setup.paging = ReportPaging::of(holders.search);
    // Has to follow the assignment above, which replaces the whole paging value and would
    // overwrite the size.
    setup.paging.pageSize = ReportRepository::kSearchPageSize;
    return setup;
}

SearchCustomerReport::SearchCustomerReport(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, setupOf(holders, this), parent)
{
    setObjectName(QStringLiteral("SearchCustomerReport"));
    // The last customer's orders are not shown, not even for the first frame.
    holders.search.reset();
    // One shot, restarted by onSearchChanged() on a text change: a run of quick keystrokes leads
    // to one search, kSearchDelayMs after the last of them.
    m_searchDelay.setSingleShot(true);
    m_searchDelay.setInterval(kSearchDelayMs);
    connect(&m_searchDelay, &QTimer::timeout, this, [this] {
        const ReportHolders &holder = this->holders();
        // Takes the text as it stands when the delay ends, not as it was when the timer started.
        holder.search.fetch(m_field->text().trimmed());   // runs on by itself
    });
    // Started by syncPaymentStatus() and stopped when the answer arrives, so the notice appears
    // just for a sync that outlasts kPleaseWaitMs.
    m_pleaseWait.setSingleShot(true);
    m_pleaseWait.setInterval(kPleaseWaitMs);
    connect(&m_pleaseWait, &QTimer::timeout, this,
            [] { CustomToast::showCustomToast(l10n::tr("report_this_may_take_a_few_more_seconds")); });

    // The search line under the filter panel.
    auto *searchLine = new QWidget;
    searchLine->setObjectName(QStringLiteral("searchCustomerLine"));
    auto *searchRow = new QHBoxLayout(searchLine);
    searchRow->setContentsMargins(0, 0, 0, 0);
    m_field =
        new CustomSearchField(l10n::tr("search_by_mobile_number_or_order_id") + QStringLiteral("..."), {}, searchLine);
    m_field->setObjectName(QStringLiteral("searchCustomerField"));
    m_field->setMaxLength(search_parts::kMaxSearchLength);
    // Lets in letters and digits alone, up to the length set above. The field is the validator's
    // parent and deletes it.
    m_field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z0-9]*")), m_field));
    m_field->setClearButtonEnabled(true);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Order ids are searched in capitals, as typed or pasted.
        const QString upper = text.toUpper();
        // setText() emits textChanged again, so the work is done in that nested call. Typing "ab1"
        // sets "AB1", the nested call finds nothing to change and runs onSearchChanged("AB1"), and
        // this outer call returns without running it twice. The cursor is put back because
        // setText() moves it to the end.
        if (upper != text) {
            const int cursor = m_field->cursorPosition();
            m_field->setText(upper);
            m_field->setCursorPosition(cursor);
            return;
        }
        onSearchChanged(text);
    });
    // Searches at once instead of waiting for the delay, and also works for a month, where typing
    // starts no search.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { onSearch(); });
    searchRow->addWidget(m_field);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("searchCustomerContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_table = new ReportTable<CustomerOrderModel>(
        search_parts::columns(), [](const CustomerOrderModel &row) { return row.orderId; }, content);
    m_table->setObjectName(QStringLiteral("searchCustomerTable"));
    m_table->setCellControl(
        search_parts::kActionsColumn,
        [this](const CustomerOrderModel &row) -> QWidget * {
            return new OnlineRefundButton(this->holders().search, this, row);
        },
        [](QWidget *control, const CustomerOrderModel &row) {
            // The cast holds because the controls in this column are made by the function above,
            // which returns nothing but refund buttons.
            static_cast<OnlineRefundButton *>(control)->refresh(row);
        });
    m_table->setCellControl(search_parts::kDetailsColumn, [this](const CustomerOrderModel &row) -> QWidget * {
        auto *cell = new QWidget;
        auto *line = new QHBoxLayout(cell);
        line->setContentsMargins(4, 2, 4, 2);
        auto *details = new QPushButton(l10n::tr("details"), cell);
        details->setObjectName(QStringLiteral("orderDetailsButton"));
        details->setProperty("variant", "primary");
        details->setAutoDefault(false);
        details->setCursor(Qt::PointingHandCursor);
        details->setMinimumHeight(30);
        line->addWidget(details);
        // The row as it is when pressed: a refund or a sync may have changed it.
        connect(details, &QPushButton::clicked, this, [this, orderId = row.orderId] {
            // If the order is no longer among the rows, the press opens nothing.
            for (const CustomerOrderModel &shown : this->holders().search.state().rows) {
                if (shown.orderId == orderId) {
                    openOrderDetails(shown);
                    return;
                }
            }
        });
        return cell;
    });
    column->addWidget(m_table);
    // The cards share a column with the table; fitToWindow() shows one of the two.
    m_cards = new QWidget(content);
    m_cards->setObjectName(QStringLiteral("searchCustomerCards"));
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(10);
    column->addWidget(m_cards);

    m_wideSync = makeSyncButton(false);
    m_phoneSync = makeSyncButton(true);
    placeSyncButtons();
    setContent(searchLine, content);
    // Must come after the table, the cards, the field and the sync buttons are made, since it uses
    // each of them.
    fitToWindow();
    Responsive::followWindow(this, [this] { fitToWindow(); });
}

// Two buttons exist, one per export line; this gives the one that belongs to the present window
// width.
QPushButton *SearchCustomerReport::syncButton() const
{
    return Responsive::isMobile(this) ? m_phoneSync : m_wideSync;
}

// Builds the button without a text of its own and lays a spinner and a label over it. followSync()
// later finds the spinner by its type, so the button should hold just one.
QPushButton *SearchCustomerReport::makeSyncButton(bool phone)
{
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("syncPaymentStatusButton"));
    button->setProperty("variant", "primary");
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(phone ? 45 : 50);
    // The spinner stands before the label while a sync runs; the label
    // keeps to one line, smaller on phones where the button has half a line.
    auto *line = new QHBoxLayout(button);
    line->setContentsMargins(10, 0, 10, 0);
    line->setSpacing(6);
    auto *spinner = new ProgressSpinner(16, theme::color(theme::kWhite), button);
    // Presses on the spinner, and likewise on the label below, have to reach the button
    // underneath.
    spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner->hide();
    line->addWidget(spinner, 0, Qt::AlignVCenter);
    auto *label = new QLabel(l10n::tr("sync_payment_status"), button);
    label->setObjectName(QStringLiteral("syncPaymentStatusLabel"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(phone ? 13 : 15, theme::color(theme::kWhite)).applyTo(label);
    // Takes what the button has; the button asks for the label's width (and
    // on wider screens the spinner's too), as a push button does not ask its layout.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(label, 1);
    const int labelWidth = label->fontMetrics().horizontalAdvance(label->text());
    // The 20 is the left and right margin of 10 each; wide buttons add 16 for the spinner and 6
    // for the spacing. A label 140 wide gives at least 160 on a phone and 182 otherwise.
    button->setMinimumWidth(labelWidth + 20 + (phone ? 0 : 16 + 6));
    connect(button, &QPushButton::clicked, this, [this] { syncPaymentStatus(); });
    return button;
}

void SearchCustomerReport::placeSyncButtons()
{
    search_parts::placeBesideExport(filterBar()->exportButton(), m_wideSync, false);
    search_parts::placeBesideExport(filterBar()->mobileExportButton(), m_phoneSync, true);
}

void SearchCustomerReport::showEvent(QShowEvent *event)
{
    ReportScreenFrame::showEvent(event);
    if (m_opened)
        return;
    // Set before the work is queued, so a second show event does not queue it again. The timer is
    // tied to this screen, so the queued call is dropped if the screen is destroyed first.
    m_opened = true;
    // After the first frame: every opening starts on today with no search.
    QTimer::singleShot(0, this, [this] {
        holders().search.reset();
        holders().filter.prepareFilterChange(QString::fromLatin1(period::kToday));
    });
}

// Stores the query and updates the empty text at once, but leaves the fetch to the delay timer. An
// emptied field clears the results immediately and starts no search.
void SearchCustomerReport::onSearchChanged(const QString &text)
{
    // Stopped before the early returns below, otherwise a delay started by the previous text would
    // still run its search.
    m_searchDelay.stop();
    const QString query = text.trimmed();
    // Kept in the holder even when no search starts, because exportCustomerOrders() checks the
    // query there and not the field.
    holders().search.setQuery(query);
    showEmptyText();
    if (query.isEmpty()) {
        holders().search.reset();
        return;
    }
    // A month is searched by its get-data button or the submit key only.
    if (holders().filter.reportPeriod() == QLatin1String(period::kMonthWise))
        return;
    m_searchDelay.start();
}

// The frame's load hook: repeats the search for the text in the field, and does nothing without a
// toast when it is empty, since the user did not ask for it.
QCoro::Task<> SearchCustomerReport::searchFieldText()
{
    const QString query = m_field->text().trimmed();
    if (query.isEmpty())
        co_return;
    auto searching = holders().search.fetch(query);
    co_await std::move(searching);
}

QCoro::Task<> SearchCustomerReport::onSearch()
{
    // A delay still running would send the same search a second time.
    m_searchDelay.stop();
    const QString query = m_field->text().trimmed();
    if (query.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("please_enter_a_phone_number_or_order_id"));
        co_return;
    }
    auto searching = holders().search.fetch(query);
    co_await std::move(searching);
}

// The symbol, a space and two decimals without digit grouping: 1234.5 becomes "1234.50" after the
// symbol. Table, cards, details and exports share this form.
QString SearchCustomerReport::amountText(const CustomerOrderModel &row)
{
    return row.symbol + QLatin1Char(' ') + QString::number(row.totalAmount, 'f', 2);
}

QString SearchCustomerReport::itemsText(const CustomerOrderModel &row, const QString &separator)
{
    return row.orderItems.join(separator);
}

// Eleven fixed headings that are not translated, in the order of the cells from exportRow(). The
// payment gateway status comes last here, unlike on the cards, so the two lists must be edited
// side by side.
QStringList SearchCustomerReport::exportHeaders()
{
    return {
        QStringLiteral("Order ID"),       QStringLiteral("Customer Name"),         QStringLiteral("Mobile Number"),
        QStringLiteral("Email"),          QStringLiteral("Date & Time"),           QStringLiteral("Delivery Method"),
        QStringLiteral("Payment Method"), QStringLiteral("Order Status"),          QStringLiteral("Amount"),
        QStringLiteral("Items"),          QStringLiteral("Payment Gateway Status")};
}

// Serves both formats. Missing facts become the dashOr() text, but the order id, the amount and
// the items go in as they are, so an order without items gives an empty cell.
QStringList SearchCustomerReport::exportRow(const CustomerOrderModel &row)
{
    return {row.orderId,
            search_parts::dashOr(row.name),
            search_parts::dashOr(row.mobileNo),
            search_parts::dashOr(row.emailId),
            search_parts::dashOr(row.deliveryDatetime),
            search_parts::dashOr(row.deliveryMethodName),
            search_parts::dashOr(row.paymentMethod),
            search_parts::dashOr(row.statusName()),
            amountText(row),
            itemsText(row, QStringLiteral(", ")),
            search_parts::dashOr(row.razorpayStatus)};
}

QCoro::Task<> SearchCustomerReport::exportCustomerOrders(bool excel)
{
    const ReportHolders &holder = holders();
    // As on screen: no orders without a phone number or order id searched
    // for; an empty search would export every customer's orders.
    if (holder.search.query().trimmed().isEmpty() || !hasFigures()) {
        CustomToast::showFailedCustomToast(l10n::tr("please_enter_a_phone_number_or_order_id"));
        co_return;
    }
    ReportTableExport<CustomerOrderModel> table;
    table.title = search_parts::kTitle;
    table.sheet = search_parts::kSheet;
    // Customers' names, phones and e-mails: the customer list's right.
    table.permission = settings::ReportPermission::customerList;
    table.headers = &exportHeaders;
    // Turns the same texts into variants, so the amount reaches the spreadsheet as text with its
    // symbol and not as a number.
    table.excelRow = [](const CustomerOrderModel &row) {
        QVariantList cells;
        for (const QString &cell : exportRow(row))
            cells.append(cell);
        return cells;
    };
    table.pdfRow = &exportRow;
    // Hands over both the rows on screen and the holder's export source, along with the
    // description of the table built above.
    auto exporting = exportReportTable(this, excel, holder.exports, holder.search.state().rows,
                                       holder.search.exportSource(), std::move(table));
    co_await std::move(exporting);
}

// Asks the holder to sync, then lists the updated orders in a dialog. The screen may be closed
// during the wait, so after it the code goes through the guarded pointer and stops if the screen
// is gone.
QCoro::Task<> SearchCustomerReport::syncPaymentStatus()
{
    m_pleaseWait.start();
    const QPointer<SearchCustomerReport> self(this);
    auto syncing = holders().search.syncPaymentStatus();
    const QList<Json> updated = co_await std::move(syncing);
    if (!self)
        co_return;
    // Stopped before the checks below, so the notice cannot appear after an answer that brought no
    // updates.
    self->m_pleaseWait.stop();
    // No dialog opens when nothing was updated or when the user has moved on to another screen.
    if (updated.isEmpty() || !self->isVisible())
        co_return;
    QList<QVariantMap> orders;
    for (const Json &order : updated)
        orders.append(jsonutil::toVariant(order).toMap());
    auto *dialog = new SyncOrdersDialog(orders, self->window());
    // open() returns at once, so the dialog has to delete itself when it is closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

QDialog *SearchCustomerReport::openOrderDetails(const CustomerOrderModel &row)
{
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("orderDetailDialog"));
    const bool phone = Responsive::isMobile(this);
    // The whole window width on a phone, at least 1; otherwise the fixed 550.
    dialog->setFixedWidth(phone ? std::max(window()->width(), 1) : search_parts::kDetailsWidth);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(10);
    dialogparts::addTitleRow(dialog, layout, l10n::tr("order_details"));
    auto *facts = new QWidget(dialog);
    auto *lines = new QVBoxLayout(facts);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(search_parts::orderInfoRow(l10n::tr("order_id"), row.orderId, facts));
    for (const auto &[key, value] : search_parts::orderFacts(row, QStringLiteral("\n")))
        lines->addWidget(search_parts::orderInfoRow(l10n::tr(key), value, facts));
    // The facts scroll only where they would not fit most of the window.
    const int inner = dialog->width() - 40;
    // The wrapped values make the height depend on the width, so it is measured at the width
    // inside the two side margins of 20: 550 gives 510.
    const int needed = facts->hasHeightForWidth() ? facts->heightForWidth(inner) : facts->sizeHint().height();
    // Three fifths of the window height, but at least 160: a window 800 high allows 480, one 200
    // high would give 120 and so gets 160.
    const int most = std::max(window()->height() * 3 / 5, 160);
    if (needed <= most) {
        layout->addWidget(facts);
    } else {
        auto *scroller = new QScrollArea(dialog);
        scroller->setFrameShape(QFrame::NoFrame);
        // Lets the facts take the scroller's width, so the values wrap there; with the horizontal
        // bar off there is no sideways scrolling. setWidget() below makes the scroller the owner
        // of the facts.
        scroller->setWidgetResizable(true);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setWidget(facts);
        scroller->setFixedHeight(most);
        layout->addWidget(scroller);
    }
    // A window is not laid out by its height for its width: ask for it.
    if (layout->hasHeightForWidth())
        dialog->setMinimumHeight(layout->totalHeightForWidth(dialog->width()));
    dialogparts::presentDismissible(dialog, this);
    return dialog;
}

// Brings the widgets in line with the holder's state. It can run repeatedly: unchanged cards are
// kept by fillCards(), and the other steps just set values again.
void SearchCustomerReport::refreshReport()
{
    m_table->setRows(holders().search.state().rows);
    fillCards();
    showEmptyText();
    followSync();
}

void SearchCustomerReport::showEmptyText()
{
    // There is nothing to set the text on while the frame has no state builder.
    if (!stateBuilder())
        return;
    // An empty field asks for a number or id; with something typed the text says that no order was
    // found.
    stateBuilder()->setEmptyText(l10n::tr(
        m_field->text().trimmed().isEmpty() ? "please_enter_a_phone_number_or_order_id" : "no_order_available"));
}

void SearchCustomerReport::followSync()
{
    const bool syncing = holders().search.isSyncing();
    // Updates both buttons, the hidden one too, so a window resized during a sync shows the right
    // state. Disabling them also keeps a second press from starting another sync.
    for (QPushButton *button : {m_wideSync, m_phoneSync}) {
        button->setEnabled(!syncing);
        AppStyle::setLook(button, "busy", syncing);
        if (auto *spinner = button->findChild<ProgressSpinner *>())
            spinner->setVisible(syncing);
    }
}

// Switches between table and cards and between the two search field widths. The phone sync button
// is not touched, as it stands in the mobile export button's line.
void SearchCustomerReport::fitToWindow()
{
    const bool phone = Responsive::isMobile(this);
    m_table->setVisible(!phone);
    m_cards->setVisible(phone);
    m_wideSync->setVisible(!phone);
    auto *searchRow = static_cast<QBoxLayout *>(m_field->parentWidget()->layout());
    if (phone) {
        // setFixedWidth() in the other branch sets both the minimum and the maximum, so both have
        // to be undone when the window becomes narrow.
        m_field->setMinimumWidth(0);
        m_field->setMaximumWidth(QWIDGETSIZE_MAX);
        searchRow->setAlignment(m_field, {});
    } else {
        m_field->setFixedWidth(search_parts::kSearchWidth);
        searchRow->setAlignment(m_field, Qt::AlignLeft);
    }
}

void SearchCustomerReport::fillCards()
{
    const QList<CustomerOrderModel> &rows = holders().search.state().rows;
    const QString signature = search_parts::cardsSignature(rows);
    // Rebuilding is skipped when the facts are unchanged and there is one card per row. With no
    // rows the signature is empty and the count is 0, so a repeated empty result also ends here.
    if (signature == m_shownCards && m_cardColumn->count() == rows.size())
        return;   // the refund buttons follow the search themselves
    m_shownCards = signature;
    // Taking an item out of a layout does not delete its widget, so the card and its item are
    // deleted separately, until takeAt() returns null.
    while (QLayoutItem *item = m_cardColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const CustomerOrderModel &row : rows) {
        QFrame *card = screenparts::whiteCard(QStringLiteral("searchOrderCard"), m_cards);
        auto *lines = new QVBoxLayout(card);
        lines->setContentsMargins(12, 10, 12, 10);
        lines->setSpacing(4);
        auto *header = new QHBoxLayout;
        auto *heading = new QLabel(l10n::tr("orders") + QStringLiteral(" #") + search_parts::dashOr(row.orderId), card);
        heading->setObjectName(QStringLiteral("searchOrderCardTitle"));
        AppTextStyles::semiBold(16, theme::color(theme::kTextPrimary)).applyTo(heading);
        header->addWidget(heading, 1);
        // Orders that are not online get a card without a refund button.
        if (row.isOnline())
            header->addWidget(new OnlineRefundButton(holders().search, this, row, card));
        lines->addLayout(header);
        lines->addWidget(dialogparts::divider(card));
        // Joins the items with commas to keep the card short, and passes true so that a long value
        // cannot widen it.
        for (const auto &[key, value] : search_parts::orderFacts(row, QStringLiteral(", ")))
            lines->addWidget(search_parts::orderInfoRow(l10n::tr(key), value, card, true));
        m_cardColumn->addWidget(card);
    }
}

}   // namespace reports
