/*
 * Builds and runs the form that adds or edits one account. The mode is taken from the provider at
 * construction, so setIsUpdateStaff has to be called before present(). The chosen role lives in
 * the provider, not in the form: a pick goes to selectUserType, whose changed() leads back through
 * follow() to the combo box, and the busy states arrive the same way. Saving checks the fields,
 * builds an account, awaits insertStaff, then starts a new download and closes. The second button
 * cancels an add or switches the status of an edited account.
 */
#include "admin_module/manage_staff/view/add_new_staff_dialog.h"

#include "admin_module/manage_staff/manage_staff_provider.h"
#include "admin_module/manage_staff/view/staff_rules.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace managestaff {

namespace {

constexpr int kWidestForm = 400;
// Names the dynamic property that links a field to its message label, so no separate map of fields
// to labels is needed.
const char kErrorProperty[] = "staffFieldError";

// A labelled field with its message line under it, added to `column`.
void addLabelled(QVBoxLayout *column, const QString &label, QWidget *field, QWidget *parent)
{
    auto *caption = new QLabel(label, parent);
    AppTextStyles::semiBold(14).applyTo(caption);
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addWidget(field);
    auto *message = new QLabel(parent);
    message->setProperty("role", "error");
    message->setWordWrap(true);
    message->hide();
    // Stored as a plain QObject pointer, the type messageLabelOf asks the variant for before
    // casting it back to a label.
    field->setProperty(kErrorProperty, QVariant::fromValue(static_cast<QObject *>(message)));
    column->addWidget(message);
}

// Null for a field that did not go through addLabelled, such as the phone field, because the
// property is then unset.
QLabel *messageLabelOf(const QWidget *field)
{
    return qobject_cast<QLabel *>(field->property(kErrorProperty).value<QObject *>());
}

// Shows `message` (a key) under the field, or clears it.
bool showVerdict(QWidget *field, const std::optional<QString> &message)
{
    if (QLabel *label = messageLabelOf(field)) {
        label->setText(message ? l10n::tr(message->toUtf8().constData()) : QString());
        label->setVisible(message.has_value());
    }
    AppStyle::setLook(field, "invalid", message.has_value());
    // True means the field passed, so validateFields can combine the verdicts directly.
    return !message;
}

QLineEdit *formField(const QString &objectName, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setMinimumHeight(40);
    return field;
}

// The grey disc with the person-add picture that heads the form.
QLabel *headingBadge(QWidget *parent)
{
    auto *badge = new QLabel(parent);
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    // Sized in device pixels but drawn in logical ones: at a ratio of 2 the pixmap is 88 by 88
    // while the painter still works in 44 by 44, which keeps the disc sharp.
    QPixmap disc(QSize(44, 44) * parent->devicePixelRatioF());
    disc.setDevicePixelRatio(parent->devicePixelRatioF());
    // A new pixmap has undefined content, so the corners around the disc must be cleared first.
    disc.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the pixmap before the
        // label takes it.
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(theme::kGrey300));
        painter.drawEllipse(QRectF(0, 0, 44, 44));
        // Centred on the disc: (44 - 22) / 2 = 11 on each side.
        painter.drawPixmap(QRect(11, 11, 22, 22),
                           svgPixmap(QStringLiteral("assets/manage_staff/person_add.svg"), QSize(22, 22),
                                     theme::color(theme::kTextPrimary), parent->devicePixelRatioF()));
    }
    badge->setPixmap(disc);
    return badge;
}

}   // namespace

// Edit mode needs both the provider's flag and an account. With the flag alone the form opens as
// an add form, so the prefill below can rely on an account being there.
AddNewStaffDialog::AddNewStaffDialog(ManageStaffProvider &provider, QWidget *parent)
    : QDialog(parent), m_provider(provider), m_isUpdate(provider.isUpdateStaff() && provider.staffUserModel()),
      m_countryCode(AppPref::getShopCountryCode().value_or(QStringLiteral("IN")))
{
    setObjectName(QStringLiteral("addNewStaffDialog"));
    const QString title = l10n::tr(m_isUpdate ? "manage_staff_edit_staff" : "manage_staff_add_staff");
    setWindowTitle(title);
    const int available = parent ? parent->window()->width() : kWidestForm;
    // Nine tenths of the window, at most 400: a window 360 wide gives 324, one 1000 wide gives
    // 400. Without a parent the result is 360.
    setFixedWidth(std::min(kWidestForm, available * 9 / 10));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *page = new QWidget(scroll);
    scroll->setWidget(page);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(6);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(12);
    heading->addWidget(headingBadge(page));
    m_title = new QLabel(title, page);
    m_title->setObjectName(QStringLiteral("addNewStaffTitle"));
    AppTextStyles::semiBold(18).applyTo(m_title);
    heading->addWidget(m_title, 1);
    column->addLayout(heading);
    column->addSpacing(8);

    m_userName = formField(QStringLiteral("staffUserName"), page);
    addLabelled(column, l10n::tr("manage_staff_staff_name"), m_userName, page);

    auto *names = new QHBoxLayout;
    names->setSpacing(10);
    auto *firstColumn = new QVBoxLayout;
    firstColumn->setSpacing(6);
    m_firstName = formField(QStringLiteral("staffFirstName"), page);
    addLabelled(firstColumn, l10n::tr("manage_staff_first_name"), m_firstName, page);
    // Takes up the spare height, so both name fields stay level when only one of them shows a
    // message.
    firstColumn->addStretch(1);
    auto *lastColumn = new QVBoxLayout;
    lastColumn->setSpacing(6);
    m_lastName = formField(QStringLiteral("staffLastName"), page);
    addLabelled(lastColumn, l10n::tr("manage_staff_last_name"), m_lastName, page);
    lastColumn->addStretch(1);
    names->addLayout(firstColumn, 1);
    names->addLayout(lastColumn, 1);
    column->addLayout(names);

    // The role's caption, combo box and message share one widget, so that a single call can hide
    // them all for an admin.
    m_roleRow = new QWidget(page);
    auto *roleColumn = new QVBoxLayout(m_roleRow);
    roleColumn->setContentsMargins(0, 0, 0, 0);
    roleColumn->setSpacing(6);
    m_role = new QComboBox(m_roleRow);
    m_role->setObjectName(QStringLiteral("staffRole"));
    m_role->setMinimumHeight(40);
    m_role->setPlaceholderText(l10n::tr("manage_staff_select_role"));
    // activated() is sent for the user's picks only, not for setCurrentIndex, so fillRoles can
    // move the selection without writing it back to the provider.
    connect(m_role, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_roleIds.size())
            m_provider.selectUserType(QString::number(m_roleIds.at(index)));
    });
    addLabelled(roleColumn, l10n::tr("manage_staff_select_role"), m_role, m_roleRow);
    column->addWidget(m_roleRow);

    CountryPhoneField::Settings phone;
    phone.initialCountryCode = m_countryCode;
    phone.hintText = l10n::tr("mobile_no");
    phone.isRequired = true;
    m_phone = new CountryPhoneField(phone, page);
    m_phone->setObjectName(QStringLiteral("staffMobile"));
    connect(m_phone, &CountryPhoneField::countryChanged, this,
            [this](const CountryModel &country) { m_countryCode = country.isoCode(); });
    // Captioned by hand because the phone field brings its own error label and must not get a
    // second one from addLabelled.
    auto *phoneCaption = new QLabel(l10n::tr("mobile_no"), page);
    AppTextStyles::semiBold(14).applyTo(phoneCaption);
    column->addWidget(phoneCaption);
    column->addWidget(m_phone);

    m_email = formField(QStringLiteral("staffEmail"), page);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    addLabelled(column, l10n::tr("email_address"), m_email, page);

    // The PIN field exists only when adding; validateFields and save test m_pin before using it.
    if (!m_isUpdate) {
        m_pin = formField(QStringLiteral("staffPin"), page);
        m_pin->setEchoMode(QLineEdit::Password);
        m_pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        m_pin->setMaxLength(4);
        // Accepts zero to four digits because the text passes through the shorter lengths while it
        // is typed; the full length is checked on saving.
        m_pin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_pin));
        addLabelled(column, l10n::tr("manage_staff_enter_pin_no_(4 digits)"), m_pin, page);
    }

    column->addSpacing(10);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_status = new BusyButton(QString(), QStringLiteral("outlined"), page);
    m_status->setObjectName(QStringLiteral("staffStatusButton"));
    // Push buttons in a dialog are auto-default, so Enter in a text field could otherwise press
    // this one and close the form or switch the account.
    m_status->setAutoDefault(false);
    m_status->setMinimumHeight(40);
    // A slot cannot await, so the task is handed to QCoro::connect; the empty callback is there
    // because nothing follows its end.
    connect(m_status, &QPushButton::clicked, this, [this] { QCoro::connect(cancelOrSwitchStatus(), this, [] {}); });
    m_save = new BusyButton(l10n::tr(m_isUpdate ? "update" : "add"), QStringLiteral("primary"), page);
    m_save->setObjectName(QStringLiteral("staffSaveButton"));
    m_save->setAutoDefault(false);
    m_save->setMinimumHeight(40);
    connect(m_save, &QPushButton::clicked, this, [this] { QCoro::connect(save(), this, [] {}); });
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_save, 1);
    column->addLayout(buttons);
    column->addStretch(1);
    // As tall as the form, scrolling only where the window is shorter.
    const int tallest = parent ? parent->window()->height() * 9 / 10 : 700;
    // In a window 800 tall the limit is 720: a form of 560 opens at 560, one of 900 opens at 720
    // and scrolls. Without a parent the limit is 700.
    resize(width(), std::min(tallest, page->sizeHint().height()));

    if (m_isUpdate) {
        const StaffUserModel &account = *m_provider.staffUserModel();
        m_userName->setText(account.userName);
        m_firstName->setText(account.firstName);
        m_lastName->setText(account.lastName);
        m_phone->setText(account.userMobileNo);
        m_email->setText(account.emailId);
        const bool admin = isEditingAdmin();
        // An admin's names are locked and the role is hidden, while phone and email stay editable.
        for (QLineEdit *field : {m_userName, m_firstName, m_lastName})
            field->setReadOnly(admin);
        m_roleRow->setVisible(!admin);
        // Any status other than 1 counts as disabled and offers to enable the account.
        m_status->setText(l10n::tr(account.status == 1 ? "manage_staff_disable" : "manage_staff_enable"));
    } else {
        m_status->setText(l10n::tr("manage_staff_cancel"));
    }
    // Teal where the button switches an account; grey where it only closes.
    AppStyle::setLook(m_status, "variant",
                      QString::fromLatin1(m_isUpdate && !isEditingAdmin() ? "outlined" : "outlinedMuted"));
    // Connected before a role is selected below, so that the selection already reaches the combo
    // box through follow().
    connect(&m_provider, &ManageStaffProvider::changed, this, &AddNewStaffDialog::follow);
    if (m_isUpdate) {
        // The selection is shared and outlives the dialog, so it is overwritten here. Otherwise
        // the form would start with the role picked last time.
        m_provider.selectUserType(QString::number(m_provider.staffUserModel()->userType));
    } else if (!m_provider.userType().isEmpty()) {
        m_provider.selectUserType(QString::number(m_provider.userType().first().id));
    } else {
        // The roles are still on their way: not the role last edited, but
        // the first one once they are here.
        m_pickFirstRole = true;
        m_provider.selectUserType(QString());
    }
    follow();
}

AddNewStaffDialog::~AddNewStaffDialog() = default;

// Uses the host's top-level window as parent, which also gives the constructor the size to fit
// into. Without a host it falls back to its fixed measures.
AddNewStaffDialog *AddNewStaffDialog::present(ManageStaffProvider &provider, QWidget *host)
{
    auto *dialog = new AddNewStaffDialog(provider, host ? host->window() : nullptr);
    dialogparts::presentDismissible(dialog, host);
    return dialog;
}

// Asks for the account again on each call, since the provider can drop it through setIsUpdateStaff
// while the dialog is open.
bool AddNewStaffDialog::isEditingAdmin() const
{
    return m_isUpdate && m_provider.staffUserModel() && rules::isAdminAccount(*m_provider.staffUserModel());
}

// An empty text means the field shows no error. The phone's label counts only while it is really
// on screen, whereas isHidden() looks at the label alone and so works before the dialog is shown.
QString AddNewStaffDialog::errorOf(const QWidget *field) const
{
    if (field == m_phone)
        return m_phone->errorLabel()->isVisible() ? m_phone->errorLabel()->text() : QString();
    const QLabel *label = field ? messageLabelOf(field) : nullptr;
    return label && !label->isHidden() ? label->text() : QString();
}

void AddNewStaffDialog::fillRoles()
{
    QList<int> ids;
    QStringList names;
    for (const UserTypeModel &type : m_provider.userType()) {
        ids.append(type.id);
        names.append(type.typeName);
    }
    QStringList shown;
    for (int i = 0; i < m_role->count(); ++i)
        shown.append(m_role->itemText(i));
    // changed() also arrives for busy flags and list reloads. Refilling only on a real difference
    // keeps the combo box from being emptied under the user's hand.
    if (ids != m_roleIds || names != shown) {
        m_roleIds = ids;
        m_role->clear();
        m_role->addItems(names);
    }
    const std::optional<QString> &chosen = m_provider.selectedUserType();
    // indexOf gives -1 for a role that is not listed, which shows the placeholder. With ids 1, 2,
    // 4 the choice "2" selects index 1 and "3" selects none.
    m_role->setCurrentIndex(chosen ? int(m_roleIds.indexOf(chosen->toInt())) : -1);
}

void AddNewStaffDialog::follow()
{
    if (m_pickFirstRole && !m_provider.userType().isEmpty()) {
        // Must be cleared before the call below: selectUserType emits changed() and enters
        // follow() again at once, which would recurse without end if the flag were still set.
        m_pickFirstRole = false;
        m_provider.selectUserType(QString::number(m_provider.userType().first().id));   // follows again
        // The nested call has already refreshed the combo box and the buttons.
        return;
    }
    fillRoles();
    m_save->setBusy(m_provider.isInsertingStaff());
    m_status->setBusy(m_provider.isUpdatingStaffStatus());
}

bool AddNewStaffDialog::validateFields()
{
    // The checks are combined with &= rather than &&, so none is skipped and every faulty field
    // shows its message in one go.
    bool passed = true;
    passed &= showVerdict(m_userName, rules::userNameError(m_userName->text()));
    passed &=
        showVerdict(m_firstName, rules::requiredError(m_firstName->text(), "manage_staff_please_enter_first_name"));
    passed &= showVerdict(m_lastName, rules::requiredError(m_lastName->text(), "manage_staff_please_enter_last_name"));
    passed &= !m_phone->validate().has_value();
    passed &= showVerdict(m_email, rules::emailError(m_email->text()));
    if (m_pin)
        passed &= showVerdict(m_pin, rules::pinError(m_pin->text()));
    return passed;
}

QCoro::Task<> AddNewStaffDialog::save()
{
    // A second click while a save runs would otherwise send the account twice.
    if (m_save->isBusy())
        co_return;
    if (!validateFields()) {
        CustomToast::showFailedCustomToast(l10n::tr("manage_staff_please_check_all_fields"));
        co_return;
    }
    const std::optional<QString> role = m_provider.selectedUserType();
    const QString pin = m_pin ? m_pin->text() : QString();
    // The role and the PIN are demanded only for a new account, as an edit has no PIN field.
    if (m_userName->text().isEmpty() || m_firstName->text().isEmpty() || m_lastName->text().isEmpty()
        || m_phone->text().isEmpty() || (!m_isUpdate && (!role || pin.isEmpty()))) {
        CustomToast::showFailedCustomToast(l10n::tr("manage_staff_please_fill_all_fields"));
        co_return;
    }
    if (!m_isUpdate && pin.size() != 4) {
        CustomToast::showFailedCustomToast(l10n::tr("manage_staff_pin_must_be_4_digits"));
        co_return;
    }
    // A copy, and empty when adding, so that the id and status used below do not depend on the
    // provider's account staying in place.
    const std::optional<StaffUserModel> edited = m_isUpdate ? m_provider.staffUserModel() : std::nullopt;
    // The edited account's own id is passed along so that keeping its name is not reported as a
    // clash. The comparison covers the accounts of the last download.
    if (rules::isUserNameTaken(m_provider.staffList(), m_userName->text(),
                               edited ? edited->id : std::optional<int>())) {
        CustomToast::showFailedCustomToast(l10n::tr("manage_staff_username_already_exists"));
        co_return;
    }

    StaffUserModel account;
    account.userName = m_userName->text();
    account.emailId = m_email->text();
    // An edit sends no PIN of its own: the store sends the account's.
    account.password = pin;
    account.firstName = m_firstName->text();
    account.lastName = m_lastName->text();
    // An admin's hidden role is still sent correctly, because the constructor selected the
    // account's own type.
    account.userType = role ? role->toInt() : 0;
    account.shopId = AppPref::getShopId().value_or(QStringLiteral("0"));
    account.status = 1;
    account.userMobileNo = m_phone->text();
    // A new account carries id 0 and status 1; an edit replaces both with the account's own, so
    // saving a disabled account does not enable it.
    account.id = 0;
    if (edited) {
        account.id = edited->id;
        account.status = edited->status;
    }

    // The dialog can be closed and destroyed while the request runs, so no member may be used
    // after the await until this is checked.
    QPointer<AddNewStaffDialog> self(this);
    ManageStaffProvider *provider = &m_provider;
    auto saving = provider->insertStaff(account);
    co_await std::move(saving);
    if (!self)
        co_return;
    // Started but not awaited, with the provider as context, so the download goes on after the
    // dialog has closed.
    QCoro::connect(provider->getAllPOSUser(), provider, [] {});
    self->accept();
}

QCoro::Task<> AddNewStaffDialog::cancelOrSwitchStatus()
{
    if (m_status->isBusy())
        co_return;
    // In an add form this button is plain Cancel and makes no server call.
    if (!m_isUpdate) {
        reject();
        co_return;
    }
    if (isEditingAdmin()) {
        CustomToast::showFailedCustomToast(l10n::tr("manage_staff_admin_cannot_be_disabled"));
        reject();
        co_return;
    }
    // Copied before the first await, so the id and the status to switch come from the same
    // account.
    const StaffUserModel account = *m_provider.staffUserModel();
    QPointer<AddNewStaffDialog> self(this);
    ManageStaffProvider *provider = &m_provider;
    auto switching =
        provider->updateStaffStatus(QString::number(account.id.value_or(0)), rules::switchedStatus(account.status));
    co_await std::move(switching);
    if (!self)
        co_return;
    auto reloading = provider->getAllPOSUser();
    // Awaited here, unlike in save(), so the dialog closes only after the list has been reloaded.
    // That second wait is why `self` is tested again.
    co_await std::move(reloading);
    if (self)
        self->accept();
}

}   // namespace managestaff
