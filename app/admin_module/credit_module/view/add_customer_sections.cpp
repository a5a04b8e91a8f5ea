// The sections of the credit customer form, each following only its own
// part of the form state.
#include "admin_module/credit_module/controller/add_customer_form_provider.h"
#include "admin_module/credit_module/view/add_customer_screen.h"
#include "admin_module/credit_module/view/credit_widgets.h"
#include "core/prefs/app_pref.h"
#include "localization/app_keys.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/wrap_layout.h"
#include "shared/country/country_data.h"
#include "shared/phone_field/country_dropdown_field.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTransform>

namespace credit {

namespace {

// Shared minimum height of the form's boxes. The credit limit entry takes 2 less because it sits
// inside a frame of its own.
constexpr int kBoxHeight = 42;

// Only the minimum height is set, so a layout may still make the box taller. The parent owns the
// box, and the object name has to stay unique per box wherever code looks it up by name.
QLineEdit *formBox(const QString &objectName, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setMinimumHeight(kBoxHeight);
    return box;
}

// A white card with a bold title over its content.
QFrame *titledCard(const QString &title, QVBoxLayout **column, QWidget *parent)
{
    // The caller gets the card back and, through `column`, the layout to add its content to. The
    // card owns that layout, so the pointer is good for as long as the card lives.
    auto *card = new QFrame(parent);
    card->setProperty("role", "panel");
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->setSpacing(12);
    // An empty title adds no label at all, which lets headerCard and addressSection put their own
    // heading first without an empty row above it.
    if (!title.isEmpty())
        inner->addWidget(styledLabel(title, 16, true, card));
    *column = inner;
    return card;
}

// One downward asset serves both directions: for up, the drawn pixmap is turned by 180 degrees,
// which keeps its width and height. The caller passes the device pixel ratio so that the icon is
// rendered for the screen it appears on.
QPixmap chevron(bool up, QSize size, qreal ratio)
{
    const QPixmap down =
        svgPixmap(QStringLiteral("assets/chrome/chevron_down.svg"), size, theme::color(theme::kTextPrimary), ratio);
    return up ? down.transformed(QTransform().rotate(180)) : down;
}

}   // namespace

QWidget *AddCustomerScreen::headerCard(QWidget *parent)
{
    // The title is left out of titledCard because the heading here is larger (18 instead of 16)
    // and sits closer to its subtitle. The subtitle label is created empty and kept as a member,
    // so its text can be set after the section is built.
    QVBoxLayout *column = nullptr;
    QFrame *card = titledCard(QString(), &column, parent);
    card->setObjectName(QStringLiteral("addCustomerHeader"));
    // Replaces the spacing of 12 that titledCard has just set, so this must come after that call.
    column->setSpacing(4);
    column->addWidget(styledLabel(l10n::tr("credit_customer_new_customer"), 18, true, card));
    m_headerSubtitle = styledLabel(QString(), 13, false, card);
    m_headerSubtitle->setProperty("role", "hint");
    column->addWidget(m_headerSubtitle);
    return card;
}

// A choice made here goes only to the form state. The tax section reads the same country code, so
// a change of country also changes the tax name and the tax ID label that showTaxInvoicing puts
// up.
QWidget *AddCustomerScreen::countrySection(QWidget *parent)
{
    m_country = new CountryDropdownField(m_form.newCustomerCountryCode(), parent);
    m_country->setObjectName(QStringLiteral("customerCountry"));
    m_country->setMinimumHeight(kBoxHeight);
    connect(m_country, &CountryDropdownField::countryChosen, this,
            [this](const CountryModel &country) { m_form.setNewCustomerCountryCode(country.isoCode()); });
    return labelledBox(l10n::tr("credit_customer_country_required"), m_country, parent);
}

// Copies the three country codes from the form state into their fields, the opposite direction to
// the handlers that store a user's choice. The fields are used without a null check, so
// countrySection and customerDetailsSection must both have run first.
void AddCustomerScreen::showCountries()
{
    m_country->setInitialCountryCode(m_form.newCustomerCountryCode());
    m_phone->setInitialCountryCode(m_form.phoneCountryCode());
    m_whatsapp->setInitialCountryCode(m_form.whatsappCountryCode());
}

// Builds the two cards without any selected look: their icons have no picture yet and no card is
// highlighted. showCustomerType adds all that from the form state, so it has to run once after
// this and again whenever the type changes.
QWidget *AddCustomerScreen::customerTypeSelector(QWidget *parent)
{
    auto *section = new QWidget(parent);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(styledLabel(l10n::tr("credit_customer_who_are_you_setting_up_credit_for"), 14, true, section));
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    // Builds one card and, as a side effect, appends its subtitle to m_typeSubtitles. The order of
    // the two calls below is therefore the order of that list: individual at 0, company at 1.
    const auto card = [this, section](CustomerType type, const char *titleKey, const char *subtitleKey,
                                      const char *objectName) {
        auto *option = new TapCard(section);
        option->setObjectName(QLatin1String(objectName));
        option->setTinted(true);
        auto *line = new QHBoxLayout(option);
        line->setContentsMargins(12, 12, 12, 12);
        line->setSpacing(10);
        auto *icon = new QLabel(option);
        // showCustomerType finds the icon and the radio indicator by these object names, so a name
        // changed here must be changed there too.
        icon->setObjectName(QStringLiteral("typeIcon"));
        line->addWidget(icon, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(styledLabel(l10n::tr(titleKey), 14, true, option));
        QLabel *subtitle = styledLabel(l10n::tr(subtitleKey), 12, false, option);
        subtitle->setProperty("role", "hint");
        m_typeSubtitles.append(subtitle);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        auto *indicator = new RadioIndicator(option);
        indicator->setObjectName(QStringLiteral("radioIndicator"));
        line->addWidget(indicator, 0, Qt::AlignVCenter);
        // The tap writes to the form state only and does not touch the card, so the form stays the
        // one source of which type is chosen.
        option->setOnTap([this, type] { m_form.setCustomerType(type); });
        return option;
    };
    m_individual = card(CustomerType::individual, "credit_customer_individual", "credit_customer_sole_proprietor",
                        "individualCard");
    m_company = card(CustomerType::company, "credit_customer_company", "credit_customer_registered_business_entity",
                     "companyCard");
    row->addWidget(m_individual, 1);
    row->addWidget(m_company, 1);
    column->addLayout(row);
    return section;
}

// Redraws both cards from the form state, the one losing the choice as well as the one gaining it.
// Both cards must already exist.
void AddCustomerScreen::showCustomerType()
{
    for (TapCard *option : {m_individual, m_company}) {
        // Selected when "this is the company card" and "the form says company" agree. With company
        // chosen, the company card gives true == true and the individual card false == true, so
        // only company is selected. With individual chosen it is true == false for company and
        // false == false for individual.
        const bool selected = (option == m_company) == (m_form.customerType() == CustomerType::company);
        option->setHighlighted(selected);
        option->findChild<RadioIndicator *>(QStringLiteral("radioIndicator"))->setSelected(selected);
        const QString asset = option == m_company ? QStringLiteral("assets/credit_module/company.svg")
                                                  : QStringLiteral("assets/credit_module/person.svg");
        // The colour is part of the rendered pixmap, so a change of selection needs a new picture:
        // teal when selected, grey otherwise.
        option->findChild<QLabel *>(QStringLiteral("typeIcon"))
            ->setPixmap(svgPixmap(asset, QSize(26, 26), theme::color(selected ? theme::kBrandTeal : theme::kGrey500),
                                  devicePixelRatioF()));
    }
}

TapCard *AddCustomerScreen::typeCard(CustomerType type) const
{
    return type == CustomerType::company ? m_company : m_individual;
}

// Creates the name, email and phone cells but places none of them: both grids are empty when this
// returns. Cells and grids are members so that they can be laid out for the page width later
// without making the boxes again, which would lose what was typed.
QWidget *AddCustomerScreen::customerDetailsSection(QWidget *parent)
{
    QVBoxLayout *column = nullptr;
    QFrame *card = titledCard(l10n::tr("credit_customer_customer_details"), &column, parent);
    card->setObjectName(QStringLiteral("customerDetailsSection"));

    m_firstName = formBox(QStringLiteral("customerFirstName"), card);
    m_lastName = formBox(QStringLiteral("customerLastName"), card);
    m_email = formBox(QStringLiteral("customerEmail"), card);
    m_email->setPlaceholderText(l10n::tr("credit_customer_enter_email_address"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_firstNameCell = labelledBox(l10n::tr("credit_customer_first_name_required"), m_firstName, card);
    m_lastNameCell = labelledBox(l10n::tr("credit_customer_last_name_required"), m_lastName, card);
    m_emailCell = labelledBox(l10n::tr("credit_customer_email_required"), m_email, card);
    m_namesGrid = new QGridLayout;
    m_namesGrid->setHorizontalSpacing(12);
    m_namesGrid->setVerticalSpacing(12);
    column->addLayout(m_namesGrid);

    // The phone and WhatsApp fields each have their own country code in the form state, apart from
    // the customer's country. Choosing a country in one of them writes only that field's code.
    CountryPhoneField::Settings phone;
    phone.initialCountryCode = m_form.phoneCountryCode();
    phone.hintText = l10n::tr("credit_customer_enter_phone_number");
    // Set for the phone only; the WhatsApp settings below leave isRequired at its default.
    phone.isRequired = true;
    m_phone = new CountryPhoneField(phone, card);
    m_phone->setObjectName(QStringLiteral("customerPhone"));
    connect(m_phone, &CountryPhoneField::countryChanged, this,
            [this](const CountryModel &country) { m_form.setPhoneCountryCode(country.isoCode()); });
    CountryPhoneField::Settings whatsapp;
    whatsapp.initialCountryCode = m_form.whatsappCountryCode();
    whatsapp.hintText = l10n::tr("credit_customer_enter_whatsapp_number");
    m_whatsapp = new CountryPhoneField(whatsapp, card);
    m_whatsapp->setObjectName(QStringLiteral("customerWhatsapp"));
    connect(m_whatsapp, &CountryPhoneField::countryChanged, this,
            [this](const CountryModel &country) { m_form.setWhatsappCountryCode(country.isoCode()); });
    m_phoneCell = labelledBox(l10n::tr("credit_customer_phone_required"), m_phone, card);
    // The label starts empty and its pointer is handed back through the last argument, so the
    // wording can be set once the section exists.
    m_whatsappCell = labelledBox(QString(), m_whatsapp, card, &m_whatsappLabel);
    m_phonesGrid = new QGridLayout;
    m_phonesGrid->setHorizontalSpacing(12);
    m_phonesGrid->setVerticalSpacing(12);
    column->addLayout(m_phonesGrid);
    return card;
}

// Two columns side by side: the limit with its arrows and error line, and the payment term chips.
// The limit box is driven by onCreditLimitEdited and stepCreditLimit, while the term goes through
// the form state and comes back by showPaymentTerm.
QWidget *AddCustomerScreen::setCreditSection(QWidget *parent)
{
    QVBoxLayout *column = nullptr;
    QFrame *card = titledCard(l10n::tr("credit_customer_set_credit"), &column, parent);
    card->setObjectName(QStringLiteral("setCreditSection"));
    // The row starts left to right. It is kept as a member so its direction can be turned,
    // stacking the two columns on a narrow page without rebuilding them.
    m_creditRow = new QBoxLayout(QBoxLayout::LeftToRight);
    column->addLayout(m_creditRow);

    // The limit: the shop's currency, the digits, and the two arrows.
    auto *limitColumn = new QVBoxLayout;
    limitColumn->setSpacing(6);
    limitColumn->addWidget(styledLabel(l10n::tr("credit_customer_credit_limit_required"), 14, true, card));
    auto *box = new QFrame(card);
    // The bordered look of an entry with a prefix, red while refused.
    box->setObjectName(QStringLiteral("phoneFieldFrame"));
    m_creditLimitBox = box;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(10, 0, 4, 0);
    line->setSpacing(6);
    // With no shop currency stored the label is simply empty. Wrapping is turned off so that the
    // prefix stays on one line beside the digits.
    auto *currency = styledLabel(AppPref::getShopCurrency().value_or(QString()), 14, true, box);
    currency->setWordWrap(false);
    line->addWidget(currency);
    m_creditLimit = new QLineEdit(box);
    m_creditLimit->setObjectName(QStringLiteral("creditLimitField"));
    m_creditLimit->setProperty("variant", "bare");
    m_creditLimit->setFrame(false);
    m_creditLimit->setMinimumHeight(kBoxHeight - 2);
    m_creditLimit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    setCreditLimitText(QStringLiteral("0"));
    // textEdited fires for the user's typing but not for setText, so text written by code, such as
    // the "0" above, does not come back through onCreditLimitEdited.
    connect(m_creditLimit, &QLineEdit::textEdited, this, &AddCustomerScreen::onCreditLimitEdited);
    line->addWidget(m_creditLimit, 1);
    auto *arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 2, 0, 2);
    arrows->setSpacing(0);
    // Both arrows come from this one function; `up` picks the name, the picture and the sign of
    // the step. A click on up passes 100 to stepCreditLimit, a click on down passes -100.
    const auto arrow = [this, box](bool up) {
        auto *button = new QToolButton(box);
        button->setObjectName(up ? QStringLiteral("creditUp") : QStringLiteral("creditDown"));
        button->setProperty("variant", "bare");
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(QIcon(chevron(up, QSize(14, 14), devicePixelRatioF())));
        button->setIconSize(QSize(14, 14));
        // Two buttons of 18 plus the column's margins of 2 above and 2 below make 40, the same as
        // the entry's minimum height of kBoxHeight - 2, so the arrows do not make the box taller.
        button->setFixedSize(24, 18);
        connect(button, &QToolButton::clicked, this, [this, up] { stepCreditLimit(up ? 100 : -100); });
        return button;
    };
    m_creditUp = arrow(true);
    m_creditDown = arrow(false);
    arrows->addWidget(m_creditUp);
    arrows->addWidget(m_creditDown);
    line->addLayout(arrows);
    limitColumn->addWidget(box);
    // Hidden until there is a message, and a hidden widget takes no room in the layout, so the
    // column shows no gap below the box.
    m_creditLimitError = new QLabel(card);
    m_creditLimitError->setProperty("role", "error");
    m_creditLimitError->hide();
    limitColumn->addWidget(m_creditLimitError);
    // Takes up the spare height when the term column is the taller one, so the limit box stays at
    // the top instead of being spread out.
    limitColumn->addStretch(1);
    m_creditRow->addLayout(limitColumn);

    // The payment term: the fixed chips, then custom or its day count.
    auto *termColumn = new QVBoxLayout;
    termColumn->setSpacing(6);
    termColumn->addWidget(styledLabel(l10n::tr("credit_customer_payment_terms_days"), 14, true, card));
    auto *chips = new QWidget(card);
    auto *wrap = new WrapLayout(8, 8, chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    // The order matters: termChip and showPaymentTerm use the enum value as the index into
    // m_termChips. Each row must stand at the position equal to its PaymentTerm value, so a new
    // term has to be added in the same place in both lists.
    const struct {
        PaymentTerm term;
        const char *key;
    } terms[] = {{PaymentTerm::days7, "credit_customer_7_days"},
                 {PaymentTerm::days15, "credit_customer_15_days"},
                 {PaymentTerm::days30, "credit_customer_30_days"},
                 {PaymentTerm::custom, "credit_customer_custom"}};
    for (const auto &each : terms) {
        auto *chip = new QPushButton(l10n::tr(each.key), chips);
        chip->setObjectName(QStringLiteral("termChip"));
        chip->setProperty("variant", "chargeChip");
        chip->setCursor(Qt::PointingHandCursor);
        chip->setAutoDefault(false);
        // The term is copied into the handler. `each` is a reference that ends with its turn of
        // the loop, long before any click, so it must not be captured by reference.
        connect(chip, &QPushButton::clicked, this, [this, term = each.term] { m_form.setPaymentTerm(term); });
        wrap->addWidget(chip);
        m_termChips.append(chip);
    }
    // Added to the same wrapping row right after the custom chip, so when showPaymentTerm hides
    // that chip the day count appears in its place.
    m_customDaysInput = new QWidget(chips);
    auto *daysRow = new QHBoxLayout(m_customDaysInput);
    daysRow->setContentsMargins(0, 0, 0, 0);
    daysRow->setSpacing(6);
    m_customDays = new PhoneInputField(m_customDaysInput);
    m_customDays->setObjectName(QStringLiteral("customDaysField"));
    m_customDays->setInputMethodHints(Qt::ImhDigitsOnly);
    // Only a grey example; an untouched box still has empty text, not 45 days.
    m_customDays->setPlaceholderText(QStringLiteral("45"));
    m_customDays->setFixedWidth(64);
    daysRow->addWidget(m_customDays);
    daysRow->addWidget(new PillLabel(l10n::tr("credit_customer_days"), m_customDaysInput));
    wrap->addWidget(m_customDaysInput);
    termColumn->addWidget(chips);
    termColumn->addStretch(1);
    m_creditRow->addLayout(termColumn, 1);
    return card;
}

// Relies on the chips being stored in enum order. QList::value gives a null pointer for an index
// outside the list, so a call made before setCreditSection has run returns null.
QPushButton *AddCustomerScreen::termChip(PaymentTerm term) const
{
    return m_termChips.value(int(term));
}

// Marks the chosen chip and swaps the custom chip for the day box. With days30 chosen, that chip
// is selected, the custom chip is visible and the day box hidden. With custom chosen, no fixed
// chip is selected, the custom chip disappears and the day box shows.
void AddCustomerScreen::showPaymentTerm()
{
    const PaymentTerm chosen = m_form.paymentTerm();
    for (int i = 0; i < m_termChips.size(); ++i)
        AppStyle::setLook(m_termChips.at(i), "selected", PaymentTerm(i) == chosen);
    m_termChips.value(int(PaymentTerm::custom))->setVisible(chosen != PaymentTerm::custom);
    m_customDaysInput->setVisible(chosen == PaymentTerm::custom);
}

// A tappable header over a body that folds away. Tapping only flips the expanded flag in the form
// state; showAddressCard then shows or hides the body, and rebuildAddressFields fills it. Nothing
// is placed in the address grid here.
QWidget *AddCustomerScreen::addressSection(QWidget *parent)
{
    QVBoxLayout *column = nullptr;
    QFrame *card = titledCard(QString(), &column, parent);
    card->setObjectName(QStringLiteral("addressSection"));
    m_addressHeader = new TapCard(card);
    m_addressHeader->setObjectName(QStringLiteral("addressHeader"));
    // The card has the border; its header is only tappable.
    m_addressHeader->setProperty("role", QVariant());
    auto *line = new QHBoxLayout(m_addressHeader);
    line->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(styledLabel(l10n::tr("credit_customer_address_optional"), 16, true, m_addressHeader));
    QLabel *subtitle =
        styledLabel(l10n::tr("credit_customer_needed_only_for_tax_invoices"), 12, false, m_addressHeader);
    subtitle->setProperty("role", "hint");
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    m_addressArrow = new QToolButton(m_addressHeader);
    m_addressArrow->setObjectName(QStringLiteral("addressArrow"));
    m_addressArrow->setProperty("variant", "bare");
    m_addressArrow->setFixedSize(32, 32);
    m_addressArrow->setIconSize(QSize(20, 20));
    line->addWidget(m_addressArrow, 0, Qt::AlignVCenter);
    m_addressHeader->setOnTap([this] { m_form.toggleAddressExpanded(); });
    // The arrow needs its own connection because a button takes the mouse press itself and does
    // not pass it to the header behind it. One tap therefore toggles once, wherever on the header
    // it lands.
    connect(m_addressArrow, &QToolButton::clicked, this, [this] { m_form.toggleAddressExpanded(); });
    column->addWidget(m_addressHeader);

    // Divider, empty message and fields share this one parent, so hiding it folds the whole
    // section at once.
    m_addressBody = new QWidget(card);
    auto *body = new QVBoxLayout(m_addressBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(12);
    auto *divider = new QFrame(m_addressBody);
    divider->setProperty("role", "divider");
    body->addWidget(divider);
    m_noAddressFields = styledLabel(l10n::tr("credit_customer_no_address_fields_configured"), 13, false, m_addressBody);
    m_noAddressFields->setObjectName(QStringLiteral("noAddressFields"));
    m_noAddressFields->setProperty("role", "hint");
    m_noAddressFields->setAlignment(Qt::AlignCenter);
    body->addWidget(m_noAddressFields);
    // The fields have a host widget of their own so that they can be hidden as a group when the
    // empty message takes their place.
    m_addressFieldsHost = new QWidget(m_addressBody);
    m_addressGrid = new QGridLayout(m_addressFieldsHost);
    m_addressGrid->setContentsMargins(0, 0, 0, 0);
    m_addressGrid->setHorizontalSpacing(12);
    m_addressGrid->setVerticalSpacing(12);
    body->addWidget(m_addressFieldsHost);
    column->addWidget(m_addressBody);
    return card;
}

// Folding only hides the body. The boxes and their texts stay, so opening the card again shows
// what was typed. The chevron points up while the card is open.
void AddCustomerScreen::showAddressCard()
{
    const bool open = m_form.isAddressExpanded();
    m_addressBody->setVisible(open);
    m_addressArrow->setIcon(QIcon(chevron(open, QSize(20, 20), devicePixelRatioF())));
}

// Makes one box per address field held by the form, but only when the fields differ from those on
// show. The comparison covers id, label and order, so a renamed or moved field also rebuilds,
// while a call with the same list returns early and leaves focus and cursor alone.
void AddCustomerScreen::rebuildAddressFields()
{
    QList<std::pair<int, QString>> fields;
    for (const shop::OfflineAddressCustomizationModel &field : m_form.addressFields())
        fields.append({field.id, field.customLabel});
    // Typing never rebuilds the list; only another set of fields does.
    if (m_addressFieldsShown && fields == m_shownAddressFields)
        return;
    // The flag is needed because m_shownAddressFields starts empty: without it, a first call with
    // no fields would look unchanged and return before the empty message and the host got their
    // visibility.
    m_addressFieldsShown = true;
    m_shownAddressFields = fields;
    // The old cells leave the grid now but are deleted later by the event loop, so a handler still
    // running in one of them can finish. The list is cleared straight after, so no later call
    // reaches an old box.
    for (const AddressBox &shown : std::as_const(m_addressBoxes)) {
        m_addressGrid->removeWidget(shown.cell);
        shown.cell->deleteLater();
    }
    m_addressBoxes.clear();
    for (const auto &[id, label] : fields) {
        QLineEdit *box = formBox(QStringLiteral("addressField%1").arg(id), m_addressFieldsHost);
        box->setPlaceholderText(
            l10n::fillTokens(l10n::tr("credit_customer_enter_field"), {{"{field}", label.toLower()}}));
        // Commas are dropped as they are typed or pasted, and the cleaned text is what the form
        // keeps. setText does not emit textEdited, so this handler does not call itself. `id = id`
        // copies the id, which has to outlive this loop.
        connect(box, &QLineEdit::textEdited, this, [this, box, id = id](const QString &typed) {
            QString text = typed;
            if (text.contains(QLatin1Char(','))) {
                // The cursor is read before setText, which moves it to the end. It is then put
                // back, less the commas removed to its left: "12, Main" with the cursor at 3
                // becomes "12 Main" with the cursor at 3 - 1 = 2. Commas to the right of the
                // cursor do not shift it.
                const int cursor = box->cursorPosition();
                const int before = int(text.left(cursor).count(QLatin1Char(',')));
                text.remove(QLatin1Char(','));
                box->setText(text);
                box->setCursorPosition(cursor - before);
            }
            m_form.setAddressText(id, text);
        });
        m_addressBoxes.append(AddressBox{id, box, labelledBox(label, box, m_addressFieldsHost)});
    }
    // A second pass, because each box needs the pointer of the one after it and that box does not
    // exist yet during the first loop. Return moves to the next field; on the last one, where
    // `next` is null, it just drops the focus.
    for (int i = 0; i < m_addressBoxes.size(); ++i) {
        QLineEdit *box = m_addressBoxes.at(i).box;
        QLineEdit *next = i + 1 < m_addressBoxes.size() ? m_addressBoxes.at(i + 1).box : nullptr;
        connect(box, &QLineEdit::returnPressed, this, [box, next] {
            if (next)
                next->setFocus();
            else
                box->clearFocus();
        });
    }
    // Exactly one of the two is shown: the message when there are no fields, otherwise the host
    // with the boxes.
    m_noAddressFields->setVisible(fields.isEmpty());
    m_addressFieldsHost->setVisible(!fields.isEmpty());
    // Both calls work on m_addressBoxes, so they come after it is filled. The second puts the
    // texts kept by the form into the new boxes, which is how typed values survive a rebuild.
    arrangeAddressFields();
    showAddressTexts();
}

// Places the cells again for the current width, without making new boxes. On a wide page three
// fields land at (0,0), (0,1) and (1,0); on mobile, with one per row, at rows 0, 1 and 2 of column
// 0. It must run again whenever m_mobile changes.
void AddCustomerScreen::arrangeAddressFields()
{
    for (const AddressBox &shown : std::as_const(m_addressBoxes))
        m_addressGrid->removeWidget(shown.cell);
    const int perRow = m_mobile ? 1 : 2;
    for (int i = 0; i < m_addressBoxes.size(); ++i)
        m_addressGrid->addWidget(m_addressBoxes.at(i).cell, i / perRow, i % perRow);
    m_addressGrid->setColumnStretch(0, 1);
    // The grid stays the same object when the width changes, so the second column's stretch has to
    // go back to 0 on mobile; otherwise the empty column would still claim a share of the width.
    m_addressGrid->setColumnStretch(1, m_mobile ? 0 : 1);
}

// Copies the form's texts into the boxes. Boxes that already agree are skipped, because setText
// would move the cursor to the end in the box being typed in.
void AddCustomerScreen::showAddressTexts()
{
    for (const AddressBox &shown : std::as_const(m_addressBoxes)) {
        const QString text = m_form.addressText(shown.fieldId);
        if (shown.box->text() != text)
            shown.box->setText(text);
    }
}

QLineEdit *AddCustomerScreen::addressField(int fieldId) const
{
    for (const AddressBox &shown : m_addressBoxes) {
        if (shown.fieldId == fieldId)
            return shown.box;
    }
    return nullptr;
}

// The explanation and the tax ID label start empty because their words depend on the chosen
// country; showTaxInvoicing fills them in. The whole bordered card acts as the tick's tap area,
// and a tap only flips the flag in the form state.
QWidget *AddCustomerScreen::taxInvoicingSection(QWidget *parent)
{
    QVBoxLayout *column = nullptr;
    QFrame *card = titledCard(l10n::tr("credit_customer_tax_invoicing_optional"), &column, parent);
    card->setObjectName(QStringLiteral("taxInvoicingSection"));
    m_taxBox = new TapCard(card);
    m_taxBox->setObjectName(QStringLiteral("taxInvoiceBox"));
    auto *line = new QHBoxLayout(m_taxBox);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(12);
    m_taxTick = new TickBox(m_taxBox);
    line->addWidget(m_taxTick, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(styledLabel(l10n::tr("credit_customer_claim_credit_on_tax"), 14, true, m_taxBox));
    m_taxExplanation = styledLabel(QString(), 12, false, m_taxBox);
    m_taxExplanation->setProperty("role", "hint");
    texts->addWidget(m_taxExplanation);
    line->addLayout(texts, 1);
    m_taxBox->setOnTap([this] { m_form.toggleClaimingTax(); });
    column->addWidget(m_taxBox);

    m_taxId = formBox(QStringLiteral("taxIdField"), card);
    m_taxIdCell = labelledBox(QString(), m_taxId, card, &m_taxIdLabel);
    column->addWidget(m_taxIdCell, 0, Qt::AlignLeft);
    return card;
}

// Depends on three things: the customer's country, whether tax is claimed, and m_mobile. A change
// in any of them needs another call. The short mobile text takes only the tax name, the wide one
// also the name of the ID field.
void AddCustomerScreen::showTaxInvoicing()
{
    const QString iso = m_form.newCustomerCountryCode();
    const QString taxName = CountryData::taxNameForIso(iso);
    const QString label = CountryData::taxIdLabelForIso(iso);
    m_taxTick->setTicked(m_form.isClaimingTax());
    // Shown as they stand: the country's names are not translated.
    m_taxExplanation->setText(
        m_mobile ? l10n::fillTokens(l10n::tr("credit_customer_tick_to_report_tax_short"), {{"{tax}", taxName}})
                 : l10n::fillTokens(l10n::tr("credit_customer_tick_to_report_tax"),
                                    {{"{tax}", taxName}, {"{field}", label}}));
    m_taxIdLabel->setText(label + QStringLiteral(" *"));
    m_taxId->setPlaceholderText(l10n::fillTokens(l10n::tr("credit_customer_enter_field"), {{"{field}", label}}));
    // The ID box is only hidden when the claim is unticked, so its text is still there if the box
    // is ticked again.
    m_taxIdCell->setVisible(m_form.isClaimingTax());
    // setFixedWidth(340) sets both the minimum and the maximum width, so going back to mobile has
    // to lift both, or the cell would stay 340 wide.
    if (m_mobile) {
        m_taxIdCell->setMinimumWidth(0);
        m_taxIdCell->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_taxIdCell->setFixedWidth(340);
    }
    // The alignment must change along with the width: left alignment keeps the 340 cell at the
    // card's left edge, while an empty alignment lets the mobile cell fill the row. The cell's
    // parent is the card, so this layout is the column it was added to.
    if (QLayout *column = m_taxIdCell->parentWidget()->layout())
        column->setAlignment(m_taxIdCell, m_mobile ? Qt::Alignment() : Qt::AlignLeft);
}

// Makes the two buttons but does not put them in the m_buttons grid, so their places can depend on
// the page width.
QWidget *AddCustomerScreen::buttonBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("addCustomerButtons"));
    m_buttons = new QGridLayout(bar);
    m_buttons->setContentsMargins(16, 10, 16, 12);
    m_buttons->setHorizontalSpacing(12);
    m_buttons->setVerticalSpacing(10);
    m_cancel = new QPushButton(l10n::tr("cancel"), bar);
    m_cancel->setObjectName(QStringLiteral("addCustomerCancel"));
    m_cancel->setProperty("variant", "outlinedDanger");
    m_cancel->setAutoDefault(false);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_save = new BusyButton(l10n::tr("credit_customer_save_customer"), QStringLiteral("primary"), bar);
    m_save->setObjectName(QStringLiteral("addCustomerSave"));
    // The cast gives both list entries the same type, which the loop's braced list needs in order
    // to compile.
    for (QPushButton *button : {m_cancel, static_cast<QPushButton *>(m_save)}) {
        button->setFixedHeight(44);
        AppTextStyles::semiBold(14).applyTo(button);
    }
    connect(m_cancel, &QPushButton::clicked, this, &AddCustomerScreen::cancel);
    // save() is a coroutine, so the click starts it and returns at once. Nothing is left to do
    // here when it ends, hence the empty callback; `this` as context ties that callback to the
    // life of the screen.
    connect(m_save, &QPushButton::clicked, this, [this] { QCoro::connect(save(), this, [] {}); });
    return bar;
}

}   // namespace credit
