/*
 * Builds the parts of a customer's ledger view: a field naming the current customer, a searchable
 * dialog to pick one, a card with the customer's details and actions, and a row of four credit
 * figures. The parts do not call one another. The field runs a handler it was given, and the
 * picker hands its choice back through the awaited show(), so the caller joins the two and loads
 * the ledger. The card keeps its own copy of the ledger, from which both the PDF export and the
 * payment form are fed. Field, card and figures are told whether to lay out narrow; the picker
 * works it out from its context.
 */
#include "admin_module/credit_module/view/customer_ledger_parts.h"

#include "admin_module/credit_module/controller/ledger_statement.h"
#include "admin_module/credit_module/view/ledger_statement_export.h"
#include "core/di/service_registry.h"
#include "core/utils/currency_formatter.h"
#include "admin_module/credit_module/view/customer_ledger_look.h"
#include "localization/app_localizations.h"
#include "shared/controls/custom_search_field.h"
#include "shared/controls/wrap_layout.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"
#include "shared/icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace credit {

namespace {

using ledgerlook::kDarkGrey;
using ledgerlook::teal;

QString guestOr(const QString &name)
{
    return name.isEmpty() ? l10n::tr("credit_customer_guest") : name;
}

QLabel *label(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *out = new QLabel(text, parent);
    style.applyTo(out);
    return out;
}

// A small icon with its text; nothing at all for an empty text.
QWidget *infoChip(const QString &asset, const QString &text, QWidget *parent)
{
    auto *chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("ledgerInfoChip"));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // An empty text still returns a widget, just one without content, so callers can add the
    // result without a null check. It would take a place in the wrap layout, though, which is why
    // the card passes "-" or leaves the chip out.
    if (!text.isEmpty()) {
        auto *icon = new QLabel(chip);
        icon->setPixmap(svgPixmap(asset, QSize(14, 14), theme::color(kDarkGrey), chip->devicePixelRatioF()));
        row->addWidget(icon);
        row->addWidget(label(text, AppTextStyles::body(12, theme::color(kDarkGrey)), chip));
    }
    return chip;
}

// A page with its corner folded and "PDF" across it.
QIcon pdfIcon()
{
    QPixmap pixmap(QSize(40, 40));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::color(theme::kFailureRed), 2.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(7, 3, 26, 34), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(theme::kFailureRed));
    // The band is wider than the page on purpose of the shape: the page spans x 7 to 33, the band
    // 3 to 37, so it stands out 4 pixels on both sides.
    painter.drawRect(QRectF(3, 17, 34, 13));
    painter.setPen(Qt::white);
    QFont font = AppTextStyles::semiBold(10).font;
    // Sized in pixels, not points, so the letters fit the 13 pixel band whatever the screen's font
    // scaling.
    font.setPixelSize(10);
    painter.setFont(font);
    painter.drawText(QRectF(3, 17, 34, 13), Qt::AlignCenter, QStringLiteral("PDF"));
    return QIcon(pixmap);
}

}   // namespace

LedgerCustomerSelector::LedgerCustomerSelector(std::function<void()> onTap, QWidget *parent)
    : QFrame(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("LedgerCustomerSelector"));
    setFixedHeight(48);
    setCursor(Qt::PointingHandCursor);
    // The rule is tied to the object name; a bare rule would also give the labels inside the
    // border.
    setStyleSheet(QStringLiteral("#LedgerCustomerSelector { background: white; border: 1px solid #e0e0e0;"
                                 " border-radius: 8px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 12, 0);
    m_text = new QLabel(this);
    // With the Ignored policy the text's own width no longer counts in the layout, so a long name
    // cannot widen the field or push the arrow out; the stretch of 1 gives the label what is left.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_text, 1);
    row->addWidget(label(QStringLiteral("▾"), AppTextStyles::body(18, theme::color(kDarkGrey)), this));
}

void LedgerCustomerSelector::display(bool narrow, bool ledgerLoaded, const QString &name)
{
    if (narrow) {
        // Undoes an earlier wide call: setFixedWidth sets minimum and maximum to 340 alike, and
        // both would otherwise stay in force when the layout turns narrow.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        setFixedWidth(340);
    }
    const QString text = ledgerLoaded ? guestOr(name) : l10n::tr("credit_customer_select_or_switch_customer");
    // The style must be applied before the text is shortened below, because the elision measures
    // with the label's font.
    AppTextStyles::body(14, theme::color(ledgerLoaded ? theme::kTextPrimary : theme::kGrey500)).applyTo(m_text);
    // The label itself may hold a shortened name, so the whole text is kept in a property for
    // shownText(), which returns an empty string until display() has run once.
    m_text->setProperty("fullText", text);
    // In the wide layout the margins take 14 + 12 of the 340 pixels. That leaves 314 for text, gap
    // and arrow, of which the text may use 290.
    m_text->setText(m_text->fontMetrics().elidedText(text, Qt::ElideRight, narrow ? 260 : 290));
}

QString LedgerCustomerSelector::shownText() const
{
    return m_text->property("fullText").toString();
}

void LedgerCustomerSelector::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
    QFrame::mouseReleaseEvent(event);
}

// The picker holds two lists: m_customers with everybody, which stays as given, and m_shown with
// the current matches, which search() rebuilds. Closing through the back arrow or the close button
// rejects the dialog without a choice.
LedgerCustomerPicker::LedgerCustomerPicker(QList<CreditCustomer> customers, bool fullPage, QWidget *parent)
    : QDialog(parent), m_customers(std::move(customers))
{
    setObjectName(QStringLiteral("LedgerCustomerPicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    auto *head = new QHBoxLayout;
    if (fullPage) {
        // A page of its own: the back arrow closes it without a choice.
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        auto *back = new QToolButton(this);
        back->setObjectName(QStringLiteral("pickerBack"));
        showBackArrow(back);
        back->setAutoRaise(true);
        connect(back, &QToolButton::clicked, this, &QDialog::reject);
        head->addWidget(back);
        head->addWidget(label(l10n::tr("credit_customer_select_customer"), AppTextStyles::semiBold(18), this), 1);
    } else {
        setMaximumSize(420, 560);
        head->addWidget(label(l10n::tr("credit_customer_select_customer"), AppTextStyles::semiBold(18), this), 1);
        QToolButton *close = dialogparts::circleCloseButton(this);
        connect(close, &QToolButton::clicked, this, &QDialog::reject);
        head->addWidget(close);
    }
    column->addLayout(head);
    m_search = new CustomSearchField(
        l10n::tr("credit_customer_search_by_name_or_phone"), [this](const QString &text) { search(text); }, this);
    column->addWidget(m_search);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("pickerList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { border-bottom: 1px solid #e0e0e0; padding: 8px 4px; }"));
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(m_list->row(item)); });
    column->addWidget(m_list, 1);
    m_none = label(l10n::tr("credit_customer_no_customers_found"),
                   AppTextStyles::body(14, theme::color(theme::kGrey500)), this);
    m_none->setAlignment(Qt::AlignCenter);
    m_none->setContentsMargins(0, 24, 0, 24);
    column->addWidget(m_none);
    // Fills the list for the first time. It has to come last, since search() uses both m_list and
    // m_none.
    search(QString());
}

// Keeps the order of the input. Names are compared in lower case on both sides, so "AN" finds
// "Joan"; a phone number matches on any run of its digits, so "98" finds "5598". The search is not
// trimmed: a trailing space has to occur in the name or number too.
QList<CreditCustomer> LedgerCustomerPicker::matching(const QList<CreditCustomer> &customers, const QString &search)
{
    if (search.isEmpty())
        return customers;
    const QString needle = search.toLower();
    QList<CreditCustomer> out;
    for (const CreditCustomer &customer : customers) {
        if (customer.fullName().toLower().contains(needle) || customer.phoneNumber.contains(needle))
            out.append(customer);
    }
    return out;
}

// Row i of the list widget must stay entry i of m_shown, because choose() turns a clicked row
// straight into an index. Sorting the widget or adding a row of another kind would pick the wrong
// customer. With no match, the note takes the place of the list.
void LedgerCustomerPicker::search(const QString &text)
{
    m_shown = matching(m_customers, text);
    m_list->clear();
    for (const CreditCustomer &customer : m_shown) {
        const QString phone = customer.phoneNumber.isEmpty() ? QStringLiteral("-") : customer.phoneNumber;
        m_list->addItem(guestOr(customer.fullName()) + QLatin1Char('\n') + phone);
    }
    m_list->setVisible(!m_shown.isEmpty());
    m_none->setVisible(m_shown.isEmpty());
}

// A row outside the matches is ignored and the dialog stays open. The customer is stored before
// accept(), since finishing the dialog is what lets show() read the choice.
void LedgerCustomerPicker::choose(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    m_chosen = m_shown.at(row);
    accept();
}

QCoro::Task<std::optional<CreditCustomer>> LedgerCustomerPicker::show(QWidget *context, QList<CreditCustomer> customers)
{
    const bool fullPage = Responsive::isMobile(context);
    auto *picker = new LedgerCustomerPicker(std::move(customers), fullPage, context ? context->window() : nullptr);
    picker->setModal(true);
    // The frameless page is laid exactly over the window it was opened from, so it looks like a
    // page and not a dialog.
    if (fullPage && context)
        picker->setGeometry(context->window()->geometry());
    // The lambda copies the choice out of the finished dialog. After the wait the coroutine uses
    // neither picker nor context, so it does not depend on either still existing.
    auto asking = askDialog(picker, [](const LedgerCustomerPicker &done) { return done.chosen(); });
    std::optional<CreditCustomer> chosen = co_await std::move(asking);
    co_return chosen;
}

// The body must read m_ledger and not the ledger parameter, which has been moved from by the time
// the body runs.
LedgerCustomerCard::LedgerCustomerCard(bool narrow, std::optional<int> customerId, CustomerLedgerModel ledger,
                                       QWidget *parent)
    : QFrame(parent), m_narrow(narrow), m_customerId(customerId), m_ledger(std::move(ledger))
{
    setObjectName(QStringLiteral("LedgerCustomerCard"));
    setStyleSheet(QStringLiteral("#LedgerCustomerCard { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(CustomColors::liteFrom(teal()).name(), teal().name()));
    auto *avatar = new QLabel(this);
    avatar->setFixedSize(48, 48);
    // Sized in device pixels and then marked with the ratio, so drawing still uses 48 by 48 units
    // but stays sharp: at a ratio of 2 the pixmap holds 96 by 96 pixels. The 24 unit picture at
    // offset 12 is centred, as 12 + 24 + 12 = 48.
    QPixmap round(QSize(48, 48) * devicePixelRatioF());
    round.setDevicePixelRatio(devicePixelRatioF());
    round.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is given to the label.
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(teal());
        painter.drawEllipse(QRectF(0, 0, 48, 48));
        painter.drawPixmap(QRect(12, 12, 24, 24), svgPixmap(QStringLiteral("assets/credit_module/person.svg"),
                                                            QSize(24, 24), Qt::white, devicePixelRatioF()));
    }
    avatar->setPixmap(round);

    auto *info = new QWidget(this);
    auto *infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(0, 0, 0, 0);
    infoColumn->setSpacing(4);
    QLabel *name = label(guestOr(m_ledger.customerName), AppTextStyles::semiBold(16), info);
    name->setObjectName(QStringLiteral("ledgerCustomerName"));
    name->setWordWrap(true);
    infoColumn->addWidget(name);
    auto *chips = new QWidget(info);
    auto *wrap = new WrapLayout(12, 4, chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->addWidget(infoChip(
        QStringLiteral("assets/credit_module/person.svg"),
        m_ledger.customerType.isEmpty() ? l10n::tr("credit_customer_individual") : m_ledger.customerType, chips));
    wrap->addWidget(infoChip(QStringLiteral("assets/credit_module/phone.svg"),
                             m_ledger.phoneNumber.isEmpty() ? QStringLiteral("-") : m_ledger.phoneNumber, chips));
    if (!m_ledger.gstNumber.isEmpty())
        wrap->addWidget(infoChip(QStringLiteral("assets/credit_module/tax.svg"), m_ledger.gstNumber, chips));
    infoColumn->addWidget(chips);

    m_pdf = new QPushButton(pdfIcon(), l10n::tr("credit_customer_pdf"), this);
    m_pdf->setObjectName(QStringLiteral("ledgerPdfButton"));
    m_pdf->setIconSize(QSize(22, 22));
    m_pdf->setMinimumHeight(45);
    m_pdf->setCursor(Qt::PointingHandCursor);
    m_pdf->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1;"
                                        " border-radius: 8px; padding: 0 14px; font-weight: 600; }")
                             .arg(teal().name()));
    connect(m_pdf, &QPushButton::clicked, this, [this] {
        // The export runs as a coroutine tied to this card. The callback is empty, so the card
        // neither waits for the end nor shows a result itself.
        auto exporting = CreditLedgerExportService::exportPdf(this, m_ledger);
        QCoro::connect(std::move(exporting), this, [] {});
    });
    // Until a module offers the receive-payment form, the button is not shown.
    if (getIt().isRegistered<LedgerPaymentForm>()) {
        m_receive = new QPushButton(QIcon(svgPixmap(QStringLiteral("assets/credit_module/receive_payment.svg"),
                                                    QSize(20, 20), Qt::white, devicePixelRatioF())),
                                    l10n::tr("credit_customer_receive_payment"), this);
        m_receive->setObjectName(QStringLiteral("ledgerReceivePaymentButton"));
        m_receive->setFixedHeight(45);
        m_receive->setCursor(Qt::PointingHandCursor);
        m_receive->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                                " border-radius: 8px; padding: 0 16px; font-weight: 600; }")
                                     .arg(teal().name()));
        connect(m_receive, &QPushButton::clicked, this, [this] { openReceivePayment(); });
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(avatar, 0, Qt::AlignTop);
    top->addWidget(info, 1);
    column->addLayout(top);
    // Narrow puts the buttons in a row of their own under the details; wide sets them to the right
    // of the details in the top row.
    if (narrow) {
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        buttons->addWidget(m_pdf);
        // m_receive is null when no payment form was registered while the card was being built; a
        // form registered later does not add the button to this card. The stretch then keeps the
        // PDF button at its natural width on the left.
        if (m_receive)
            buttons->addWidget(m_receive, 1);
        else
            buttons->addStretch(1);
        column->addLayout(buttons);
    } else {
        top->addWidget(m_pdf, 0, Qt::AlignVCenter);
        if (m_receive)
            top->addWidget(m_receive, 0, Qt::AlignVCenter);
    }
}

// Looks the form up again on each tap instead of keeping a pointer from construction. Without a
// form, or for a ledger that has no customer id, the tap does nothing.
void LedgerCustomerCard::openReceivePayment()
{
    LedgerPaymentForm *form = getIt().find<LedgerPaymentForm>();
    if (!m_customerId || !form)
        return;
    form->open(this, receivePaymentFor(*m_customerId, m_ledger), m_narrow);
}

LedgerCreditStatsRow::LedgerCreditStatsRow(bool narrow, double creditLimit, double creditUsed, double availableCredit,
                                           int paymentTerms, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LedgerCreditStatsRow"));
    struct Stat {
        const char *key;
        QString value;
        QColor color;
    };
    // The order here is the order on screen. Narrow fills two columns, so index 2, the available
    // credit, lands in row 1, column 0; wide puts it in row 0, column 2. The loop below counts to
    // 4 and the wide grid has 4 columns, so another figure means changing those as well.
    const Stat stats[] = {
        {"credit_customer_credit_limit", CurrencyFormatter::toCurrency(creditLimit), theme::color(theme::kTextPrimary)},
        {"credit_customer_credit_used", CurrencyFormatter::toCurrency(creditUsed), theme::color(theme::kFailureRed)},
        {"credit_customer_available", CurrencyFormatter::toCurrency(availableCredit), teal()},
        {"credit_customer_payment_terms",
         QString::number(paymentTerms) + QLatin1Char(' ') + l10n::tr("credit_customer_days"),
         theme::color(theme::kTextPrimary)},
    };
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(narrow ? 10 : 16);
    for (int i = 0; i < 4; ++i) {
        auto *box = new QFrame(this);
        box->setObjectName(QStringLiteral("ledgerStatBox"));
        box->setStyleSheet(
            QStringLiteral("#ledgerStatBox { background: white; border: 1px solid #e0e0e0; border-radius: 8px; }"));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(4);
        QLabel *caption =
            label(l10n::tr(stats[i].key), AppTextStyles::body(narrow ? 12 : 13, theme::color(theme::kGrey500)), box);
        caption->setObjectName(QStringLiteral("statLabel"));
        // Narrow boxes let a long caption wrap. Wide ones keep it on one line and leave its width
        // out of the layout, so a long translation cannot make its column wider than the others.
        if (narrow)
            caption->setWordWrap(true);
        else
            caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QLabel *value = label(stats[i].value, AppTextStyles::semiBold(narrow ? 15 : 18, stats[i].color), box);
        value->setObjectName(QStringLiteral("statValue"));
        column->addWidget(caption);
        column->addWidget(value);
        // Keeps caption and value at the top when a box in the same row is taller, as happens when
        // its caption wraps.
        column->addStretch(1);
        if (narrow)
            grid->addWidget(box, i / 2, i % 2);
        else
            grid->addWidget(box, 0, i);
    }
    // Equal stretch shares the spare width evenly between the columns in use, 2 or 4.
    for (int c = 0; c < (narrow ? 2 : 4); ++c)
        grid->setColumnStretch(c, 1);
}

}   // namespace credit
