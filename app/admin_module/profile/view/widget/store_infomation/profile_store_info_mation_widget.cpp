/*
 * Edits the restaurant's main record: its contact fields, time zone, types, cuisines, currency and
 * logo. Choices live in the provider: a dialog or chip writes there, and refreshChoices() redraws
 * the buttons and chips from it. The typed texts live in their input fields instead, are filled
 * once by initializeData() after both reads, and are collected by save(). The logo widget follows
 * the provider by itself and hands it a picked file once acceptLogo() has passed it.
 */
#include "admin_module/profile/view/widget/store_infomation/profile_store_info_mation_widget.h"

#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/model/profile_files.h"
#include "admin_module/profile/utils/profile_form_controls.h"
#include "admin_module/profile/view/widget/profile_image_cache.h"
#include "admin_module/profile/view/widget/store_infomation/common_selection_dialog.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/controls/wrap_layout.h"
#include "shared/country/country_model.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace profile {

namespace {

// 2,097,152 bytes; the test uses "greater than", so a file of exactly this size passes.
constexpr qint64 kMaxLogoBytes = 2 * 1024 * 1024;

// Makes a button that looks like a drop-down field. Its text is set apart, by setTriggerText(), as
// it changes with the choice.
QPushButton *dialogTrigger(QWidget *parent, const char *name)
{
    auto *trigger = new QPushButton(parent);
    trigger->setObjectName(QString::fromLatin1(name));
    trigger->setMinimumHeight(42);
    trigger->setCursor(Qt::PointingHandCursor);
    trigger->setStyleSheet(QStringLiteral("QPushButton{background:white;border:1px solid #BDBDBD;border-radius:8px;"
                                          "text-align:left;padding:0 12px;color:black;}"));
    return trigger;
}

// Shortens the text to the button's width at the time of the call, less 40 pixels for padding and
// arrow: a width of 300 leaves 260. The lower limit of 60 keeps something readable on a button not
// laid out yet. The tooltip carries the full text.
void setTriggerText(QPushButton *trigger, const QString &text)
{
    const QFontMetrics metrics(trigger->font());
    trigger->setText(metrics.elidedText(text, Qt::ElideRight, std::max(60, trigger->width() - 40))
                     + QStringLiteral("  \u25BE"));
    trigger->setToolTip(text);
}

// Stacks a caption over a field. `below` becomes a child of the returned box, which in turn gets
// its parent from the layout the caller adds it to.
QWidget *captioned(const QString &caption, bool required, QWidget *below)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(sectionCaption(caption, required, box));
    column->addWidget(below);
    return box;
}

// Empties the flow until takeAt() returns null. The chips go by deleteLater() because a chip's
// click changes the provider, and the redraw this causes may run while that chip's handler is
// still active.
void clearFlow(WrapLayout *flow)
{
    while (QLayoutItem *item = flow->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

// Both styles share border width and padding, so a chip keeps its size when it is ticked.
QString chipStyle(bool selected)
{
    return selected ? QStringLiteral("QPushButton{background:#E0F2F1;border:1px solid #009688;border-radius:6px;"
                                     "padding:6px 10px;color:black;}")
                    : QStringLiteral("QPushButton{background:white;border:1px solid #BDBDBD;border-radius:6px;"
                                     "padding:6px 10px;color:black;}");
}

}   // namespace

// ------------------------------------------------------------------ logo

ProfileStoreLogoWidget::ProfileStoreLogoWidget(ProfileProvider &provider, QWidget *parent)
    : QPushButton(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("ProfileStoreLogoWidget"));
    setFixedHeight(140);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(
        QStringLiteral("#ProfileStoreLogoWidget{background:white;border:2px dashed #BDBDBD;border-radius:4px;}"));
    auto *stack = new QVBoxLayout(this);
    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignCenter);
    // The button itself handles the click. Without this attribute the label would lie in the way
    // of the mouse; the placeholder has it for the same reason, and there it covers its children
    // too.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(m_picture);
    m_placeholder = new QWidget(this);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(m_placeholder);
    auto *icon = new QLabel(m_placeholder);
    icon->setPixmap(svgPixmap(QStringLiteral("assets/Storeimage.svg"), QSize(35, 35)));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto *drag = new QLabel(l10n::tr("restaurant_profile_drag_and_drop_file_here"), m_placeholder);
    drag->setAlignment(Qt::AlignCenter);
    column->addWidget(drag);
    auto *hint =
        new QLabel(l10n::tr("restaurant_profile_accepted_formates") + l10n::tr("restaurant_profile_jpg_png_jpeg")
                       + l10n::tr("restaurant_profile_size_limit"),
                   m_placeholder);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color:#757575;font-size:12px;"));
    column->addWidget(hint);
    stack->addWidget(m_placeholder);
    connect(this, &QPushButton::clicked, this, &ProfileStoreLogoWidget::pickImage);
    connect(&m_provider, &ProfileProvider::changed, this, &ProfileStoreLogoWidget::refresh);
    refresh();
}

// A freshly picked file goes before the stored logo, and with neither the placeholder shows.
// m_shown remembers the path or URL drawn last, so that the many changes the provider reports
// don't load the same picture again.
void ProfileStoreLogoWidget::refresh()
{
    // The button is 140 high, so 16 pixels of margin leave 124. The width loses the same 16 but
    // stays at 120 or more: 300 gives 284.
    const QSize box(std::max(120, width() - 16), 124);
    if (m_provider.pickedLogoFile()) {
        if (m_shown == *m_provider.pickedLogoFile())
            return;
        m_shown = *m_provider.pickedLogoFile();
        m_picture->setPixmap(QPixmap(m_shown).scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_picture->show();
        m_placeholder->hide();
        return;
    }
    const QString url = m_provider.logoImageUrl().value_or(QString());
    if (url.isEmpty()) {
        // Forgetting the last source makes the same URL load again if it comes back after an empty
        // one.
        m_shown.clear();
        m_picture->hide();
        m_placeholder->show();
        return;
    }
    if (m_shown == url)
        return;
    // Set before loading starts, so a change reported meanwhile doesn't start a second load of the
    // same URL.
    m_shown = url;
    m_picture->show();
    m_placeholder->hide();
    const QPointer<ProfileStoreLogoWidget> self(this);
    showNetworkPicture(m_picture, url, box, false, [self] {
        if (self) {
            self->m_picture->hide();
            self->m_placeholder->show();
        }
    });
}

// Checks the ending, the dimensions and the file size in this order. The first failure shows its
// message and returns false, leaving the provider's present pick untouched. It needs no widget,
// only the provider that receives the path.
bool ProfileStoreLogoWidget::acceptLogo(ProfileProvider &provider, const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension != QLatin1String("jpg") && extension != QLatin1String("jpeg") && extension != QLatin1String("png")) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_only_jpg_jpeg_and_png_images_are_allowed"));
        return false;
    }
    // The dimensions are asked for without decoding the whole picture. Both minimums must hold:
    // 170 x 130 passes, while 169 x 400 is refused for its width.
    const QSize size = QImageReader(path).size();
    if (size.isValid() && (size.width() < 170 || size.height() < 130)) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_logo_should_be_at_least_170_pixels"));
        return false;
    }
    if (QFileInfo(path).size() > kMaxLogoBytes) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_logo_size_should_be_less_than_2mb"));
        return false;
    }
    provider.setPickedLogoFile(path);
    return true;
}

// The picker offers the same three endings that acceptLogo() tests again. Only one file is taken,
// and a closed picker or a vanished widget leaves things as they are.
void ProfileStoreLogoWidget::pickImage()
{
    const QPointer<ProfileStoreLogoWidget> self(this);
    QCoro::connect(pickFiles({QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")},
                             QStringLiteral("Images"), false),
                   this, [self](const QStringList &paths) {
                       if (self && !paths.isEmpty())
                           acceptLogo(self->m_provider, paths.first());
                   });
}

// ------------------------------------------------------------------ page

ProfileStoreInfoMationWidget::ProfileStoreInfoMationWidget(ProfileProvider &provider, QWidget *parent)
    : ProfilePageFrame(provider, parent)
{
    setObjectName(QStringLiteral("ProfileStoreInfoMationWidget"));
    QBoxLayout *column = scrollingColumn(content(), 16, 20);
    // Adds a two-part row and records it in m_rows, through which narrowChanged() rearranges it
    // later. A row that skipped this list would keep its shape on a narrow page. A null right side
    // gets an empty widget, so each row has two parts.
    const auto addRow = [this, column](QWidget *left, QWidget *right) {
        auto *row = new QBoxLayout(QBoxLayout::LeftToRight);
        row->addWidget(left);
        row->addWidget(right ? right : new QWidget);
        column->addLayout(row);
        m_rows.append(row);
    };
    m_name = new ProfileCustomInputField(l10n::tr("restaurant_profile_store_name"), true);
    m_email = new ProfileCustomInputField(l10n::tr("restaurant_profile_store_email_address"), true);
    addRow(m_name, m_email);

    CountryPhoneField::Settings settings;
    settings.hintText = l10n::tr("restaurant_profile_store_phone_number");
    settings.isRequired = true;
    settings.initialCountryCode = phoneCountry(provider.countryCode());
    m_phone = new CountryPhoneField(settings);
    // The country chosen in the field goes to the provider as a dial code. refreshChoices() sets
    // the field from there again, and save() reads the code from the provider, not from the field.
    connect(m_phone, &CountryPhoneField::countryChanged, this,
            [this](const CountryModel &country) { this->provider().updateCountryCode(country.dialCode()); });
    // The page is only the first parent; captioned() moves the button into its box.
    m_timezone = dialogTrigger(this, "timezoneTrigger");
    connect(m_timezone, &QPushButton::clicked, this, &ProfileStoreInfoMationWidget::openTimezoneDialog);
    addRow(captioned(l10n::tr("restaurant_profile_store_phone_number"), true, m_phone),
           captioned(l10n::tr("restaurant_profile_time_zone"), true, m_timezone));

    m_shopTypes = new QWidget;
    m_shopTypeFlow = new WrapLayout(12, 12, m_shopTypes);
    column->addWidget(captioned(l10n::tr("restaurant_profile_store_type"), false, m_shopTypes));

    m_cuisines = dialogTrigger(this, "cuisineTrigger");
    m_cuisines->setMinimumHeight(48);
    connect(m_cuisines, &QPushButton::clicked, this, &ProfileStoreInfoMationWidget::openCuisineDialog);
    m_cuisineChips = new QWidget;
    m_cuisineFlow = new WrapLayout(6, 6, m_cuisineChips);
    auto *cuisineBox = new QWidget;
    auto *cuisineColumn = new QVBoxLayout(cuisineBox);
    cuisineColumn->setContentsMargins(0, 0, 0, 0);
    cuisineColumn->addWidget(m_cuisines);
    cuisineColumn->addWidget(m_cuisineChips);
    column->addWidget(captioned(l10n::tr("restaurant_profile_select_store_cuisines"), true, cuisineBox));

    m_business = dialogTrigger(this, "businessTrigger");
    connect(m_business, &QPushButton::clicked, this, &ProfileStoreInfoMationWidget::openBusinessTypeDialog);
    m_instagram = new ProfileCustomInputField(l10n::tr("restaurant_profile_instagram_url"), false);
    addRow(captioned(l10n::tr("restaurant_profile_business_type"), true, m_business), m_instagram);

    m_currency = dialogTrigger(this, "currencyTrigger");
    connect(m_currency, &QPushButton::clicked, this, &ProfileStoreInfoMationWidget::openCurrencyDialog);
    addRow(captioned(l10n::tr("restaurant_profile_currency"), true, m_currency), nullptr);

    auto *urlCard = new QWidget;
    urlCard->setObjectName(QStringLiteral("storeUrlCard"));
    urlCard->setAttribute(Qt::WA_StyledBackground);
    urlCard->setStyleSheet(QStringLiteral("#storeUrlCard{border:1px solid #E0E0E0;border-radius:8px;}"));
    auto *urlColumn = new QVBoxLayout(urlCard);
    urlColumn->addWidget(new QLabel(publicSiteRoot(), urlCard));
    m_subdomain = new ProfileCustomInputField(l10n::tr("restaurant_profile_subdomain"), false, urlCard);
    m_subdomain->setShowLabel(false);
    // Shown for information only: initializeData() fills it and save() sends the same text back.
    m_subdomain->setReadOnly(true);
    urlColumn->addWidget(m_subdomain);
    auto *note = new QLabel(l10n::tr("restaurant_profile_hint_text_for_website_url"), urlCard);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color:#F44336;font-size:11px;"));
    urlColumn->addWidget(note);
    m_logo = new ProfileStoreLogoWidget(provider);
    addRow(captioned(l10n::tr("restaurant_profile_get_your_store_website_url"), true, urlCard),
           captioned(l10n::tr("restaurant_profile_upload_restaurant_logo"), true, m_logo));

    m_save = new ProfileCustomButton(l10n::tr("restaurant_profile_save"));
    m_save->setObjectName(QStringLiteral("profileSaveButton"));
    connect(m_save, &QPushButton::clicked, this, &ProfileStoreInfoMationWidget::save);
    column->addWidget(m_save, 0, Qt::AlignLeft);
    column->addStretch(1);

    // These hooks may only be called once the widgets above exist, since refreshChoices() touches
    // nearly all of them. The direct call below gives the buttons their prompts before any data
    // has arrived.
    loading = [this] { return this->provider().isConfigurationLoading() || this->provider().isInformationLoading(); };
    refresh = [this] { refreshChoices(); };
    firstRead = [this] { initializeData(); };
    refreshChoices();
}

void ProfileStoreInfoMationWidget::initializeData()
{
    // The coroutine outlives this function, and the lambda object dies when it returns. The page
    // is therefore passed as a parameter, which the coroutine keeps as its own copy; a capture
    // would be lost with the lambda.
    const QPointer<ProfileStoreInfoMationWidget> self(this);
    // The configuration first, so that the record's currency finds its symbol.
    const auto read = [](QPointer<ProfileStoreInfoMationWidget> page) -> QCoro::Task<> {
        auto configuring = page->provider().fetchConfigurationData();
        co_await std::move(configuring);
        // The page may have been closed during the wait, so it is tested after each one before it
        // is used again.
        if (!page)
            co_return;
        auto reading = page->provider().fetchRestaurantInformation();
        co_await std::move(reading);
        if (!page)
            co_return;
        // Without a record the fields keep what they hold; with one, a missing value empties its
        // field. Only this step fills the typed texts, so a change reported while the user types
        // doesn't overwrite them.
        if (const std::optional<ProfileInfomationModel> &info = page->provider().restaurantInformation()) {
            page->m_name->setText(info->shopName.value_or(QString()));
            page->m_email->setText(info->emailId.value_or(QString()));
            page->m_phone->setText(info->mobileno.value_or(QString()));
            page->m_instagram->setText(info->instaUrl.value_or(QString()));
            page->m_subdomain->setText(info->subdomain.value_or(QString()));
        }
    };
    QCoro::connect(read(self), this, [] {});
}

// Rearranges the recorded rows, the save button and the gaps between the type chips for the new
// width.
void ProfileStoreInfoMationWidget::narrowChanged(bool narrow)
{
    for (QBoxLayout *row : m_rows)
        placeResponsiveRow(row, narrow);
    fitSaveButton(m_save, narrow, 0.15);
    m_shopTypeFlow->setSpacing(narrow ? 8 : 12);
}

// Redraws the choices from the provider and can run as often as needed. It leaves the typed texts
// alone, but replaces the chips, so nothing may hold a pointer to one of them between calls.
void ProfileStoreInfoMationWidget::refreshChoices()
{
    ProfileProvider &p = provider();
    m_save->setBusy(p.isSaving());
    m_phone->setInitialCountryCode(phoneCountry(p.countryCode()));

    // The prompt stays unless the selected zone is found in the list, so it also shows while the
    // zones are still being read.
    QString zone = l10n::tr("restaurant_profile_select_time_zone");
    for (const ProfileTimezoneModel &entry : p.timezones())
        if (p.selectedTimezone() && entry.value == *p.selectedTimezone())
            zone = entry.value;
    setTriggerText(m_timezone, zone);

    // An empty list for both references below to bind to while there is no configuration. It has a
    // name so that it lives as long as they do.
    const QList<ProfielCommonModel> none;
    const QList<ProfielCommonModel> &types = p.shopConfiguration() ? p.shopConfiguration()->shopTypes : none;
    clearFlow(m_shopTypeFlow);
    for (const ProfielCommonModel &type : types) {
        const bool selected = p.selectedShopTypeIds().contains(type.id);
        auto *chip = new QPushButton((selected ? QStringLiteral("\u2611 ") : QStringLiteral("\u2610 ")) + type.name,
                                     m_shopTypes);
        chip->setObjectName(QStringLiteral("shopTypeChip"));
        chip->setStyleSheet(chipStyle(selected));
        // The click comes later, when `type` may refer to a list that has been replaced, so the
        // handler gets a copy of the id.
        const int id = type.id;
        // removeOne() tells whether the id was there, which makes the click a switch: with 1 and 4
        // selected, clicking 4 leaves 1, and clicking 2 gives 1, 4, 2. The change is made on a
        // copy and handed over whole.
        connect(chip, &QPushButton::clicked, this, [this, id] {
            QList<int> ids = provider().selectedShopTypeIds();
            if (!ids.removeOne(id))
                ids.append(id);
            provider().updateShopTypeIds(ids);
        });
        m_shopTypeFlow->addWidget(chip);
    }

    const QList<ProfielCommonModel> &cuisines = p.shopConfiguration() ? p.shopConfiguration()->cuisineTypes : none;
    clearFlow(m_cuisineFlow);
    const QList<int> chosen = p.selectedCuisineIds();
    // Goes through the chosen ids, not the configuration, so the chips keep the order of choice.
    // An id the configuration doesn't list still gets a chip, under the "unknown" label, and can
    // be removed.
    for (int position = 0; position < chosen.size(); ++position) {
        QString label = l10n::tr("restaurant_profile_unknown_cuisine");
        for (const ProfielCommonModel &cuisine : cuisines)
            if (cuisine.id == chosen[position])
                label = cuisine.name;
        auto *chip = new QPushButton(label + QStringLiteral("  \u2715"), m_cuisineChips);
        chip->setObjectName(QStringLiteral("cuisineChip"));
        chip->setStyleSheet(chipStyle(true));
        // Removes by position, so of 5, 8, 5 a click on the last chip leaves 5, 8. The list is
        // read anew at the click and may be shorter by then, hence the bounds test.
        connect(chip, &QPushButton::clicked, this, [this, position] {
            QList<int> ids = provider().selectedCuisineIds();
            if (position < ids.size())
                ids.removeAt(position);
            provider().updateCuisines(ids);
        });
        m_cuisineFlow->addWidget(chip);
    }
    // This button keeps its prompt whatever is chosen, since the chips below it show the choice.
    // With none chosen their area is hidden and takes no space.
    setTriggerText(m_cuisines, l10n::tr("restaurant_profile_select_cuisines"));
    m_cuisineChips->setVisible(!chosen.isEmpty());

    // The selected id is optional, and an empty optional equals no number, so without a selection
    // the prompt stays. The currency below works the same way.
    QString business = l10n::tr("restaurant_profile_select_business_type");
    if (p.shopConfiguration())
        for (const ProfielCommonModel &type : p.shopConfiguration()->shopBusinessTypes)
            if (type.id == p.selectedBusinessTypeId())
                business = type.name;
    setTriggerText(m_business, business);

    QString currency = l10n::tr("restaurant_profile_select_currency");
    for (const ProfileCurrencyModel &entry : p.currencies())
        if (entry.id == p.selectedCurrencyId())
            currency = entry.label();
    setTriggerText(m_currency, currency);
    m_logo->refresh();
}

// Each row shows the zone's value as its title and its text below, but is identified by the text.
// The provider stores the value, so the chosen text has to be translated back.
void ProfileStoreInfoMationWidget::openTimezoneDialog()
{
    QList<SelectionItem> items;
    QList<QVariant> selected;
    for (const ProfileTimezoneModel &zone : provider().timezones()) {
        items.append({std::nullopt, zone.text, zone.value, zone.text});
        if (provider().selectedTimezone() == zone.value)
            selected.append(zone.text);
    }
    CommonSelectionDialog dialog(l10n::tr("restaurant_profile_select_time_zone"), items, selected, false, this);
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
        return;
    // The list is read again because events were handled while the dialog was open. The first zone
    // with the chosen text wins; if it is gone, the selection stays as it was.
    for (const ProfileTimezoneModel &zone : provider().timezones())
        if (zone.text == dialog.chosen().first().toString()) {
            provider().updateTimezone(zone.value);
            return;
        }
}

// Rows carry numeric ids, and the present selection is passed as a number too, since the dialog
// doesn't match a number with a text. Without a configuration the dialog opens with its "no
// results" page.
void ProfileStoreInfoMationWidget::openBusinessTypeDialog()
{
    QList<SelectionItem> items;
    if (provider().shopConfiguration())
        for (const ProfielCommonModel &type : provider().shopConfiguration()->shopBusinessTypes)
            items.append({type.id, std::nullopt, type.name, std::nullopt});
    QList<QVariant> selected;
    if (provider().selectedBusinessTypeId())
        selected.append(*provider().selectedBusinessTypeId());
    CommonSelectionDialog dialog(l10n::tr("restaurant_profile_select_business_type"), items, selected, false, this);
    if (dialog.exec() == QDialog::Accepted && !dialog.chosen().isEmpty())
        provider().updateBusinessType(dialog.chosen().first().toInt());
}

// Unlike the single choices, accepting with nothing ticked counts: it stores an empty list, which
// save() later refuses. A selected id without a row in the configuration can't be unticked here
// and comes back with the rest.
void ProfileStoreInfoMationWidget::openCuisineDialog()
{
    QList<SelectionItem> items;
    if (provider().shopConfiguration())
        for (const ProfielCommonModel &cuisine : provider().shopConfiguration()->cuisineTypes)
            items.append({cuisine.id, std::nullopt, cuisine.name, std::nullopt});
    QList<QVariant> selected;
    for (int id : provider().selectedCuisineIds())
        selected.append(id);
    CommonSelectionDialog dialog(l10n::tr("restaurant_profile_select_cuisines"), items, selected, true, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QList<int> ids;
    for (const QVariant &id : dialog.chosen())
        ids.append(id.toInt());
    provider().updateCuisines(ids);
}

// Shows each currency by its label, the same text refreshChoices() puts on the button, and stores
// only its id. Cancelling changes nothing.
void ProfileStoreInfoMationWidget::openCurrencyDialog()
{
    QList<SelectionItem> items;
    for (const ProfileCurrencyModel &currency : provider().currencies())
        items.append({currency.id, std::nullopt, currency.label(), std::nullopt});
    QList<QVariant> selected;
    if (provider().selectedCurrencyId())
        selected.append(*provider().selectedCurrencyId());
    CommonSelectionDialog dialog(l10n::tr("restaurant_profile_select_currency"), items, selected, false, this);
    if (dialog.exec() == QDialog::Accepted && !dialog.chosen().isEmpty())
        provider().updateCurrency(dialog.chosen().first().toInt());
}

// Sends the record only after the typed fields and then the choices have passed. Each failed check
// returns before anything reaches the provider.
void ProfileStoreInfoMationWidget::save()
{
    // validate() stands before `&& valid` so that it runs for each of the three fields even after
    // an earlier one failed. The other way round, the first failure would skip the remaining
    // checks.
    bool valid = !m_name->validate().has_value();
    valid = !m_email->validate().has_value() && valid;
    valid = !m_phone->validate().has_value() && valid;
    if (!valid)
        return;
    ProfileProvider &p = provider();
    // Picks the first gap in the order cuisine, time zone, business type, so one message appears
    // at a time. With both cuisine and time zone missing, only the cuisine is asked for.
    const char *missing = p.selectedCuisineIds().isEmpty() ? "restaurant_profile_please_select_atleast_one_cuisine"
                          : !p.selectedTimezone()          ? "restaurant_profile_please_select_time_zone"
                          : !p.selectedBusinessTypeId()    ? "restaurant_profile_please_select_business_type"
                                                           : nullptr;
    if (missing) {
        CustomToast::showFailedCustomToast(l10n::tr(missing));
        return;
    }
    if (!p.selectedCurrencyId()) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_please_select_currency"));
        return;
    }
    // Writes ids as the record holds them: 3 and 7 become "3,7", and an empty list becomes an
    // empty text.
    const auto joined = [](const QList<int> &ids) {
        QStringList parts;
        for (int id : ids)
            parts.append(QString::number(id));
        return parts.join(QLatin1Char(','));
    };
    ProfileInfomationModel model;
    model.shopId = AppPref::getShopId();
    model.shopName = m_name->text().trimmed();
    model.emailId = m_email->text().trimmed();
    model.mobileno = m_phone->text().trimmed();
    model.subdomain = m_subdomain->text().trimmed();
    model.instaUrl = m_instagram->text().trimmed();
    model.countryCode = p.countryCode();
    model.timezone = p.selectedTimezone();
    // The record takes only the last segment of the stored logo's URL. A newly picked file is not
    // entered here; it was given to the provider by acceptLogo().
    if (p.logoImageUrl() && !p.logoImageUrl()->isEmpty())
        model.shoplogo = lastSegment(*p.logoImageUrl());
    model.shopType = joined(p.selectedShopTypeIds());
    model.cuisineType = joined(p.selectedCuisineIds());
    // Reading the optional directly relies on the check above, which returned if no business type
    // was selected.
    model.businessTypeId = QString::number(*p.selectedBusinessTypeId());
    const QPointer<ProfileStoreInfoMationWidget> self(this);
    // The page may be closed before the answer arrives, so it is held weakly. The message appears
    // only for a successful save; the busy state of the button follows isSaving() through
    // refreshChoices().
    QCoro::connect(p.updateShopProfile(model), this, [self](bool saved) {
        if (self && saved)
            CustomToast::showCustomToast(l10n::tr("restaurant_profile_store_updated_successfully"));
    });
}

}   // namespace profile
