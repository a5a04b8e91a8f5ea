/*
 * A form for a new customer that works as a full page or inside a dialog. The fixed boxes keep
 * their own text, while the address boxes are made from the provider's enabled fields and write
 * each edit back to it. Its changed signal updates the save button and the address boxes. save()
 * checks the input, gathers it into a CustomerModel and waits for the provider's insert. The form
 * never closes itself: it emits finished(), and whoever presents it, here open(), takes it away.
 */
#include "admin_module/customer_details/view/widgets/customer_details_dialog.h"

#include "admin_module/customer_details/controller/customer_details_provider.h"
#include "core/prefs/app_pref.h"
#include "core/utils/email_validator.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/busy_button.h"
#include "shared/country/country_data.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/navigation/navigator.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/toast/custom_toast.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace customerdetails {

namespace {

constexpr int kBoxHeight = 44;

// The label stands inside the box as its placeholder, so it disappears once something is typed.
QLineEdit *formBox(const QString &objectName, const QString &label, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setPlaceholderText(label);
    box->setMinimumHeight(kBoxHeight);
    return box;
}

// Starts hidden and so takes no room in its cell; save() shows it when there is a message.
QLabel *errorLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setProperty("role", "error");
    label->hide();
    return label;
}

// A field over its error line.
QWidget *withError(QWidget *field, QLabel *error, QWidget *parent)
{
    // The cell, not the field, is what goes into the grid. Moving the field alone would leave its
    // error line behind.
    auto *cell = new QWidget(parent);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(field);
    column->addWidget(error);
    return cell;
}

// Puts two widgets side by side, or one above the other when stacked. Taking a widget out of the
// grid neither deletes it nor changes its parent.
void placePair(QGridLayout *grid, QWidget *first, QWidget *second, bool stacked)
{
    grid->removeWidget(first);
    grid->removeWidget(second);
    if (stacked) {
        grid->addWidget(first, 0, 0);
        grid->addWidget(second, 1, 0);
        // When stacked, the second column is empty and must claim no share of the width.
        grid->setColumnStretch(1, 0);
    } else {
        grid->addWidget(first, 0, 0);
        grid->addWidget(second, 0, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    }
}

// A missing and an empty setting both give "IN". The mobile and the WhatsApp field start from this
// country.
QString shopCountry()
{
    const std::optional<QString> stored = AppPref::getShopCountryCode();
    return stored && !stored->isEmpty() ? *stored : QStringLiteral("IN");
}

}   // namespace

// The layout is fixed by the mobile argument when the form is built. The constructor first makes
// the frame, then the scrolling body, and connects to the provider before the address fields are
// asked for.
CustomerDetailsDialog::CustomerDetailsDialog(CustomerDetailsProvider &customers, bool mobile, QWidget *parent)
    : QWidget(parent), m_customers(customers), m_mobileLayout(mobile)
{
    setObjectName(QStringLiteral("CustomerDetailsDialog"));
    AppStyle::paintWhite(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const QString title = l10n::tr("customer_management_add_customer");
    // Either header leads to finished(false), which tells the presenter that nothing was saved.
    if (mobile) {
        MobileAppBarOptions bar;
        bar.title = title;
        bar.onBack = [this] { emit finished(false); };
        outer->addWidget(new CustomMobileAppBar(bar, {}, this));
    } else {
        auto *header = new QHBoxLayout;
        header->setContentsMargins(20, 16, 16, 8);
        auto *heading = new QLabel(title, this);
        AppTextStyles::semiBold(18).applyTo(heading);
        header->addWidget(heading, 1);
        m_close = dialogparts::circleCloseButton(this);
        m_close->setObjectName(QStringLiteral("customerFormClose"));
        connect(m_close, &QToolButton::clicked, this, [this] { emit finished(false); });
        header->addWidget(m_close);
        outer->addLayout(header);
        outer->addWidget(dialogparts::divider(this));
    }

    // The body scrolls because the number of address boxes isn't known in advance; the header
    // stays in view above it.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    AppStyle::paintWhite(body);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);
    // The body already has its layout here, which QScrollArea expects of the widget it is given.
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    m_name = formBox(QStringLiteral("customerName"), l10n::tr("customer_management_name"), body);
    m_email = formBox(QStringLiteral("customerEmail"), l10n::tr("customer_management_email_id_optional"), body);
    m_nameError = errorLabel(body);
    m_emailError = errorLabel(body);
    m_personal = new QGridLayout;
    m_personal->setSpacing(12);
    m_personal->addWidget(withError(m_name, m_nameError, body), 0, 0);
    m_personal->addWidget(withError(m_email, m_emailError, body), 0, 1);
    column->addLayout(m_personal);

    const QString country = shopCountry();
    CountryPhoneField::Settings phone;
    phone.initialCountryCode = country;
    phone.hintText = l10n::tr("customer_management_mobile_number");
    // The WhatsApp field below leaves this unset, and save() checks that one just when it has
    // text.
    phone.isRequired = true;
    m_mobile = new CountryPhoneField(phone, body);
    m_mobile->setObjectName(QStringLiteral("customerMobile"));
    CountryPhoneField::Settings whatsapp;
    whatsapp.initialCountryCode = country;
    whatsapp.hintText = l10n::tr("customer_management_whatsapp_number_optional");
    m_whatsapp = new CountryPhoneField(whatsapp, body);
    m_whatsapp->setObjectName(QStringLiteral("customerWhatsapp"));
    m_contact = new QGridLayout;
    m_contact->setSpacing(12);
    m_contact->addWidget(m_mobile, 0, 0);
    m_contact->addWidget(m_whatsapp, 0, 1);
    column->addLayout(m_contact);

    auto *addressHeader = new QHBoxLayout;
    auto *caption = new QLabel(l10n::tr("customer_management_address"), body);
    AppTextStyles::semiBold(16).applyTo(caption);
    addressHeader->addWidget(caption, 1);
    m_clear = new QPushButton(l10n::tr("customer_management_clear"), body);
    m_clear->setObjectName(QStringLiteral("customerAddressClear"));
    m_clear->setProperty("variant", "outlined");
    // The press goes to the provider, which holds the address texts; the boxes are emptied by the
    // addressFieldsCleared handler further down.
    connect(m_clear, &QPushButton::clicked, &m_customers, &CustomerDetailsProvider::clearAddressFields);
    addressHeader->addWidget(m_clear);
    column->addLayout(addressHeader);
    m_addressHost = new QWidget(body);
    m_addressGrid = new QGridLayout(m_addressHost);
    m_addressGrid->setContentsMargins(0, 0, 0, 0);
    m_addressGrid->setHorizontalSpacing(12);
    m_addressGrid->setVerticalSpacing(10);
    column->addWidget(m_addressHost);

    m_save = new BusyButton(title, QStringLiteral("primary"), body);
    m_save->setObjectName(QStringLiteral("customerSave"));
    m_save->setFixedHeight(50);
    // A press during a running insert is dropped, so the customer isn't sent twice.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_save->isBusy())
            return;
        // The callback is empty because save() reports its end through finished() itself.
        QCoro::connect(save(), this, [] {});
    });
    column->addWidget(m_save);
    column->addStretch(1);

    relayoutPairs();
    // This signal may come often. Setting the busy state again does no harm, and
    // rebuildAddressFields() returns early while the fields are the same.
    connect(&m_customers, &CustomerDetailsProvider::changed, this, [this] {
        m_save->setBusy(m_customers.isAddingCustomer());
        rebuildAddressFields();
    });
    // clear() emits textChanged but not textEdited, so emptying the boxes doesn't write back to
    // the provider.
    connect(&m_customers, &CustomerDetailsProvider::addressFieldsCleared, this, [this] {
        for (const auto &[id, box] : std::as_const(m_addressBoxes))
            box->clear();
    });
    // The provider outlives the form, so an insert may already be running when it opens, with no
    // changed signal to announce it.
    m_save->setBusy(m_customers.isAddingCustomer());
    // After the first frame: the store's fields, each empty.
    QTimer::singleShot(0, this, [this] { m_customers.fetchEnableFields(); });
}

CustomerDetailsDialog::~CustomerDetailsDialog() = default;

// Returns the form in both cases, but its owner differs: the wide form is a child of a dialog that
// deletes itself on closing, so callers shouldn't keep the pointer past that.
CustomerDetailsDialog *CustomerDetailsDialog::open(CustomerDetailsProvider &customers, bool mobile, QWidget *host)
{
    if (mobile) {
        auto *page = new CustomerDetailsDialog(customers, true);
        // Guards the pop below. If another page lies on top, or this one is gone, pop() would
        // remove the wrong page.
        QPointer<CustomerDetailsDialog> open(page);
        connect(page, &CustomerDetailsDialog::finished, page, [open] {
            if (open && navigatorKey().current() == open.data())
                navigatorKey().pop();
        });
        navigatorKey().push(page);
        return page;
    }
    auto *dialog = new QDialog(host ? host->window() : nullptr);
    dialog->setObjectName(QStringLiteral("customerDetailsDialogFrame"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFixedWidth(600);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *form = new CustomerDetailsDialog(customers, false, dialog);
    layout->addWidget(form);
    // As high as the form, within the window.
    const int room = host ? host->window()->height() - 80 : 640;
    // In a window 700 high there is room for 620, so a form wanting 900 gets 620 and scrolls. A
    // window of 350 would leave 270; the inner max lifts that to 300, as std::clamp needs an upper
    // bound no lower than its lower one. Without a host the limit is 640.
    dialog->resize(600, std::clamp(form->sizeHint().height(), 300, std::max(300, room)));
    // Either outcome closes the dialog, and the form goes with it; the result tells a save from a
    // dismissal.
    connect(form, &CustomerDetailsDialog::finished, dialog,
            [dialog](bool saved) { saved ? dialog->accept() : dialog->reject(); });
    dialogparts::presentDismissible(dialog, host);
    return form;
}

// Null when no box with this id is shown, for instance before the fields have been fetched.
QLineEdit *CustomerDetailsDialog::addressField(int id) const
{
    for (const auto &[field, box] : m_addressBoxes) {
        if (field == id)
            return box;
    }
    return nullptr;
}

// Five fields make five rows on mobile, and (5 + 1) / 2 = 3 in the wide form, the last row half
// filled.
int CustomerDetailsDialog::addressRowCount() const
{
    const int count = int(m_addressBoxes.size());
    return m_mobileLayout ? count : (count + 1) / 2;
}

// Counts on the pairs still standing side by side, as the constructor placed them. The name and
// email cells have no members of their own, so they are looked up in the grid; both lookups finish
// before placePair() takes anything out.
void CustomerDetailsDialog::relayoutPairs()
{
    placePair(m_personal, m_personal->itemAtPosition(0, 0) ? m_personal->itemAtPosition(0, 0)->widget() : nullptr,
              m_personal->itemAtPosition(0, 1) ? m_personal->itemAtPosition(0, 1)->widget() : nullptr, m_mobileLayout);
    placePair(m_contact, m_mobile, m_whatsapp, m_mobileLayout);
}

// Makes one box for each enabled address field, in the provider's order.
void CustomerDetailsDialog::rebuildAddressFields()
{
    QList<int> ids;
    for (const shop::OfflineAddressCustomizationModel &field : m_customers.enabledAddressFields())
        ids.append(field.id);
    // Without this return, each changed signal would replace the boxes and cost the user the focus
    // and the cursor's place. The ids are compared in order, so a new order also rebuilds; a
    // changed label alone does not.
    if (ids == m_shownFieldIds)
        return;
    m_shownFieldIds = ids;
    // deleteLater() keeps an old box alive until control is back in the event loop, so a signal it
    // is still emitting can finish.
    for (const auto &[id, box] : std::as_const(m_addressBoxes))
        box->deleteLater();
    // Emptied at once, so that addressField() can't hand out a box that is about to go.
    m_addressBoxes.clear();
    const QList<shop::OfflineAddressCustomizationModel> fields = m_customers.enabledAddressFields();
    for (int i = 0; i < fields.size(); ++i) {
        const shop::OfflineAddressCustomizationModel &field = fields.at(i);
        QLineEdit *box =
            formBox(QStringLiteral("customerAddressField%1").arg(field.id), field.customLabel, m_addressHost);
        // Text typed before a rebuild comes back from the provider. setText() doesn't emit
        // textEdited, so nothing is written back.
        box->setText(m_customers.addressFieldText(field.id));
        // The id is captured by value, because field refers into a list that ends with this
        // method.
        connect(box, &QLineEdit::textEdited, this,
                [this, id = field.id](const QString &text) { m_customers.setAddressFieldText(id, text); });
        // In the wide form the fields fill the rows from left to right: the fourth, i = 3, goes to
        // row 1, column 1.
        if (m_mobileLayout)
            m_addressGrid->addWidget(box, i, 0);
        else
            m_addressGrid->addWidget(box, i / 2, i % 2);
        m_addressBoxes.append({field.id, box});
    }
    if (!m_mobileLayout) {
        m_addressGrid->setColumnStretch(0, 1);
        m_addressGrid->setColumnStretch(1, 1);
    }
    // "Next" moves on; the last field's return ends there.
    for (int i = 0; i + 1 < m_addressBoxes.size(); ++i) {
        // The next box is also the connection's context, so the connection ends when that box is
        // deleted. With no box or a single one the loop doesn't run.
        QLineEdit *next = m_addressBoxes.at(i + 1).second;
        connect(m_addressBoxes.at(i).second, &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }
}

// Checks the whole form before anything is sent, and leaves it open with its messages when
// something is wrong.
QCoro::Task<> CustomerDetailsDialog::save()
{
    // An empty mobile number is reported by a toast and ends the save before the other fields are
    // checked, so their error lines stay as they were.
    if (m_mobile->text().trimmed().isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("customer_management_please_enter_mobile_number"));
        co_return;
    }
    bool valid = true;
    // An empty message hides the label, so an error from an earlier try disappears once its field
    // is right.
    const auto mark = [&valid](QLabel *label, const QString &message) {
        label->setText(message);
        label->setVisible(!message.isEmpty());
        if (!message.isEmpty())
            valid = false;
    };
    mark(m_nameError,
         m_name->text().trimmed().isEmpty() ? l10n::tr("customer_management_name_is_required") : QString());
    // The email is optional: empty or blank text passes, anything else must be a valid address.
    const QString email = m_email->text().trimmed();
    mark(m_emailError, !email.isEmpty() && !EmailValidator::isValid(email)
                           ? l10n::tr("customer_management_invalid_email_address")
                           : QString());
    // validate() yields a value when it finds a problem. The checks don't stop at the first
    // failure, so the user sees the faulty fields together.
    if (m_mobile->validate())
        valid = false;
    if (!m_whatsapp->text().isEmpty() && m_whatsapp->validate())
        valid = false;
    if (!valid)
        co_return;
    // The id stays empty, as the server gives it.
    CustomerModel customer;
    // A missing shop id, or one that isn't a number, becomes 0.
    customer.shopId = AppPref::getShopId().value_or(QStringLiteral("0")).toInt();
    customer.name = m_name->text().trimmed();
    customer.emailId = email;
    customer.phoneNumber = m_mobile->text();
    customer.countryCode = m_mobile->phoneNumber().dialCode();
    // Taken from the provider rather than from the boxes, since each edit was already written
    // there.
    customer.address = m_customers.getAddressString();
    customer.whatsappNumber = m_whatsapp->text();
    customer.whatsappCountryCode = m_whatsapp->phoneNumber().dialCode();
    // The user can close the form during the insert, which deletes it while this coroutine is
    // suspended. After the wait no member may be used before this pointer is checked.
    QPointer<CustomerDetailsDialog> alive(this);
    auto inserting = m_customers.insertCustomer(customer);
    co_await std::move(inserting);
    if (alive)
        emit alive->finished(true);
}

}   // namespace customerdetails
