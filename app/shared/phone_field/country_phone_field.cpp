/*
 * Combines a country prefix, a digit-filtering input and an error label into one form field. The
 * country lives in the provider, which prefix and picker dialog both read, while the number lives
 * in the input. Typed edits pass the filter and leave as changed(); picks go to the provider,
 * whose signal redraws the prefix, and then out as countryChanged(). Validation hands the input's
 * text to the provider, which checks it against the current country.
 */
#include "shared/phone_field/country_phone_field.h"

#include "shared/country/country_data.h"
#include "shared/phone_field/country_flag.h"
#include "shared/phone_field/country_picker_dialog.h"
#include "shared/phone_field/phone_field_provider.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Compares with '0' to '9' because QChar::isDigit() would also let digits of other scripts
// through, which the validator refuses.
QString digitsOnly(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

void setInvalid(QWidget *frame, bool invalid)
{
    AppStyle::setLook(frame, "invalid", invalid);
}

}   // namespace

PhoneInputField::PhoneInputField(QWidget *parent) : QLineEdit(parent)
{
    setInputMethodHints(Qt::ImhDialableCharactersOnly | Qt::ImhNoPredictiveText);
    // Only the user's edits are filtered (textEdited): a text the form sets
    // stays as it is, so the validator can still refuse it.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString digits = digitsOnly(text);
        // With "12a3" and the cursor at 3, one character before the cursor is dropped, so it lands
        // at 2. setText() emits textChanged but not textEdited, so this handler does not run
        // again.
        if (digits != text) {
            const int before = cursorPosition();
            const int dropped = int(text.left(before).size() - digitsOnly(text.left(before)).size());
            setText(digits);
            setCursorPosition(before - dropped);
        }
        emit digitsEdited(digits);
    });
}

// The provider is built from m_settings, not from the moved-from parameter; this relies on
// m_settings being declared before m_provider in the class.
CountryPhoneField::CountryPhoneField(Settings settings, QWidget *parent)
    : QWidget(parent), m_settings(std::move(settings)),
      m_provider(
          new PhoneFieldProvider(m_settings.initialCountryCode, m_settings.isRequired, m_settings.searchDebounce, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("phoneFieldFrame"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(6);

    m_prefix = new QPushButton(frame);
    m_prefix->setObjectName(QStringLiteral("countryPrefix"));
    m_prefix->setFlat(true);
    m_prefix->setProperty("variant", "bare");
    m_prefix->setCursor(m_settings.canChangeCountry ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_prefix->setFocusPolicy(m_settings.canChangeCountry ? Qt::StrongFocus : Qt::NoFocus);
    connect(m_prefix, &QPushButton::clicked, this, [this] { openPicker(); });
    row->addWidget(m_prefix);

    auto *separator = new QFrame(frame);
    separator->setFrameShape(QFrame::VLine);
    separator->setProperty("role", "separator");
    row->addWidget(separator);

    m_input = new PhoneInputField(frame);
    m_input->setPlaceholderText(m_settings.hintText);
    m_input->setFrame(false);
    m_input->setProperty("variant", "bare");
    // Fed by user edits only, so a setText() from the form does not emit changed().
    connect(m_input, &PhoneInputField::digitsEdited, this, &CountryPhoneField::changed);
    row->addWidget(m_input, 1);
    column->addWidget(frame);

    m_error = new QLabel(this);
    m_error->setProperty("role", "error");
    m_error->hide();
    column->addWidget(m_error);

    connect(m_provider, &PhoneFieldProvider::changed, this, &CountryPhoneField::showCountry);
    showCountry();
}

CountryPhoneField::~CountryPhoneField()
{
    // The dialog refers to the provider, a child of this widget, so it is closed before the
    // provider is disposed and later deleted.
    if (m_picker)
        m_picker->close();
    m_provider->dispose();
}

void CountryPhoneField::showCountry()
{
    const CountryModel &country = m_provider->selectedCountry();
    m_prefix->setIcon(QIcon(countryFlag(country.isoCode())));
    m_prefix->setText(m_settings.canChangeCountry ? country.dialCode() + QStringLiteral(" ▾") : country.dialCode());
}

QString CountryPhoneField::text() const
{
    return m_input->text();
}

void CountryPhoneField::setText(const QString &text)
{
    m_input->setText(text);
}

const CountryModel &CountryPhoneField::selectedCountry() const
{
    return m_provider->selectedCountry();
}

AppPhoneNumber CountryPhoneField::phoneNumber() const
{
    const CountryModel &country = selectedCountry();
    // Text set by the form may carry outer spaces; they are trimmed here just as the validator
    // trims them.
    return AppPhoneNumber(m_input->text().trimmed(), country.isoCode(), country.dialCode());
}

void CountryPhoneField::setInitialCountryCode(const std::optional<QString> &code)
{
    // The stored code is the last one passed in, so repeating it does not undo a country the user
    // has picked since.
    if (code == m_settings.initialCountryCode)
        return;
    m_settings.initialCountryCode = code;
    m_provider->onCountrySelected(CountryData::byIso(code));
}

void CountryPhoneField::setRequired(bool required)
{
    // Changes the rule for the next validate(); an error already on display stays until then.
    m_settings.isRequired = required;
    m_provider->setRequired(required);
}

std::optional<QString> CountryPhoneField::validate()
{
    const std::optional<QString> message = m_provider->validate(m_input->text());
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
    // The input's parent is the frame that also holds the prefix, so the invalid look applies to
    // the two together.
    setInvalid(m_input->parentWidget(), message.has_value());
    return message;
}

CountryPickerDialog *CountryPhoneField::openPicker()
{
    // The prefix's click stays connected when the country is fixed, so this check is what keeps
    // the picker shut.
    if (!m_settings.canChangeCountry)
        return nullptr;
    m_provider->clearSearch();
    auto *dialog = new CountryPickerDialog(
        *m_provider,
        [this](const CountryModel &country) {
            m_provider->onCountrySelected(country);
            emit countryChanged(country);
        },
        this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_picker = dialog;
    dialog->open();
    return dialog;
}
