/*
 * Edits the owner's name, phone, e-mail and promo code. The first read fetches the record and fill
 * copies it into the fields; from then on the fields hold the text, and refresh touches only the
 * save button and the phone's country code, so a provider change does not undo typing. Save
 * validates the fields, builds a model from them and hands it to the provider, and a toast tells
 * the outcome.
 */
#include "admin_module/profile/view/widget/personl_infomation/profile_person_information_widget.h"

#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/utils/profile_form_controls.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/responsive.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace profile {

ProfilePersonInformationWidget::ProfilePersonInformationWidget(ProfileProvider &provider, QWidget *parent)
    : ProfilePageFrame(provider, parent)
{
    setObjectName(QStringLiteral("ProfilePersonInformationWidget"));
    QBoxLayout *column = scrollingColumn(content(), 16, 16);
    m_firstName = new ProfileCustomInputField(l10n::tr("restaurant_profile_first_name"), true);
    m_lastName = new ProfileCustomInputField(l10n::tr("restaurant_profile_last_name"), true);
    auto *phone = new QWidget;
    auto *phoneColumn = new QVBoxLayout(phone);
    phoneColumn->setContentsMargins(0, 0, 0, 0);
    phoneColumn->addWidget(sectionCaption(l10n::tr("restaurant_profile_mobile_no"), true, phone));
    CountryPhoneField::Settings settings;
    settings.hintText = l10n::tr("restaurant_profile_mobile_no");
    settings.isRequired = true;
    settings.canChangeCountry = false;
    settings.initialCountryCode = phoneCountry(provider.countryCode());
    m_mobile = new CountryPhoneField(settings, phone);
    phoneColumn->addWidget(m_mobile);
    m_email = new ProfileCustomInputField(l10n::tr("restaurant_profile_email_address"), true);
    m_email->setValidator(&ProfilePersonInformationWidget::checkEmail);
    m_promoCode = new ProfileCustomInputField(l10n::tr("restaurant_profile_promocode"), true);
    // The empty widget takes the right side of the third row, so the promo code field does not
    // stretch across both columns.
    const QList<std::pair<QWidget *, QWidget *>> rows{
        {m_firstName, m_lastName}, {phone, m_email}, {m_promoCode, new QWidget}};
    for (const auto &[left, right] : rows) {
        auto *row = new QBoxLayout(QBoxLayout::LeftToRight);
        row->addWidget(left);
        row->addWidget(right);
        column->addLayout(row);
        m_rows.append(row);
    }
    m_save = new ProfileCustomButton(l10n::tr("restaurant_profile_save"));
    m_save->setObjectName(QStringLiteral("profileSaveButton"));
    column->addWidget(m_save, 0, Qt::AlignLeft);
    column->addStretch(1);
    connect(m_save, &QPushButton::clicked, this, &ProfilePersonInformationWidget::onSave);

    loading = [this] { return this->provider().isInformationLoading(); };
    refresh = [this] {
        m_save->setBusy(this->provider().isSaving());
        // The provider may learn the country code only after this page was built, so the one set
        // in the constructor is renewed here.
        m_mobile->setInitialCountryCode(phoneCountry(this->provider().countryCode()));
    };
    firstRead = [this] {
        const QPointer<ProfilePersonInformationWidget> self(this);
        QCoro::connect(this->provider().fetchRestaurantInformation(), this, [self] {
            if (self)
                self->fill();
        });
    };
}

std::optional<QString> ProfilePersonInformationWidget::checkEmail(const QString &text)
{
    if (text.trimmed().isEmpty())
        return l10n::tr("restaurant_profile_please_enter_email_address");
    // The dotted part must appear at least once and the last part has 2 to 4 characters: an
    // address at example.com passes, one at localhost does not. The text is not trimmed for the
    // match, so a leading space fails as well.
    static const QRegularExpression pattern(QStringLiteral("^[\\w\\-\\.]+@([\\w\\-]+\\.)+[\\w\\-]{2,4}$"));
    if (!pattern.match(text).hasMatch())
        return l10n::tr("restaurant_profile_please_enter_a_valid_email_address");
    return std::nullopt;
}

void ProfilePersonInformationWidget::narrowChanged(bool narrow)
{
    for (QBoxLayout *row : m_rows)
        placeResponsiveRow(row, narrow);
    fitSaveButton(m_save, narrow, 0.15);
}

void ProfilePersonInformationWidget::fill()
{
    const std::optional<ProfileInfomationModel> &info = provider().restaurantInformation();
    // Without a record the fields keep what they hold; with one, a missing value empties its
    // field.
    if (!info)
        return;
    m_firstName->setText(info->firstName.value_or(QString()));
    m_lastName->setText(info->lastName.value_or(QString()));
    m_mobile->setText(info->ownerPhoneno.value_or(QString()));
    m_email->setText(info->ownerEamil.value_or(QString()));
    m_promoCode->setText(info->promoCode.value_or(QString()));
}

void ProfilePersonInformationWidget::onSave()
{
    bool valid = true;
    // validate() stands before the && so that it runs for every field even after one has failed;
    // in the other order an empty first name would keep a wrong e-mail from being checked.
    for (ProfileCustomInputField *field : {m_firstName, m_lastName, m_email, m_promoCode})
        valid = !field->validate().has_value() && valid;
    valid = !m_mobile->validate().has_value() && valid;
    if (!valid)
        return;
    // The shop id is read at the moment of saving, and without one nothing is sent.
    const std::optional<QString> shopId = AppPref::getShopId();
    if (!shopId || shopId->isEmpty())
        return;
    ProfileInfomationModel model;
    model.shopId = shopId;
    model.firstName = m_firstName->text().trimmed();
    model.lastName = m_lastName->text().trimmed();
    model.ownerPhoneno = m_mobile->text().trimmed();
    model.ownerEamil = m_email->text().trimmed();
    model.promoCode = m_promoCode->text().trimmed();
    const QPointer<ProfilePersonInformationWidget> self(this);
    QCoro::connect(provider().saveOwnerInformation(model), this, [self](bool saved) {
        // If the page is gone by the time the save ends, no toast is shown.
        if (!self)
            return;
        if (saved)
            CustomToast::showCustomToast(l10n::tr("restaurant_profile_profile_updated_successfully"));
        else
            CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_failed_to_update_profile"));
    });
}

}   // namespace profile
