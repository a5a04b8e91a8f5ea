/*
 * Offers a single switch for showing the customer's name. A flip goes straight to the controller,
 * and the controller's changed signal sets the switch back from the stored value, so it also
 * follows changes made elsewhere.
 */
#include "cfd/cfd_settings/sections/privacy_section.h"

#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/cfd_settings/sections/section_parts.h"
#include "cfd/cfd_settings/toggle_row.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>

namespace cfd {

PrivacySection::PrivacySection(CfdSettingsController &controller, QWidget *parent)
    : SectionCard(settingsIcon(QStringLiteral("shield"), 20, theme::color(theme::kBrandTeal)), l10n::tr("cfd_privacy"),
                  nullptr, parent)
{
    setObjectName(QStringLiteral("cfd_privacy"));
    auto *name = new ToggleRow(
        l10n::tr("cfd_show_customer_name_on_success"), l10n::tr("cfd_display_name_and_order"),
        [&controller](bool on) { controller.setShowCustomerName(on); }, this);
    name->setObjectName(QStringLiteral("cfd_show_customer_name_on_success"));
    body()->addWidget(name);
    // Captures the controller by reference, so the controller must outlive the section; the row is
    // a child of it.
    auto refresh = [&controller, name] { name->setValue(controller.showCustomerName()); };
    refresh();
    connect(&controller, &CfdSettingsController::changed, this, refresh);
}

}   // namespace cfd
