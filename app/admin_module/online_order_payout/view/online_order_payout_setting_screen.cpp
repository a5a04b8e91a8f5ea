/*
 * Builds the payout onboarding form, prefills it from the restaurant's profile and posts it
 * through the provider. The provider holds the business type, the accepted terms and the loading
 * and submitting states; the widgets report a user's choice to it, and refresh() copies its state
 * back to them. The text fields keep their own text, which model() gathers for the request. The
 * first show starts open(), which loads the data and then fills the fields. submit() checks the
 * form, keeps a dialog up while the request runs, and returns the form to its prefilled state if
 * the request is accepted.
 */
#include "admin_module/online_order_payout/view/online_order_payout_setting_screen.h"

#include "admin_module/online_order_payout/controller/online_order_payout_provider.h"
#include "admin_module/online_order_payout/view/payout_field_rules.h"
#include "admin_module/online_order_payout/view/payout_textfield_widget.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "settings/view/scroll_page.h"
#include "settings/view/settings_app_bars.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>

namespace payout {

namespace {

using Field = OnlineOrderPayoutSettingScreen::Field;

// The entries are not translated because their text doubles as the stored value: it goes to the
// provider, refresh() finds it again by text, and rules::businessTypeOnWire() turns it into the
// request's form, so "Private Limited" is sent as "private_limited".
const char *const kBusinessTypes[] = {"Individual", "Partnership", "Private Limited"};

// A label that toggles the terms box when tapped.
class TermsText : public QLabel {
public:
    // The label keeps a bare pointer to the box, so the box has to live as long as the label; here
    // both are children of the same page body.
    TermsText(QCheckBox *box, QWidget *parent) : QLabel(parent), m_box(box) { setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // click() acts like a user's tap and emits clicked(), the signal the screen listens to.
        // setChecked() would tick the box without telling the provider, and the submit button
        // would stay disabled.
        if (event->button() == Qt::LeftButton && m_box->isEnabled())
            m_box->click();
        QLabel::mouseReleaseEvent(event);
    }

private:
    QCheckBox *m_box;
};

// Shown while the onboarding request runs; no buttons, and neither a tap
// beside it nor Escape closes it: the form does, once the request is over.
class SubmitProcessDialog : public QDialog {
public:
    using QDialog::QDialog;
    // QDialog sends both Escape and a close request through reject(), so an empty override stops
    // both. It also means close() cannot take the dialog down; submit() deletes it instead.
    void reject() override {}
};

// Builds the dialog without showing it. Its parent is the host's top-level window, not the host,
// so it can outlive the screen and submit() has to remove it in either case.
QDialog *submitProcessDialog(QWidget *host)
{
    auto *dialog = new SubmitProcessDialog(host->window());
    dialog->setObjectName(QStringLiteral("payoutSubmitProcessDialog"));
    dialog->setModal(true);
    AppStyle::paintWhite(dialog);
    dialog->setFixedWidth(420);
    dialog->setMaximumHeight(440);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(10);
    auto *loader = commonLoader(dialog);
    loader->setFixedHeight(100);
    column->addWidget(loader);
    const auto add = [&](const char *key, const TextStyle &style) {
        auto *label = new QLabel(l10n::tr(key), dialog);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        style.applyTo(label);
        column->addWidget(label);
    };
    add("setting_submitting_bank_details", AppTextStyles::header(17));
    add("setting_please_wait_while_we_securely_verify_and_submit_your_onboarding_details",
        AppTextStyles::body(13, theme::color(theme::kGrey500)));
    add("setting_bank_grade_secure_verification", AppTextStyles::semiBold(12, theme::color(theme::kBrandTeal)));
    // Changing a window flag hides a visible widget, so this has to come before the caller opens
    // the dialog.
    dialog->setWindowFlag(Qt::WindowCloseButtonHint, false);
    return dialog;
}

// Returns the framed card and hands its column back through `rows`, with the heading and divider
// already in it. The caller adds its form rows to that column, and they land below the divider.
QFrame *sectionCard(const QString &title, QStyle::StandardPixmap icon, QVBoxLayout **rows, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setFrameShape(QFrame::StyledPanel);
    AppStyle::setLook(card, "role", QStringLiteral("panel"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout;
    auto *picture = new QLabel(card);
    picture->setPixmap(dialogparts::tintedIcon(card->style(), icon, theme::color(theme::kBrandTeal), 20));
    heading->addWidget(picture);
    auto *text = new QLabel(title, card);
    AppTextStyles::semiBold(15).applyTo(text);
    heading->addWidget(text, 1);
    column->addLayout(heading);
    column->addWidget(dialogparts::divider(card));
    *rows = column;
    return card;
}

// Joins the parts that hold something, so a missing or blank one leaves no stray separator: "12",
// none, " " and "MG Road" joined with ", " give "12, MG Road". The parts kept are not trimmed.
QString joined(const QList<std::optional<QString>> &parts, const QString &separator)
{
    QStringList kept;
    for (const std::optional<QString> &part : parts)
        if (part && !part->trimmed().isEmpty())
            kept.append(*part);
    return kept.join(separator);
}

// Removes whitespace inside the text as well as at its ends, so "98765 43210" becomes
// "9876543210". A missing value gives an empty string.
QString withoutBlanks(const std::optional<QString> &text)
{
    QString kept = text.value_or(QString());
    kept.remove(QRegularExpression(QStringLiteral("\\s")));
    return kept;
}

}   // namespace

// Builds the whole form in one pass. The member pointers have no initial value, so nothing may
// call refresh() or relayout() before the widgets they touch exist; that is why both run at the
// very end.
OnlineOrderPayoutSettingScreen::OnlineOrderPayoutSettingScreen(OnlineOrderPayoutProvider &payouts,
                                                               std::function<QWidget *()> accountList, QWidget *parent)
    : QWidget(parent), m_payouts(payouts), m_accountList(std::move(accountList))
{
    setObjectName(QStringLiteral("OnlineOrderPayoutSettingScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bars = std::make_unique<settings::SettingsAppBars>(l10n::tr("setting_online_order_payout_setting"), column, this);

    const settings::ScrollPage page = settings::addScrollPage(column, this, 14);
    m_pages = page.pages;
    QWidget *body = page.body;
    QVBoxLayout *content = page.content;

    auto *header = new QFrame(body);
    header->setFrameShape(QFrame::StyledPanel);
    AppStyle::setLook(header, "role", QStringLiteral("panel"));
    auto *headerRow = new QHBoxLayout(header);
    auto *bank = new QLabel(header);
    bank->setPixmap(dialogparts::tintedIcon(style(), QStyle::SP_DriveHDIcon, theme::color(theme::kBrandTeal), 24));
    headerRow->addWidget(bank);
    auto *headline = new QLabel(l10n::tr("setting_enter_bank_details_and_get_payout"), header);
    headline->setWordWrap(true);
    AppTextStyles::semiBold(15).applyTo(headline);
    headerRow->addWidget(headline, 1);
    m_viewAccount = new QPushButton(l10n::tr("setting_view_account"), header);
    m_viewAccount->setObjectName(QStringLiteral("linkButton"));
    m_viewAccount->setCursor(Qt::PointingHandCursor);
    // The list screen is made anew on each click. The callback may be empty, in which case the
    // link does nothing.
    connect(m_viewAccount, &QPushButton::clicked, this, [this] {
        if (m_accountList)
            navigatorKey().push(m_accountList());
    });
    headerRow->addWidget(m_viewAccount);
    content->addWidget(header);

    using Options = PayoutTextfieldWidget::Options;
    // Creates a field and stores it under its enum value, so the array follows the enum whatever
    // the order of these calls. Every value below FieldCount needs a call here, because
    // validateAll() and clearForm() use each slot without a null check.
    const auto make = [this](Field which, const QString &label, const QString &hint, Options options) {
        m_fields[which] = new PayoutTextfieldWidget(label, hint, std::move(options), this);
        m_fields[which]->setObjectName(QStringLiteral("payoutField%1").arg(int(which)));
        return m_fields[which];
    };
    make(Field::BusinessName, l10n::tr("setting_customer_facing_business_name"), l10n::tr("setting_e_g_pizza_palace"),
         {});
    make(Field::LegalName, l10n::tr("setting_legal_entity_name"), l10n::tr("setting_as_registered_with_govt"), {});
    make(Field::Email, l10n::tr("setting_email_address"), l10n::tr("setting_enter_email_address"),
         {true, [](const QString &text) { return rules::email(text); }});
    make(Field::Phone, l10n::tr("setting_phone_number"), l10n::tr("setting_enter_phone_number"),
         {true, [](const QString &text) { return rules::phone(text); }, false, true, 10});
    make(Field::ContactName, l10n::tr("setting_contact_name"), l10n::tr("setting_owner_name"), {});
    make(Field::Pan, l10n::tr("setting_pan_number"), QStringLiteral("ABCDE1234F"),
         {true, [](const QString &text) { return rules::pan(text); }, true});
    make(Field::Gst,
         l10n::tr("setting_gst_number") + QStringLiteral(" (") + l10n::tr("setting_optional") + QStringLiteral(")"),
         QStringLiteral("27ABCDE1234F1Z5"), {false, [](const QString &text) { return rules::gst(text); }, true});
    make(Field::Street, l10n::tr("setting_street_address"), QStringLiteral("123 Main St"), {});
    make(Field::City, l10n::tr("setting_city"), l10n::tr("setting_city"), {});
    make(Field::State, l10n::tr("setting_state"), l10n::tr("setting_state"), {});
    make(Field::PostalCode, l10n::tr("setting_postal_code"), l10n::tr("setting_postal_code"), {});
    make(Field::Ifsc, l10n::tr("setting_branch_ifsc_code"), QStringLiteral("E.g. HDFC0000053"),
         {true, [](const QString &text) { return rules::ifsc(text); }, true});
    make(Field::Beneficiary, l10n::tr("setting_beneficiary_name"), l10n::tr("setting_account_holder_name"), {});
    make(Field::AccountNumber, l10n::tr("setting_account_number"), l10n::tr("setting_enter_account_number"),
         {true, [](const QString &text) { return rules::accountNumber(text); }, false, true, 18});
    // The rule reads the first account number when the check runs, not when the field is made, so
    // a later edit of the first number makes an earlier matching entry fail at the next check.
    make(Field::ReEnteredAccountNumber, l10n::tr("setting_re_enter_account_number"),
         l10n::tr("setting_re_enter_account_number"),
         {true,
          [this](const QString &text) { return rules::accountNumber(text, m_fields[Field::AccountNumber]->text()); },
          false, true, 18});
    m_fields[Field::Email]->field()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_fields[Field::Phone]->field()->setInputMethodHints(Qt::ImhDialableCharactersOnly);

    auto *typeBox = new QWidget(this);
    auto *typeColumn = new QVBoxLayout(typeBox);
    typeColumn->setContentsMargins(0, 0, 0, 0);
    typeColumn->setSpacing(4);
    auto *typeLabel = new QLabel(l10n::tr("setting_business_type") + QStringLiteral(" *"), typeBox);
    AppTextStyles::semiBold(13).applyTo(typeLabel);
    typeColumn->addWidget(typeLabel);
    m_businessType = new QComboBox(typeBox);
    m_businessType->setObjectName(QStringLiteral("businessType"));
    m_businessType->setMinimumHeight(38);
    for (const char *type : kBusinessTypes)
        m_businessType->addItem(QString::fromLatin1(type));
    typeColumn->addWidget(m_businessType);
    typeColumn->addStretch(1);
    // activated() comes only from a user's choice, not from setCurrentIndex(), so refresh() can
    // set the index without writing back to the provider.
    connect(m_businessType, &QComboBox::activated, this,
            [this](int index) { m_payouts.setSelectedBusinessType(m_businessType->itemText(index)); });

    // Puts two widgets side by side with equal stretch and remembers the pair, so relayout() can
    // stack it on a narrow screen. Adding the pair to the section's layout also moves both widgets
    // from the screen to the card.
    const auto row = [this](QVBoxLayout *section, QWidget *left, QWidget *right) {
        auto *pair = new QBoxLayout(QBoxLayout::LeftToRight);
        pair->setSpacing(14);
        pair->addWidget(left, 1);
        pair->addWidget(right, 1);
        section->addLayout(pair);
        m_rows.append(pair);
    };
    // Each sectionCard() call points `rows` at the new card's column, so the row() calls after it
    // fill that card. Moving a row() call above the next heading or below it changes its section.
    QVBoxLayout *rows = nullptr;
    content->addWidget(sectionCard(l10n::tr("setting_business_details"), QStyle::SP_DirHomeIcon, &rows, body));
    row(rows, m_fields[Field::BusinessName], m_fields[Field::LegalName]);
    row(rows, m_fields[Field::Email], m_fields[Field::Phone]);
    row(rows, m_fields[Field::ContactName], typeBox);
    content->addWidget(sectionCard(l10n::tr("setting_profile_&_address"), QStyle::SP_FileDialogInfoView, &rows, body));
    row(rows, m_fields[Field::Pan], m_fields[Field::Gst]);
    row(rows, m_fields[Field::Street], m_fields[Field::City]);
    row(rows, m_fields[Field::State], m_fields[Field::PostalCode]);
    content->addWidget(sectionCard(l10n::tr("setting_bank_account_details"), QStyle::SP_DriveHDIcon, &rows, body));
    row(rows, m_fields[Field::Ifsc], m_fields[Field::Beneficiary]);
    row(rows, m_fields[Field::AccountNumber], m_fields[Field::ReEnteredAccountNumber]);

    m_footer = new QBoxLayout(QBoxLayout::LeftToRight);
    m_footer->setSpacing(12);
    auto *terms = new QHBoxLayout;
    m_terms = new QCheckBox(body);
    m_terms->setObjectName(QStringLiteral("termsBox"));
    terms->addWidget(m_terms);
    m_termsText = new TermsText(m_terms, body);
    m_termsText->setWordWrap(true);
    // The label shows rich text, so the coloured phrase is escaped to keep a character such as "&"
    // in a translation from being read as markup.
    m_termsText->setText(l10n::tr("setting_i_agree_to_the") + QStringLiteral(" <span style=\"color:#0AA89E\">")
                         + l10n::tr("setting_terms_and_conditions").toHtmlEscaped() + QStringLiteral("</span>"));
    terms->addWidget(m_termsText, 1);
    m_footer->addLayout(terms, 1);
    m_submit = new BusyButton(l10n::tr("setting_submit_onboarding"), QStringLiteral("primary"), body);
    m_submit->setObjectName(QStringLiteral("submitOnboardingButton"));
    m_submit->setFixedHeight(48);
    m_footer->addWidget(m_submit);
    content->addLayout(m_footer);
    content->addStretch(1);
    // clicked() is not emitted by setChecked(), so refresh() can restore the tick without calling
    // the provider again.
    connect(m_terms, &QCheckBox::clicked, this, [this](bool ticked) { m_payouts.setIsTermsAccepted(ticked); });
    connect(m_submit, &QPushButton::clicked, this, [this] { QCoro::connect(submit(), this, [] {}); });

    connect(&m_payouts, &OnlineOrderPayoutProvider::changed, this, &OnlineOrderPayoutSettingScreen::refresh);
    refresh();
    relayout();
}

// Defined here because the header only declares SettingsAppBars, and the unique_ptr needs the
// complete type to delete it.
OnlineOrderPayoutSettingScreen::~OnlineOrderPayoutSettingScreen() = default;

bool OnlineOrderPayoutSettingScreen::isLoaderShown() const
{
    return m_pages->currentIndex() == 0;
}

// Brings the widgets in line with the provider; it runs on each changed() signal and writes
// nothing back. Page 0 is the loader and page 1 the form.
void OnlineOrderPayoutSettingScreen::refresh()
{
    m_pages->setCurrentIndex(m_payouts.isLoading() ? 0 : 1);
    const int type = m_businessType->findText(m_payouts.selectedBusinessType());
    // findText() gives -1 for a text that is not in the list, and the first entry is shown then.
    // That changes the display only: model() reads the type from the provider.
    m_businessType->setCurrentIndex(type < 0 ? 0 : type);
    m_terms->setChecked(m_payouts.isTermsAccepted());
    m_terms->setEnabled(!m_payouts.isSubmitting());
    m_termsText->setEnabled(!m_payouts.isSubmitting());
    m_submit->setBusy(m_payouts.isSubmitting());
    // Submitting needs accepted terms and no request under way. submit() tests the same two
    // conditions again before it posts.
    m_submit->setEnabled(m_payouts.isTermsAccepted() && !m_payouts.isSubmitting());
}

// Settles the layout on every show but starts the load on the first one only, so coming back to
// the screen does not overwrite what was typed.
void OnlineOrderPayoutSettingScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    if (m_opened)
        return;
    m_opened = true;
    // The zero timer lets the show event finish before the load starts. With the screen as its
    // context, the call is dropped if the screen is deleted first.
    QTimer::singleShot(0, this, [this] { QCoro::connect(open(), this, [] {}); });
}

void OnlineOrderPayoutSettingScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Switches between the wide and the narrow arrangement: each pair of fields and the footer run
// left to right when wide and top to bottom when narrow. Calling it repeatedly is harmless, as it
// sets every value outright.
void OnlineOrderPayoutSettingScreen::relayout()
{
    const bool narrow = Responsive::isMobile(this);
    m_bars->showFor(narrow);
    for (QBoxLayout *pair : std::as_const(m_rows))
        pair->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_footer->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // setFixedWidth() sets the minimum and the maximum width together, so both have to be lifted
    // again when the screen turns narrow; otherwise the button would stay 220 wide.
    if (narrow) {
        m_submit->setMinimumWidth(0);
        m_submit->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_submit->setFixedWidth(220);
    }
}

// Resets the terms, waits for the load, selects the default business type and then fills the
// fields. Filling has to wait, because the profile values are read from the provider.
QCoro::Task<> OnlineOrderPayoutSettingScreen::open()
{
    // The screen can be deleted while the load is awaited. The guarded pointer tells whether it
    // still exists, and the local provider pointer avoids reading a member of a deleted screen.
    // The provider itself has to outlive the load.
    QPointer<OnlineOrderPayoutSettingScreen> self(this);
    OnlineOrderPayoutProvider *payouts = &m_payouts;
    payouts->setIsTermsAccepted(false);
    auto loading = payouts->fetchAllPayoutData();
    co_await std::move(loading);
    // The text has to match an entry of kBusinessTypes, since refresh() looks it up by text. It is
    // set even if the screen is gone by now.
    payouts->setSelectedBusinessType(QStringLiteral("Individual"));
    if (self)
        self->fillFromProfile();
}

// Works out the starting values, keeps them in m_prefilled for clearForm(), and writes them to the
// nine fields the profile covers, replacing their text. Without a profile or address, empty models
// stand in and those fields become blank.
void OnlineOrderPayoutSettingScreen::fillFromProfile()
{
    const profile::ProfileInfomationModel info =
        m_payouts.restaurantInformation().value_or(profile::ProfileInfomationModel{});
    const profile::ProfileAddressModel address = m_payouts.restaurantAddress().value_or(profile::ProfileAddressModel{});
    // Clearing the whole array first leaves the PAN, GST and bank entries empty, as nothing below
    // sets them.
    m_prefilled.fill(QString());
    m_prefilled[Field::BusinessName] = info.shopName.value_or(QString());
    m_prefilled[Field::LegalName] = info.shopName.value_or(QString());
    // The owner's address is used only when the shop's is missing; one that is present but empty
    // is still taken. The phone number below follows the same order.
    m_prefilled[Field::Email] = info.emailId.value_or(info.ownerEamil.value_or(QString()));
    m_prefilled[Field::Phone] = info.mobileno ? withoutBlanks(info.mobileno) : withoutBlanks(info.ownerPhoneno);
    m_prefilled[Field::ContactName] = joined({info.firstName, info.lastName}, QStringLiteral(" "));
    m_prefilled[Field::Street] =
        joined({address.houseno, address.address, address.address1, address.area}, QStringLiteral(", "));
    m_prefilled[Field::City] = address.city.value_or(QString());
    m_prefilled[Field::State] = address.state.value_or(QString());
    m_prefilled[Field::PostalCode] = address.pincode.value_or(QString());
    for (Field which : {Field::BusinessName, Field::LegalName, Field::Email, Field::Phone, Field::ContactName,
                        Field::Street, Field::City, Field::State, Field::PostalCode})
        m_fields[which]->setText(m_prefilled[which]);
}

bool OnlineOrderPayoutSettingScreen::validateAll()
{
    bool passed = true;
    // validate() stands before `passed` on purpose: the other way round, && would skip the
    // remaining fields after the first failure and they would not be checked in the same pass.
    for (PayoutTextfieldWidget *field : m_fields)
        passed = field->validate() && passed;
    return passed;
}

// Collects the request from the fields, trimmed at both ends, and from the provider's business
// type and terms. It does not validate, so submit() calls validateAll() first.
PayoutOnboardingModel OnlineOrderPayoutSettingScreen::model() const
{
    const auto text = [this](Field which) { return m_fields[which]->text().trimmed(); };
    PayoutOnboardingModel model;
    bool number = false;
    const qint64 shop = AppPref::getShopId().value_or(QString()).toLongLong(&number);
    // A shop id that is missing or not a whole number is sent as 0.
    model.shopId = number ? shop : 0;
    model.legalName = text(Field::LegalName);
    model.email = text(Field::Email);
    model.phone = text(Field::Phone);
    model.businessType = rules::businessTypeOnWire(m_payouts.selectedBusinessType());
    model.contactName = text(Field::ContactName);
    model.customerFacingBusinessName = text(Field::BusinessName);
    model.category = QStringLiteral("food");
    model.subcategory = QStringLiteral("restaurant");
    model.street1 = text(Field::Street);
    model.city = text(Field::City);
    model.state = text(Field::State);
    model.postalCode = text(Field::PostalCode);
    model.country = QStringLiteral("IN");
    // PAN, GST and IFSC are sent in capitals whatever case the field holds, so "hdfc0000053" goes
    // out as "HDFC0000053". An empty GST stays an empty string.
    model.pan = text(Field::Pan).toUpper();
    model.gst = text(Field::Gst).toUpper();
    model.ifscCode = text(Field::Ifsc).toUpper();
    model.accountNumber = text(Field::AccountNumber);
    model.beneficiaryName = text(Field::Beneficiary);
    model.tncAccepted = m_payouts.isTermsAccepted();
    return model;
}

// Runs one submission from check to clean-up. When the request is not accepted, the fields keep
// their text so the user can correct it and try again.
QCoro::Task<> OnlineOrderPayoutSettingScreen::submit()
{
    // validateAll() comes last, so the fields are not checked while the terms are open or a
    // request is running.
    if (!m_payouts.isTermsAccepted() || m_payouts.isSubmitting() || !validateAll())
        co_return;
    QPointer<OnlineOrderPayoutSettingScreen> self(this);
    OnlineOrderPayoutProvider *payouts = &m_payouts;
    // The dialog belongs to the window and the coroutine to neither, so each may vanish during the
    // wait; both the dialog and the screen are held by guarded pointers and tested afterwards.
    QPointer<QDialog> dialog = submitProcessDialog(this);
    // open() returns at once, unlike exec(), so the request below can start while the dialog is
    // up.
    dialog->open();
    auto posting = payouts->postPayoutDetail(model());
    const bool accepted = co_await std::move(posting);
    // The dialog goes whether or not the request was accepted, and before the screen is tested, so
    // it does not stay behind when the screen has been deleted.
    if (dialog)
        dialog->deleteLater();
    if (self && accepted)
        self->clearForm();
}

// Puts the profile values back and empties the tax and bank fields, each with its validation
// reset. The terms are withdrawn as well, so another submission needs a fresh tick.
void OnlineOrderPayoutSettingScreen::clearForm()
{
    for (int which = 0; which < FieldCount; ++which) {
        m_fields[which]->resetValidation();
        m_fields[which]->setText(m_prefilled[which]);
    }
    for (Field which :
         {Field::Pan, Field::Gst, Field::Ifsc, Field::Beneficiary, Field::AccountNumber, Field::ReEnteredAccountNumber})
        m_fields[which]->setText(QString());
    m_payouts.setIsTermsAccepted(false);
}

}   // namespace payout
