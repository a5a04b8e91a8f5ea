/*
 * Shows the customers who owe money as a table on wide screens and as cards on narrow ones, and
 * opens the payment form from a row's button. The provider owns the data: its changed() signal
 * leads to refresh, which copies the visible rows into the list model and picks the page to show.
 * The delegate then paints straight from the model's records. Rows and cards have no button
 * widgets; wideButton and cardButton compute where a button lies, and painting, hit areas and
 * buttonRect share them. The m_narrow flag, set by relayout on each resize, decides between the
 * two forms.
 */
#include "admin_module/credit_module/payment/receive_payment_screen.h"

#include "admin_module/credit_module/payment/credit_row_delegate.h"
#include "admin_module/credit_module/payment/credit_row_painting.h"
#include "admin_module/credit_module/payment/receive_payment_provider.h"
#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/controls/custom_search_field.h"
#include "shared/responsive.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace credit {

namespace {

// One part for each of the six columns, all equally wide. The captions below, the model's columns
// and the cases in paintCell follow the same order and have to change together.
constexpr int kColumnParts[] = {1, 1, 1, 1, 1, 1};
constexpr int kRowHeight = 64;
constexpr int kCardHeight = 176;
constexpr int kCardPadding = CreditRowDelegate::kCardPadding;
constexpr QRgb kDarkTeal = 0xFF006266;
constexpr QRgb kAvailableGreen = 0xFF1E824C;
constexpr const char *kCaptions[] = {"credit_customer_customer",    "credit_customer_phone_no",
                                     "credit_customer_due_date",    "credit_customer_available_credit",
                                     "credit_customer_outstanding", "action"};

// What a row or card shows of one customer.
struct RowData {
    QString name;
    QString type;
    QString countryCode;
    QString phone;
    QString dueDate;
    QString available;
    QString outstanding;
};

// Turns one record into display texts. An empty name becomes the guest caption, and a missing
// phone or due date a dash, so the painting code needs no such cases.
RowData rowData(const ReceivePaymentModel &payment)
{
    RowData data;
    data.name = payment.customerName.isEmpty() ? l10n::tr("credit_customer_guest") : payment.customerName;
    data.type = payment.customerType;
    data.countryCode = payment.countryCode;
    data.phone = payment.phoneNumber.isEmpty() ? QStringLiteral("-") : payment.phoneNumber;
    data.dueDate = payment.dueDate ? AppUtils::formatDate(*payment.dueDate) : QStringLiteral("-");
    data.available = CurrencyFormatter::toCurrency(payment.availableCredit);
    data.outstanding = CurrencyFormatter::toCurrency(payment.outstandingAmount);
    return data;
}

// Leaves 8 pixels on each side and stops at 150: a cell 120 wide gets a button of 104, one 200
// wide a button of 150.
QRect wideButton(const QRect &cell)
{
    return paintedrows::centredIn(cell, std::min(cell.width() - 16, 150), 36);
}

QRect cardButton(const QRect &cell)
{
    const QRect card = paintedrows::cardRect(cell).adjusted(kCardPadding, 0, -kCardPadding, -kCardPadding);
    // QRect::bottom() is the last row inside, so 39 above it makes exactly 40: with the bottom at
    // 163 the button covers 124 to 163.
    return QRect(card.left(), card.bottom() - 39, card.width(), 40);
}

}   // namespace

// Stays outside the unnamed namespace because the screen's header declares it by name for its
// m_model member.
class ReceivePaymentListModel : public RecordTableModel<ReceivePaymentModel> {
public:
    // Both columns() and keyOf are static, as they are used before the base class is constructed.
    explicit ReceivePaymentListModel(QObject *parent) : RecordTableModel<ReceivePaymentModel>(columns(), &keyOf, parent)
    {
    }

private:
    // The customer id identifies a row, so a changed balance leaves the row's key as it was.
    static QString keyOf(const ReceivePaymentModel &payment) { return QString::number(payment.tablorixCustomerId); }

    static QList<Column> columns()
    {
        const char *keys[] = {"credit_customer_customer",    "credit_customer_phone_no",
                              "credit_customer_due_date",    "credit_customer_available_credit",
                              "credit_customer_outstanding", "action"};
        QList<Column> out;
        for (const char *key : keys) {
            Column column;
            column.headerKey = QString::fromLatin1(key);
            // Each column gives the customer's name as its text; what the cells really show is
            // painted by PaymentDelegate from the whole record.
            column.text = [](const ReceivePaymentModel &payment) { return rowData(payment).name; };
            out.append(column);
        }
        return out;
    }
};

namespace {

// Asks the screen for the current layout through a callback instead of keeping a copy, so one
// delegate serves both forms across resizes.
class PaymentDelegate : public CreditRowDelegate {
public:
    PaymentDelegate(const ReceivePaymentScreen &screen, Pressed pressed, QObject *parent)
        : CreditRowDelegate([&screen] { return screen.isMobileLayout(); }, 5, std::move(pressed), parent)
    {
    }

protected:
    // The card has three bands: avatar, name and amount in the top 40 pixels, due date and
    // available credit from 52 to 92, and the button at the card's bottom edge.
    void paintCard(QPainter *painter, const QRect &cell, const QRect &inner, const QModelIndex &index) const override
    {
        const RowData data = dataAt(index);
        const QColor black = theme::color(theme::kTextPrimary);
        const QColor grey = theme::color(theme::kGrey500);
        const QColor red = theme::color(theme::kFailureRed);
        const QRect circle(inner.left(), inner.top(), 36, 36);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::color(theme::kBrandTeal));
        painter->drawEllipse(circle);
        // The "?" is a last resort: rowData has already replaced an empty name with the guest
        // caption.
        rows::paintText(painter, circle, data.name.isEmpty() ? QStringLiteral("?") : data.name.left(1), Qt::white, 15,
                        true, Qt::AlignCenter);
        // The amount takes a third of the width, up to 130: 100 of 300, but 130 of 420. Long names
        // are therefore elided before they reach it.
        const int amountWidth = std::min(130, inner.width() / 3);
        // The 46 is the circle's 36 plus the gap of 10. With 300 from 0, the texts cover 45 to 198
        // and the amount 200 to 299.
        const QRect texts(circle.right() + 10, inner.top(), inner.width() - 46 - amountWidth, 40);
        rows::paintText(painter, texts.adjusted(0, 0, 0, -20), data.name, black, 14, true);
        rows::paintText(painter, texts.adjusted(0, 20, 0, 0),
                        data.type + QStringLiteral(" • ") + data.countryCode + QLatin1Char(' ') + data.phone, grey, 12,
                        false);
        const QRect amount(inner.right() + 1 - amountWidth, inner.top(), amountWidth, 40);
        rows::paintText(painter, amount.adjusted(0, 0, 0, -20), data.outstanding, red, 14, true,
                        Qt::AlignRight | Qt::AlignVCenter);
        rows::paintText(painter, amount.adjusted(0, 20, 0, 0), l10n::tr("credit_customer_outstanding"), grey, 11, false,
                        Qt::AlignRight | Qt::AlignVCenter);
        const int half = inner.width() / 2;
        const QRect due(inner.left(), inner.top() + 52, half, 40);
        // Takes the rest instead of a second half, so an odd width loses no pixel: 301 splits into
        // 150 and 151.
        const QRect available(inner.left() + half, inner.top() + 52, inner.width() - half, 40);
        rows::paintText(painter, due.adjusted(0, 0, 0, -20), l10n::tr("credit_customer_due_date"), grey, 11, false);
        rows::paintText(painter, due.adjusted(0, 20, 0, 0), data.dueDate, black, 13, true);
        rows::paintText(painter, available.adjusted(0, 0, 0, -20), l10n::tr("credit_customer_available"), grey, 11,
                        false, Qt::AlignRight | Qt::AlignVCenter);
        rows::paintText(painter, available.adjusted(0, 20, 0, 0), data.available, theme::color(kAvailableGreen), 13,
                        true, Qt::AlignRight | Qt::AlignVCenter);
        rows::paintButton(painter, cardButton(cell), l10n::tr("credit_customer_receive_payment"), true);
    }

    void paintCell(QPainter *painter, const QRect &cell, const QRect &text, const QModelIndex &index) const override
    {
        const RowData data = dataAt(index);
        const QColor black = theme::color(theme::kTextPrimary);
        const QColor grey = theme::color(theme::kGrey500);
        const QColor red = theme::color(theme::kFailureRed);
        switch (index.column()) {
        case 0:
            // The name sits on the bottom of the upper half and the type starts just under the
            // middle, so the two lines stay together. In a 64-pixel row the name's area ends 32
            // above the bottom and the type's begins 34 below the top.
            rows::paintText(painter, text.adjusted(0, 10, 0, -cell.height() / 2), data.name, black, 14, true,
                            Qt::AlignLeft | Qt::AlignBottom);
            rows::paintText(painter, text.adjusted(0, cell.height() / 2 + 2, 0, -8), data.type, grey, 12, false,
                            Qt::AlignLeft | Qt::AlignTop);
            break;
        case 1:
            rows::paintText(painter, text, data.countryCode + QLatin1Char(' ') + data.phone, black, 13, false,
                            Qt::AlignCenter);
            break;
        case 2:
            rows::paintText(painter, text, data.dueDate, black, 13, false, Qt::AlignCenter);
            break;
        case 3:
            rows::paintText(painter, text, data.available, theme::color(kDarkTeal), 14, true, Qt::AlignCenter);
            break;
        case 4:
            rows::paintText(painter, text, data.outstanding, red, 14, true, Qt::AlignCenter);
            break;
        default:
            rows::paintButton(painter, wideButton(cell), l10n::tr("credit_customer_receive_payment"), true);
            break;
        }
    }

    // Gives the same rectangles the buttons are painted in, so what is pressed is what is seen. In
    // the wide form only the action column has a button; the other cells give an empty rectangle,
    // which contains no point.
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        if (isNarrow())
            return {cardButton(cell)};
        return {index.column() == 5 ? wideButton(cell) : QRect()};
    }

private:
    static RowData dataAt(const QModelIndex &index)
    {
        // The cast is unchecked: the view must show a ReceivePaymentListModel directly. A proxy
        // model in between would make it invalid.
        return rowData(static_cast<const ReceivePaymentListModel *>(index.model())->record(index.row()));
    }
};

}   // namespace

ReceivePaymentScreen::ReceivePaymentScreen(ReceivePaymentProvider &provider, PaymentHooks hooks, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("ReceivePaymentScreen"));
    // Needed this early because the spacing below depends on it; relayout sets it again at the
    // end.
    m_narrow = Responsive::isMobile(this);
    // The empty callback is enough, since the result arrives through the provider's changed()
    // signal.
    m_load = loadPages(this, QStringLiteral("receivePaymentError"),
                       [this] { QCoro::connect(m_provider.fetchReceivePaymentCustomers(), this, [] {}); });

    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Also hands back the debounce timer, which setSearchDelay uses later.
    m_search = debouncedSearch(
        this, content, [this](const QString &text) { m_provider.search(text); }, &m_searchDebounce);
    m_search->setObjectName(QStringLiteral("receivePaymentSearch"));
    column->addWidget(m_search);
    column->addSpacing(m_narrow ? 12 : 16);

    m_header = captionHeader(kCaptions, kColumnParts, content);
    column->addWidget(m_header);

    m_model = new ReceivePaymentListModel(this);
    m_view = paintedrows::listView(
        m_model, kColumnParts, [this] { return m_narrow; }, content);
    m_view->setObjectName(QStringLiteral("receivePaymentList"));
    // The number of the pressed control is ignored, because a row has just one button.
    m_view->setItemDelegate(new PaymentDelegate(
        *this, [this](int row, int) { openPayment(row); }, m_view));
    m_empty = noRowsLabel(l10n::tr("credit_customer_no_pending_payments_found"), content);
    m_empty->setObjectName(QStringLiteral("receivePaymentEmpty"));
    m_listPages = paintedrows::listPages(m_view, m_empty, content);
    column->addLayout(m_listPages, 1);
    column->addSpacing(24);
    m_load.pages->addWidget(content);

    // Connected and called only now that the widgets exist, since refresh and relayout use them
    // unchecked. The direct calls show the provider's present state without waiting for its next
    // signal.
    connect(&m_provider, &ReceivePaymentProvider::changed, this, &ReceivePaymentScreen::refresh);
    refresh();
    relayout();
    // Every opening: an empty search and a fresh list, once the tab stands.
    QTimer::singleShot(0, this, [this] {
        m_provider.search(QString());
        QCoro::connect(m_provider.fetchReceivePaymentCustomers(), this, [] {});
    });
}

ReceivePaymentScreen::~ReceivePaymentScreen() = default;

void ReceivePaymentScreen::setSearchDelay(int milliseconds)
{
    m_searchDebounce->setInterval(milliseconds);
}

bool ReceivePaymentScreen::isLoaderShown() const
{
    return m_load.pages->currentIndex() == 0;
}

QList<ReceivePaymentModel> ReceivePaymentScreen::shownPayments() const
{
    return m_model->records();
}

// In the wide form the button lies in the last column, in the narrow one in the card drawn from
// column 0. A row out of range gives an empty rectangle.
QRect ReceivePaymentScreen::buttonRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    if (m_narrow)
        return cardButton(m_view->visualRect(m_model->index(row, 0)));
    return wideButton(m_view->visualRect(m_model->index(row, 5)));
}

// Hands the form the record as it stands now. A row out of range opens nothing and gives null.
ReceivePaymentWidget *ReceivePaymentScreen::openPayment(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    return presentReceivePayment(m_provider, m_model->record(row), m_hooks, this);
}

void ReceivePaymentScreen::refresh()
{
    showLoadState(m_load, m_provider.loadState(), m_provider.errorMessage());
    const QList<ReceivePaymentModel> visible = m_provider.visiblePayments();
    // The provider's signal also covers changes that leave the rows alone, such as another payment
    // method or the submission flag. Comparing first keeps the model from being refilled for
    // those.
    if (visible != m_model->records())
        m_model->replaceRecords(visible);
    paintedrows::showListPage(m_listPages, false, visible.isEmpty());
    m_view->viewport()->update();
}

void ReceivePaymentScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ReceivePaymentScreen::relayout()
{
    const bool narrow = Responsive::isMobile(this);
    // Stored before the view is switched, because the view and its delegate read it through their
    // callbacks.
    m_narrow = narrow;
    // On a narrow screen QWIDGETSIZE_MAX lifts the limit of 340 again, so the field can take the
    // full width.
    m_search->setMaximumWidth(narrow ? QWIDGETSIZE_MAX : 340);
    paintedrows::fitCaptionBand(m_header, narrow);
    // Cards get 184 pixels each, 176 and 8 more, against 64 for a table row.
    paintedrows::showNarrow(m_view, kColumnParts, narrow, kCardHeight + 8, kRowHeight);
}

}   // namespace credit
