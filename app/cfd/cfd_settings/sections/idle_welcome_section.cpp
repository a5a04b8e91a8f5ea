/*
 * Builds the card for the welcome screen from four switches and two text fields that the caller
 * created. Switches go to the controller as they are flipped, while the texts are read from the
 * fields when Save is clicked. The controller's changed signal runs a refresh that sets the
 * switches and shows or hides the offer text and the order link to match their switches.
 */
#include "cfd/cfd_settings/sections/idle_welcome_section.h"

#include "cfd/cfd_settings/cfd_text_field.h"
#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/cfd_settings/sections/section_parts.h"
#include "cfd/cfd_settings/toggle_row.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace cfd {

IdleWelcomeSection::IdleWelcomeSection(CfdSettingsController &controller, CfdTextField *offerField,
                                       CfdTextField *orderOnlineField, QWidget *parent)
    : SectionCard(settingsIcon(QStringLiteral("wallpaper"), 20, theme::color(theme::kBrandTeal)),
                  l10n::tr("cfd_idle_welcome_screen"), newSaveButton(), parent)
{
    setObjectName(QStringLiteral("cfd_idle_welcome_screen"));
    // Both texts as typed, also from a hidden field.
    connect(static_cast<QPushButton *>(headerButton()), &QPushButton::clicked, this,
            [&controller, offerField, orderOnlineField] {
                controller.setOfferBannerText(offerField->text());
                controller.setOrderOnlineQrUrl(orderOnlineField->text());
                CustomToast::showToast(l10n::tr("cfd_idle_screen_settings_saved"));
            });

    auto *pair = new QHBoxLayout;
    pair->setSpacing(12);
    // The empty subtitle makes ToggleRow leave out its second line and use the large title.
    auto *logo = new ToggleRow(
        l10n::tr("cfd_show_restaurant_logo"), {}, [&controller](bool on) { controller.setShowLogo(on); }, this);
    logo->setObjectName(QStringLiteral("cfd_show_restaurant_logo"));
    pair->addWidget(logo, 1);
    auto *offer = new ToggleRow(
        l10n::tr("cfd_show_todays_offer_banner"), {}, [&controller](bool on) { controller.setShowOfferBanner(on); },
        this);
    offer->setObjectName(QStringLiteral("cfd_show_todays_offer_banner"));
    pair->addWidget(offer, 1);
    body()->addLayout(pair);

    // Caption and field share one widget, so a single setVisible hides both and leaves no lone
    // caption behind.
    auto *offerBlock = new QWidget(this);
    auto *offerColumn = new QVBoxLayout(offerBlock);
    offerColumn->setContentsMargins(0, 0, 0, 0);
    offerColumn->setSpacing(6);
    offerColumn->addWidget(fieldLabel(l10n::tr("cfd_offer_banner_text"), offerBlock));
    offerField->setParent(offerBlock);
    offerColumn->addWidget(offerField);
    body()->addWidget(offerBlock);

    auto *qr = new ToggleRow(
        l10n::tr("cfd_show_order_online_qr"), l10n::tr("cfd_qr_generated_from_link"),
        [&controller](bool on) { controller.setShowOrderOnlineQr(on); }, this);
    qr->setObjectName(QStringLiteral("cfd_show_order_online_qr"));
    body()->addWidget(qr);
    // The parent has to be set before refresh runs: setVisible(true) on a widget without a parent
    // would open it as a window of its own.
    orderOnlineField->setParent(this);
    body()->addWidget(orderOnlineField);

    auto *rotate = new ToggleRow(
        l10n::tr("cfd_rotate_content"), l10n::tr("cfd_cycle_between_content"),
        [&controller](bool on) { controller.setRotateWelcome(on); }, this);
    rotate->setObjectName(QStringLiteral("cfd_rotate_content"));
    body()->addWidget(rotate);

    // The texts are left out on purpose of safety for typing: a change signal sets switches and
    // visibility only. Someone who has typed half an offer and then flips the logo switch keeps
    // the unsaved text.
    auto refresh = [&controller, logo, offer, qr, rotate, offerBlock, orderOnlineField] {
        logo->setValue(controller.showLogo());
        offer->setValue(controller.showOfferBanner());
        qr->setValue(controller.showOrderOnlineQr());
        rotate->setValue(controller.rotateWelcome());
        // Visibility follows the stored value rather than the switch, so the block appears once
        // the controller reports the change.
        offerBlock->setVisible(controller.showOfferBanner());
        orderOnlineField->setVisible(controller.showOrderOnlineQr());
    };
    refresh();
    connect(&controller, &CfdSettingsController::changed, this, refresh);
}

}   // namespace cfd
