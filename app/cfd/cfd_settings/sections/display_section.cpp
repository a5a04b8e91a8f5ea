/*
 * Builds the settings card with the on/off switch, four layout cards and three connection cards.
 * State moves in a loop: a tap calls a setter on the controller, and the controller's changed
 * signal runs the refresh lambda, which sets the switch and both rows of cards from the
 * controller's values. The cards therefore don't deselect each other here; one choice per row
 * comes from comparing each card's value with the stored one. Choices go to the controller at
 * once, so the header has no Save button.
 */
#include "cfd/cfd_settings/sections/display_section.h"

#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/cfd_settings/radio_option_card.h"
#include "cfd/cfd_settings/sections/section_parts.h"
#include "cfd/cfd_settings/toggle_row.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>

namespace cfd {

DisplaySection::DisplaySection(CfdSettingsController &controller, QWidget *parent)
    : SectionCard(settingsIcon(QStringLiteral("tv"), 20, theme::color(theme::kBrandTeal)), l10n::tr("cfd_display"),
                  nullptr, parent)
{
    setObjectName(QStringLiteral("cfd_display"));
    auto *enabled = new ToggleRow(
        l10n::tr("cfd_enable_customer_display"), l10n::tr("cfd_turn_off_if_no_second_screen"),
        [&controller](bool on) { controller.setEnabled(on); }, this);
    enabled->setObjectName(QStringLiteral("cfd_enable_customer_display"));
    body()->addWidget(enabled);

    body()->addWidget(fieldLabel(l10n::tr("cfd_display_mode"), this));
    auto *modes = new QHBoxLayout;
    modes->setSpacing(10);
    // Shown as they stand.
    const std::pair<shop::DisplayMode, QString> modeCards[] = {
        {shop::DisplayMode::cartOnly, QStringLiteral("Cart Only")},
        {shop::DisplayMode::cartPaymentQr, QStringLiteral("Cart + Payment QR")},
        {shop::DisplayMode::cartIdleAds, QStringLiteral("Cart + Idle Ads")},
        {shop::DisplayMode::fullMarketing, QStringLiteral("Full Marketing")},
    };
    QList<std::pair<RadioOptionCard *, shop::DisplayMode>> modeButtons;
    for (const auto &[mode, label] : modeCards) {
        // The handler takes its own copy of the enum value, because the loop's binding refers into
        // a local array that is gone by the time a tap comes.
        auto *card = new RadioOptionCard(
            label, [&controller, mode = mode] { controller.setDisplayMode(mode); }, this);
        card->setObjectName(QStringLiteral("displayMode%1").arg(int(mode)));
        modes->addWidget(card);
        modeButtons.append({card, mode});
    }
    body()->addLayout(modes);

    body()->addWidget(fieldLabel(l10n::tr("cfd_connect_display_mode"), this));
    auto *connectRow = new QHBoxLayout;
    connectRow->setSpacing(10);
    const std::pair<const char *, const char *> connectCards[] = {
        {"physical", "cfd_physical_mode"},
        {"simulate_connected", "cfd_simulate_connected"},
        {"simulate_disconnected", "cfd_simulate_disconnected"},
    };
    QList<std::pair<RadioOptionCard *, QString>> connectButtons;
    for (const auto &[value, key] : connectCards) {
        // One string serves three uses: the value stored on a tap, the card's object name and the
        // value refresh compares with.
        const QString mode = QString::fromLatin1(value);
        auto *card = new RadioOptionCard(
            l10n::tr(QString::fromLatin1(key)),
            [&controller, mode] {
                // Stored in the background; the card follows the holder at once.
                auto storing = controller.setConnectDisplayMode(mode);
                Q_UNUSED(storing);
            },
            this);
        card->setObjectName(mode);
        connectRow->addWidget(card);
        connectButtons.append({card, mode});
    }
    body()->addLayout(connectRow);

    // The button lists are captured by value since the locals end with the constructor. The
    // controller is captured by reference and has to outlive this section.
    auto refresh = [&controller, enabled, modeButtons, connectButtons] {
        enabled->setValue(controller.enabled());
        for (const auto &[card, mode] : modeButtons)
            card->setSelected(controller.displayMode() == mode);
        for (const auto &[card, mode] : connectButtons)
            card->setSelected(controller.connectDisplayMode() == mode);
    };
    // The signal reports later changes only, so the first state is filled in by hand.
    refresh();
    connect(&controller, &CfdSettingsController::changed, this, refresh);
}

}   // namespace cfd
