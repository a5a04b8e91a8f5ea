/*
 * Builds the courier form once and then keeps it in step with the provider. User actions go to the
 * provider through its setters, chooseDeliveryMethod or validateSelected; its changed() signal
 * brings control back to refresh, which rewrites the widgets and ends in relayout for the window's
 * size. The handlers listen to signals that Qt emits for user input only, so refresh can write to
 * the widgets without calling the provider again. The first show starts the loading of saved
 * details and markets.
 */
#include "settings/courier/delivery_integration_screen.h"

#include "localization/app_localizations.h"
#include "settings/courier/courier_provider.h"
#include "settings/view/settings_app_bars.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace settings {

namespace {

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("fieldLabel"));
    return label;
}

// A labelled box of one field.
QWidget *fieldBox(const QString &label, QWidget *field, QWidget *parent)
{
    // Adding the field to the layout makes it a child of the box, so hiding the box hides label
    // and field together. refresh relies on this for the country and the secret.
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(fieldLabel(label, box));
    column->addWidget(field);
    return box;
}

QLineEdit *maskedEntry(const char *objectName, QWidget *parent)
{
    auto *entry = new QLineEdit(parent);
    entry->setObjectName(QString::fromLatin1(objectName));
    entry->setEchoMode(QLineEdit::Password);
    // A masked field is not copied out either.
    entry->setContextMenuPolicy(Qt::NoContextMenu);
    entry->setMinimumHeight(36);
    return entry;
}

// setText moves the cursor to the end and drops the selection. refresh runs on every change of the
// provider, so equal text is left alone to keep from disturbing someone who is typing.
void setTextKeepingCursor(QLineEdit *entry, const QString &text)
{
    if (entry->text() != text)
        entry->setText(text);
}

}   // namespace

// Defined here, where SettingsAppBars is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
DeliveryIntegrationScreen::~DeliveryIntegrationScreen() = default;

DeliveryIntegrationScreen::DeliveryIntegrationScreen(CourierProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("DeliveryIntegrationScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    SettingsAppBars::Options bars;
    bars.helpVideo = true;
    m_bars = std::make_unique<SettingsAppBars>(l10n::tr("setting_delivery_integration"), column, this, bars);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *pageColumn = new QVBoxLayout(page);
    m_card = new QFrame(page);
    m_card->setObjectName(QStringLiteral("courierCard"));
    pageColumn->addWidget(m_card);
    pageColumn->addStretch(1);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);

    auto *form = new QVBoxLayout(m_card);
    form->setSpacing(14);
    m_courier = new QComboBox(m_card);
    m_courier->setObjectName(QStringLiteral("courierChoice"));
    m_courier->addItems(provider.deliveryMethods());
    form->addWidget(m_courier);
    // activated comes only from the user's choice, not from setCurrentIndex. Picking the courier
    // already shown also counts: the form is emptied and loaded again.
    connect(m_courier, &QComboBox::activated, this, [this](int index) {
        // A QCoro task starts at once and runs on after its handle is dropped; the outcome arrives
        // through changed().
        auto choosing = m_provider.chooseDeliveryMethod(m_courier->itemText(index));
        Q_UNUSED(choosing);
    });

    auto *account = new QFrame(m_card);
    account->setProperty("role", QStringLiteral("settingInlineCard"));
    auto *accountColumn = new QVBoxLayout(account);
    m_accountHeading = new QLabel(account);
    m_accountHeading->setProperty("role", QStringLiteral("sectionHeading"));
    accountColumn->addWidget(m_accountHeading);
    auto *accountRow = new QHBoxLayout;
    m_accountText = new QLabel(account);
    m_accountText->setWordWrap(true);
    accountRow->addWidget(m_accountText, 1);
    m_accountLink = new QPushButton(l10n::tr("setting_click_here"), account);
    m_accountLink->setObjectName(QStringLiteral("courierAccountLink"));
    m_accountLink->setFlat(true);
    m_accountLink->setCursor(Qt::PointingHandCursor);
    AppStyle::setLook(m_accountLink, "variant", QStringLiteral("redLink"));
    accountRow->addWidget(m_accountLink);
    accountColumn->addLayout(accountRow);
    form->addWidget(account);
    connect(m_accountLink, &QPushButton::clicked, this, [this] {
        // The page is chosen at the click, so one button serves both couriers.
        const CourierSettings &pages = m_provider.courierSettings();
        QDesktopServices::openUrl(m_provider.showsLalamove() ? pages.lalamoveLoginPage : pages.porterAccountPage);
    });

    m_credentialsHeading = new QLabel(m_card);
    m_credentialsHeading->setProperty("role", QStringLiteral("sectionHeading"));
    form->addWidget(m_credentialsHeading);

    // A plain QBoxLayout, as relayout turns its direction between a row and a column.
    m_firstRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_firstRow->setSpacing(16);
    m_country = new QComboBox(m_card);
    m_country->setObjectName(QStringLiteral("courierCountry"));
    m_country->setMinimumHeight(36);
    m_countryBox = fieldBox(l10n::tr("setting_country_required"), m_country, m_card);
    m_firstRow->addWidget(m_countryBox, 1);
    connect(m_country, &QComboBox::activated, this, [this](int index) {
        const QVariant country = m_country->itemData(index);
        // The loading entry carries no data, so picking it is ignored rather than stored as a
        // country.
        if (country.isValid())
            m_provider.setSelectedCountry(country.toString());
    });
    m_apiKey = maskedEntry("courierApiKey", m_card);
    m_firstRow->addWidget(fieldBox(l10n::tr("setting_api_key_required"), m_apiKey, m_card), 1);
    form->addLayout(m_firstRow);
    // textEdited is not emitted by setText, so values written by refresh do not return here as
    // typing.
    connect(m_apiKey, &QLineEdit::textEdited, this, [this](const QString &text) { m_provider.setApiKey(text); });

    m_apiSecret = maskedEntry("courierApiSecret", m_card);
    m_secretBox = fieldBox(l10n::tr("setting_api_secret_key_required"), m_apiSecret, m_card);
    form->addWidget(m_secretBox);
    connect(m_apiSecret, &QLineEdit::textEdited, this, [this](const QString &text) { m_provider.setApiSecret(text); });

    form->addWidget(fieldLabel(l10n::tr("setting_delivery_process_required"), m_card));
    auto *modeRow = new QHBoxLayout;
    m_modes = new QButtonGroup(this);
    m_auto = new QRadioButton(l10n::tr("auto"), m_card);
    m_auto->setObjectName(QStringLiteral("courierAuto"));
    m_manual = new QRadioButton(l10n::tr("manual"), m_card);
    m_manual->setObjectName(QStringLiteral("courierManual"));
    m_modes->addButton(m_auto);
    m_modes->addButton(m_manual);
    modeRow->addWidget(m_auto);
    modeRow->addWidget(m_manual);
    modeRow->addStretch(1);
    form->addLayout(modeRow);
    // clicked is not emitted by setChecked either, so refresh can set the buttons without storing
    // a mode.
    connect(m_auto, &QRadioButton::clicked, this, [this] { m_provider.setDeliveryProcess(QStringLiteral("1")); });
    connect(m_manual, &QRadioButton::clicked, this, [this] { m_provider.setDeliveryProcess(QStringLiteral("0")); });

    m_validate = new QPushButton(m_card);
    m_validate->setObjectName(QStringLiteral("courierValidate"));
    AppStyle::setLook(m_validate, "variant", QStringLiteral("filledAction"));
    form->addWidget(m_validate);
    connect(m_validate, &QPushButton::clicked, this, &DeliveryIntegrationScreen::validate);

    connect(&provider, &CourierProvider::changed, this, &DeliveryIntegrationScreen::refresh);
    // The first fill comes last: refresh writes to nearly every widget and ends in relayout, which
    // uses the app bars, so all of them must exist by now.
    refresh();
    Responsive::followWindow(this, [this] { relayout(); });
}

void DeliveryIntegrationScreen::validate()
{
    // What is typed goes to the holder first: an entry filled by other means
    // than typing (a paste from the keyboard) counts as well.
    m_provider.setApiKey(m_apiKey->text());
    // The secret field is hidden for Porter, and Porter's body has no place for a secret.
    if (m_provider.showsLalamove())
        m_provider.setApiSecret(m_apiSecret->text());
    // The answer is not awaited here: the provider shows the toasts, and changed() empties an
    // accepted secret from the field.
    auto validating = m_provider.validateSelected();
    Q_UNUSED(validating);
}

// Rewrites everything from the provider instead of tracking what changed, so it may be called at
// any time and as often as needed.
void DeliveryIntegrationScreen::refresh()
{
    const bool lalamove = m_provider.showsLalamove();
    {
        const QSignalBlocker blocker(m_courier);
        // findText gives -1 for a name not in the list, which leaves the box with no selection.
        m_courier->setCurrentIndex(m_courier->findText(m_provider.selectedDeliveryMethod()));
    }
    m_accountHeading->setText(
        l10n::tr(lalamove ? "setting_get_lalamove_credentials" : "setting_get_porter_credentials"));
    m_accountText->setText(
        l10n::tr(lalamove ? "setting_you_need_lalamove_account" : "setting_you_need_porter_account"));
    const CourierSettings &pages = m_provider.courierSettings();
    // An account page that was not configured, or was rejected as no web address, is empty, and
    // its link is hidden.
    m_accountLink->setVisible(!(lalamove ? pages.lalamoveLoginPage : pages.porterAccountPage).isEmpty());
    m_credentialsHeading->setText(l10n::tr(lalamove ? "setting_lalamove_credentials" : "setting_porter_credentials"));

    m_countryBox->setVisible(lalamove);
    m_secretBox->setVisible(lalamove);
    {
        const QSignalBlocker blocker(m_country);
        // Refilling moves the current index by itself, hence the blocked signals. Each country is
        // stored as text and as data; the data is what the handler and findData read.
        m_country->clear();
        const QStringList &countries = m_provider.countryList();
        if (countries.isEmpty())
            m_country->addItem(l10n::tr("setting_loading_countries"));
        for (const QString &country : countries)
            m_country->addItem(country, country);
        const std::optional<QString> &chosen = m_provider.selectedCountry();
        // With India and Singapore listed, a chosen Singapore gives index 1, and no choice gives
        // -1, a blank box. An empty list without a choice shows the loading entry at 0.
        m_country->setCurrentIndex(chosen ? m_country->findData(*chosen) : (countries.isEmpty() ? 0 : -1));
    }
    setTextKeepingCursor(m_apiKey, m_provider.apiKey());
    setTextKeepingCursor(m_apiSecret, m_provider.apiSecret());
    // The saved secret never comes back to the device.
    m_apiSecret->setPlaceholderText(m_provider.hasSavedSecret() ? l10n::tr("setting_api_secret_saved") : QString());

    // An exclusive group does not let its checked button be unchecked, so an empty mode would
    // leave the previous courier's choice standing. With exclusivity lifted, both can be off.
    m_modes->setExclusive(false);
    m_auto->setChecked(m_provider.deliveryProcess() == QLatin1String("1"));
    m_manual->setChecked(m_provider.deliveryProcess() == QLatin1String("0"));
    m_modes->setExclusive(true);

    m_validate->setText(
        l10n::tr(lalamove ? "setting_validate_lalamove_integration" : "setting_validate_porter_integration"));
    // Must follow the new button text, since relayout takes the button's width from its size hint.
    relayout();
}

void DeliveryIntegrationScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the screen is hidden and shown; only the first one of this
    // instance loads, so later ones do not overwrite what was typed.
    if (m_started)
        return;
    m_started = true;
    // After the first frame, as the holder's fields show the last visit's
    // values until the load replaces them.
    QTimer::singleShot(0, &m_provider, [provider = &m_provider] {
        auto opening = provider->openScreen();
        Q_UNUSED(opening);
    });
}

// Sets sizes and directions only, from the window as it is now. Both branches must undo what the
// other set, as a window can cross the phone limit either way.
void DeliveryIntegrationScreen::relayout()
{
    const bool phone = Responsive::isMobile(this);
    m_bars->showFor(phone);
    const double width = std::max(Responsive::windowWidth(this), double(this->width()));
    // Eight percent of the window's height, but at least 36: a height of 780 gives 62, and 400
    // would give 32 and so becomes 36.
    const int pickerHeight = std::max(36, int(window()->height() * 0.08));
    m_courier->setFixedHeight(pickerHeight);
    if (phone) {
        // setFixedWidth pins both the minimum and the maximum, so both are released here;
        // otherwise the picker would keep its wide-window size.
        m_courier->setMinimumWidth(0);
        m_courier->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        // About a quarter of the width, at least 160: a width of 990 gives 257, while 500 would
        // give 130 and so becomes 160.
        m_courier->setFixedWidth(std::max(160, int(width * 0.26)));
    }
    m_firstRow->setDirection(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The button spans the width on narrow windows, and its text otherwise.
    m_validate->setMaximumWidth(phone ? QWIDGETSIZE_MAX : m_validate->sizeHint().width());
    AppStyle::setLook(m_card, "role", phone ? QString() : QStringLiteral("settingInlineCard"));
    m_card->layout()->setContentsMargins(phone ? 4 : 24, phone ? 4 : 20, phone ? 4 : 24, phone ? 4 : 20);
}

}   // namespace settings
