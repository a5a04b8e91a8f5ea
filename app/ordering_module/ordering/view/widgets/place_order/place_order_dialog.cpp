/*
 * Collects a customer's details for the current cart and then either holds the order or places it,
 * with a ticket printed on request. The form mirrors shared state: the total comes from the cart,
 * the busy buttons from the active orders and the phone countries from CustomerLookup, and
 * followStore reads them again when one of these signals a change. On submit the form is
 * validated, turned into an OrderCustomerModel and passed to OrderService. The dialog may be
 * closed or deleted while that runs, so the code after each wait checks it before use.
 */
#include "ordering_module/ordering/view/widgets/place_order/place_order_dialog.h"

#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/email_validator.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/customer_lookup.h"
#include "ordering_module/ordering/service/order_service.h"
#include "print_module/controller/order_printer.h"
#include "shared/controls/busy_button.h"
#include "shared/country/country_code_helper.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/phone_field/country_phone_field.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace ordering {

// Pointer, order and id arrive by value or as a plain pointer, so the printer itself must live
// until the task ends.
QCoro::Task<> printTicketOf(print::OrderPrinter *printer, orders::ActiveOrderModel order, QString kotId)
{
    if (!printer)
        co_return;
    // Declared outside the try so that the wait for the printer is outside it too; an
    // invalid_argument from printing is then not mistaken for a missing ticket.
    std::optional<PrintingObj> data;
    try {
        data = PrintingObj::fromActiveOrder(order, kotId);
    } catch (const std::invalid_argument &) {
        co_return;
    }
    co_await printer->printKotNew(kotId, *data);
}

// The dialog must be made with new, since closing it deletes it. open returns at once, without
// waiting for the user.
void openDeletingOnClose(QDialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

namespace {

// Starts hidden, so it takes no room in the form until showError gives it a text.
QLabel *fieldError(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setProperty("role", "fieldError");
    label->hide();
    return label;
}

// An empty text hides the label, so one call both sets and clears an error.
void showError(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

QLineEdit *outlinedField(const QString &label, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(label);
    field->setMinimumHeight(40);
    return field;
}

// An ISO code without a known dial code gives an empty string.
QString dialCodeOf(const QString &iso)
{
    return CountryCodeHelper::getDialCodeFromIso(iso).value_or(QString());
}

}   // namespace

// Builds the widgets first, then connects the stores, then fills the form. followStore uses
// m_total, m_mobile and m_buttons, so these must exist before it can be called.
PlaceOrderDialog::PlaceOrderDialog(OrderDialogServices services, bool isHold, QWidget *parent)
    : QDialog(parent), m_services(services), m_isHold(isHold)
{
    setObjectName(QStringLiteral("placeOrderDialog"));
    setModal(true);
    setMaximumWidth(350);
    setMinimumWidth(320);
    auto *column = new QVBoxLayout(this);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr(isHold ? "order_detail_hold_order" : "order_detail_place_order"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title, 1);
    QToolButton *close = dialogparts::circleCloseButton(this);
    close->setObjectName(QStringLiteral("placeOrderClose"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(dialogparts::divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *form = new QVBoxLayout(body);
    form->setSpacing(12);
    m_name = outlinedField(l10n::tr("name"), body);
    m_name->setObjectName(QStringLiteral("placeOrderName"));
    m_nameError = fieldError(body);
    m_email = outlinedField(l10n::tr("order_detail_email_id_optional"), body);
    m_email->setObjectName(QStringLiteral("placeOrderEmail"));
    m_emailError = fieldError(body);
    connect(m_name, &QLineEdit::returnPressed, m_email, qOverload<>(&QWidget::setFocus));

    // Builds either phone field. The setter comes in as a member pointer, so a country picked in
    // the mobile field and one picked in the WhatsApp field go to their own codes in
    // CustomerLookup.
    const auto phoneField = [this, body](const QString &iso, const QString &hint, const char *name,
                                         void (CustomerLookup::*setIso)(const QString &)) {
        CountryPhoneField::Settings settings;
        settings.initialCountryCode = iso;
        settings.hintText = hint;
        auto *field = new CountryPhoneField(settings, body);
        field->setObjectName(QString::fromLatin1(name));
        connect(field, &CountryPhoneField::countryChanged, this, [this, setIso](const CountryModel &country) {
            (m_services.orders.customers.*setIso)(country.isoCode());
        });
        return field;
    };
    m_mobile = phoneField(services.orders.customers.mobileIsoCode(), l10n::tr("order_detail_enter_phone_number"),
                          "placeOrderMobile", &CustomerLookup::setMobileIsoCode);
    // The field is built only when the preference is on, so the other methods test m_whatsapp
    // before using it.
    if (AppPref::getIsWhatsappField())
        m_whatsapp =
            phoneField(services.orders.customers.whatsappIsoCode(), l10n::tr("order_detail_enter_whatsapp_number"),
                       "placeOrderWhatsapp", &CustomerLookup::setWhatsappIsoCode);
    m_notes = outlinedField(l10n::tr("order_detail_remarks"), body);
    m_notes->setObjectName(QStringLiteral("placeOrderNotes"));
    // The order of this list is the order on screen; the casts give the braced list a single
    // element type.
    for (QWidget *w :
         {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_nameError), static_cast<QWidget *>(m_email),
          static_cast<QWidget *>(m_emailError), static_cast<QWidget *>(m_mobile)})
        form->addWidget(w);
    if (m_whatsapp)
        form->addWidget(m_whatsapp);
    form->addWidget(m_notes);

    form->addWidget(dialogparts::divider(body));
    auto *paid = new QHBoxLayout;
    paid->addWidget(new QLabel(l10n::tr("order_detail_to_be_paid"), body), 1);
    m_total = new QLabel(body);
    m_total->setObjectName(QStringLiteral("placeOrderTotal"));
    paid->addWidget(m_total);
    form->addLayout(paid);
    form->addWidget(dialogparts::divider(body));
    form->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto *submit = new QHBoxLayout;
    submit->setSpacing(8);
    // Holding offers one button that never prints. For placing, printing mode 1 offers a choice
    // between placing and placing with print; in other modes the single place button prints as
    // well.
    if (isHold) {
        submit->addWidget(cta(QStringLiteral("order_detail_hold_order"), QStringLiteral("danger"), false));
    } else if (AppPref::getPrintingMode() != 1) {
        submit->addWidget(cta(QStringLiteral("order_detail_place_order"), QStringLiteral("primary"), true));
    } else {
        submit->addWidget(cta(QStringLiteral("order_detail_place_order"), QStringLiteral("primary"), false));
        submit->addWidget(cta(QStringLiteral("order_detail_print_and_order"), QStringLiteral("primary"), true));
    }
    column->addLayout(submit);

    connect(&services.cart, &CartProvider::changed, this, &PlaceOrderDialog::followStore);
    connect(&services.orders.active, &ActiveOrderProvider::changed, this, &PlaceOrderDialog::followStore);
    connect(&services.orders.customers, &CustomerLookup::changed, this, &PlaceOrderDialog::followStore);
    // The signals only tell of later changes, so the first total, busy state and countries are
    // read here.
    followStore();
    startFromPendingCustomer();
}

// The key serves as both the label's translation and the object name. The button is also kept in
// m_buttons, through which followStore marks it busy.
BusyButton *PlaceOrderDialog::cta(const QString &labelKey, const QString &variant, bool withPrint)
{
    auto *button = new BusyButton(l10n::tr(labelKey.toUtf8().constData()), variant, this);
    button->setObjectName(labelKey);
    button->setFixedHeight(45);
    connect(button, &QPushButton::clicked, this, [this, withPrint] { submit(withPrint); });
    m_buttons.append(button);
    return button;
}

// Reads everything afresh, whichever store changed, so it can be called at any time once the form
// is built.
void PlaceOrderDialog::followStore()
{
    m_total->setText(CurrencyFormatter::toCurrency(m_services.cart.total()));
    const bool busy = m_services.orders.active.isLoading();
    for (BusyButton *button : std::as_const(m_buttons))
        button->setBusy(busy);
    // The countries flow from CustomerLookup to the fields; this is how a code set by
    // startFromPendingCustomer reaches the screen.
    m_mobile->setInitialCountryCode(m_services.orders.customers.mobileIsoCode());
    if (m_whatsapp)
        m_whatsapp->setInitialCountryCode(m_services.orders.customers.whatsappIsoCode());
}

// Fills the form from the customer kept with the cart, or with the guest name when there is none.
// Texts are set at once, while the country codes wait for the event loop.
void PlaceOrderDialog::startFromPendingCustomer()
{
    const std::optional<orders::OrderCustomerModel> pending = m_services.cart.pendingCustomerDetails();
    const QPointer<PlaceOrderDialog> self(this);
    if (!pending) {
        m_name->setText(l10n::tr("credit_customer_guest"));
        // A zero timer runs on the next pass of the event loop, so CustomerLookup changes after
        // the constructor has returned and not in the middle of it.
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            self->m_services.orders.customers.resetMobileIsoCode();
            self->m_services.orders.customers.resetWhatsappIsoCode();
        });
        return;
    }
    m_name->setText(pending->userName);
    m_email->setText(pending->userEmail);
    m_mobile->setText(pending->userMobile);
    if (m_whatsapp)
        m_whatsapp->setText(pending->whatsappNumber);
    m_notes->setText(m_services.cart.pendingOrderNotes().value_or(QString()));
    // Copied for the timer's lambda, because pending is a local that is gone when it runs.
    const QString mobileDial = pending->userCountryCode;
    const QString whatsappDial = pending->whatsappCountryCode;
    QTimer::singleShot(0, this, [self, mobileDial, whatsappDial] {
        if (!self)
            return;
        // An unknown dial code leaves the field without a country.
        if (!self->m_mobile->text().isEmpty())
            self->m_services.orders.customers.setMobileIsoCode(
                CountryCodeHelper::getIsoFromDialCode(mobileDial).value_or(QString()));
        // A country is set only for a number that was filled in; with an empty number the code
        // CustomerLookup already holds stays.
        if (self->m_whatsapp && !self->m_whatsapp->text().isEmpty())
            self->m_services.orders.customers.setWhatsappIsoCode(
                CountryCodeHelper::getIsoFromDialCode(whatsappDial).value_or(QString()));
    });
}

// Runs all checks without an early return, so a missing name and a bad email are both marked in
// one go.
bool PlaceOrderDialog::validate()
{
    bool ok = true;
    const bool nameOk = !m_name->text().trimmed().isEmpty();
    showError(m_nameError, nameOk ? QString() : l10n::tr("order_detail_name_is_required"));
    ok = ok && nameOk;
    const QString email = m_email->text();
    // The email is optional, but only a truly empty one skips the check: a lone space still goes
    // to the validator.
    const bool emailOk = email.isEmpty() || EmailValidator::isValid(email);
    showError(m_emailError, emailOk ? QString() : l10n::tr("order_detail_enter_a_valid_email"));
    ok = ok && emailOk;
    // The phone fields answer the other way round from this method: a result that counts as true
    // means an error.
    if (m_mobile->validate())
        ok = false;
    if (m_whatsapp && m_whatsapp->validate())
        ok = false;
    return ok;
}

// Joins two sources: what the form shows comes from the fields, while the id, type, address and
// car number, which it does not show, are carried over from the pending customer.
orders::OrderCustomerModel PlaceOrderDialog::buildCustomerDetails() const
{
    const std::optional<orders::OrderCustomerModel> pending = m_services.cart.pendingCustomerDetails();
    orders::OrderCustomerModel customer;
    // Without a pending customer the order goes out under the fixed id 1234 and type G.
    customer.userId = pending ? pending->userId : QStringLiteral("1234");
    customer.userType = pending ? pending->userType : QStringLiteral("G");
    customer.userName = m_name->text().trimmed();
    // The dial code is looked up from the ISO code in CustomerLookup, not read from the field, so
    // the two must be kept in step.
    customer.userCountryCode = dialCodeOf(m_services.orders.customers.mobileIsoCode());
    customer.userMobile = m_mobile->text().trimmed();
    // Without the WhatsApp field, or with its preference off, the number is empty.
    customer.whatsappNumber = m_whatsapp && AppPref::getIsWhatsappField() ? m_whatsapp->text().trimmed() : QString();
    customer.whatsappCountryCode = dialCodeOf(m_services.orders.customers.whatsappIsoCode());
    customer.userEmail = m_email->text().trimmed();
    customer.userAddress = pending ? pending->userAddress : QString();
    customer.carNumber = pending ? pending->carNumber : QString();
    return customer;
}

// Everything needed later is copied from the form before the first wait, since the dialog may be
// gone on return.
QCoro::Task<> PlaceOrderDialog::submit(bool withPrint)
{
    // The loading test comes first, so a second tap during a running order does not even validate
    // again.
    if (m_services.orders.active.isLoading() || !validate())
        co_return;
    const QPointer<PlaceOrderDialog> self(this);
    // Copies the references and pointers, not the stores behind them; the stores must outlive the
    // wait.
    const OrderDialogServices services = m_services;
    const orders::OrderCustomerModel customer = buildCustomerDetails();
    const QString notes = m_notes->text().trimmed();
    if (m_isHold) {
        // What was not held stays in the form; the toast says why.
        const bool held = co_await OrderService::holdOrder(services.cart, customer, notes, services.orders);
        // A dialog closed by hand can still exist for a moment before it is deleted, so being
        // visible is tested as well as being there.
        if (held && self && self->isVisible())
            self->accept();
        co_return;
    }
    PlaceOrderOptions options;
    options.isSettled = false;
    options.customerDetails = customer;
    options.orderNotes = notes;
    const std::optional<orders::ActiveOrderModel> order =
        co_await OrderService::placeAndSettleOrder(services.cart, services.network, services.orders, options);
    // Closed by hand meanwhile: the order stands, its ticket is not printed.
    if (!self || !self->isVisible())
        co_return;
    // Closes before printing, so the user does not wait for the printer. From here on only locals
    // are used, as closing may delete the dialog.
    self->accept();
    // Prints only if the button asked for it and an order came back, using that order's own kotId.
    if (withPrint && order)
        co_await printTicketOf(services.printer, *order, order->kotId);
}

// The dialog deletes itself when closed, so a caller that keeps the returned pointer needs a
// QPointer or must drop it by then.
PlaceOrderDialog *PlaceOrderDialog::present(OrderDialogServices services, bool isHold, QWidget *parent)
{
    auto *dialog = new PlaceOrderDialog(services, isHold, parent);
    openDeletingOnClose(dialog);
    return dialog;
}

}   // namespace ordering
