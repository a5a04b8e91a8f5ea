/*
 * Lays out the name field, colour strip, logo box and watermark switch, and ties them to the
 * controller. User actions call controller setters, and the resulting changed() signal runs one
 * refresh step that updates the colour strip and the switch. The name field is left out of that
 * refresh, so text typed but not yet saved survives other changes. The handlers hold the
 * controller by reference, so it must outlive the section.
 */
#include "cfd/cfd_settings/sections/branding_section.h"

#include "cfd/cfd_settings/cfd_text_field.h"
#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/cfd_settings/dialogs/cfd_color_picker_dialog.h"
#include "cfd/cfd_settings/sections/logo_upload_box.h"
#include "cfd/cfd_settings/sections/section_parts.h"
#include "cfd/cfd_settings/toggle_row.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace cfd {

BrandingSection::BrandingSection(CfdSettingsController &controller, ImagePickerService &picker, CfdTextField *nameField,
                                 QWidget *parent)
    : SectionCard(settingsIcon(QStringLiteral("storefront"), 20, theme::color(theme::kBrandTeal)),
                  l10n::tr("cfd_branding"), newSaveButton(), parent)
{
    setObjectName(QStringLiteral("cfd_branding"));
    // The cast relies on the button that newSaveButton() gave to the base class just above.
    // `nameField` is read at the click, so it must be non-null and still exist then.
    connect(static_cast<QPushButton *>(headerButton()), &QPushButton::clicked, this, [&controller, nameField] {
        controller.setRestaurantName(nameField->text());
        CustomToast::showToast(l10n::tr("cfd_restaurant_name_saved_successfully"));
    });

    auto *parts = new QHBoxLayout;
    parts->setSpacing(16);
    auto *left = new QVBoxLayout;
    left->setSpacing(8);
    left->addWidget(fieldLabel(l10n::tr("cfd_restaurant_name"), this));
    // The field is created by the caller; from here the section is its parent and deletes it.
    nameField->setParent(this);
    left->addWidget(nameField);
    left->addWidget(fieldLabel(l10n::tr("cfd_primary_color"), this));

    auto *colorRow = new QHBoxLayout;
    colorRow->setSpacing(10);
    auto *strip = new QPushButton(this);
    strip->setObjectName(QStringLiteral("cfdColorStrip"));
    strip->setCursor(Qt::PointingHandCursor);
    strip->setMinimumHeight(42);
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(10, 6, 10, 6);
    auto *swatch = new QLabel(strip);
    swatch->setObjectName(QStringLiteral("cfdColorSwatch"));
    swatch->setFixedSize(24, 24);
    stripRow->addWidget(swatch);
    auto *colorText = new QLabel(strip);
    colorText->setObjectName(QStringLiteral("cfdColorText"));
    stripRow->addWidget(colorText, 1);
    auto *pickerIcon = new QLabel(strip);
    pickerIcon->setPixmap(settingsIcon(QStringLiteral("colorize"), 18, theme::color(theme::kGrey500)));
    stripRow->addWidget(pickerIcon);
    colorRow->addWidget(strip, 1);
    auto *reset = new QPushButton(l10n::tr("cfd_reset_to_default"), this);
    reset->setObjectName(QStringLiteral("cfd_reset_to_default"));
    reset->setProperty("variant", QStringLiteral("outlined"));
    colorRow->addWidget(reset);
    left->addLayout(colorRow);
    left->addStretch(1);
    parts->addLayout(left, 3);
    parts->addWidget(new LogoUploadBox(controller, picker, this), 2, Qt::AlignTop);
    body()->addLayout(parts);

    // The stored colour is read at the click, so the dialog opens with the current one even after
    // a reset.
    connect(strip, &QPushButton::clicked, this,
            [this, &controller] { showCfdColorPicker(this, swatchColor(controller.primaryColorHex()), controller); });
    connect(reset, &QPushButton::clicked, this, [&controller] { controller.resetPrimaryColor(); });

    body()->addWidget(dialogparts::divider(this));
    auto *branding = new ToggleRow(
        l10n::tr("cfd_show_tablorix_branding"), l10n::tr("cfd_display_tablorix_watermark"),
        [&controller](bool on) { controller.setShowTablorixBranding(on); }, this);
    branding->setObjectName(QStringLiteral("cfd_show_tablorix_branding"));
    body()->addWidget(branding);

    // `shown` remembers the colour last drawn and lives in the lambda, which must be mutable to
    // update it. It starts empty, which equals no string, so the first run draws the strip
    // whatever is stored.
    auto refresh = [&controller, swatch, colorText, branding, shown = std::optional<QString>()]() mutable {
        // The switch is updated ahead of the early return; placed after it, a change of the switch
        // alone would be missed.
        branding->setValue(controller.showTablorixBranding());
        const QString &stored = controller.primaryColorHex();
        // changed() comes for every setting, so most runs have nothing to redraw: switching the
        // watermark leaves the colour equal and stops here.
        if (shown == stored)
            return;
        shown = stored;
        colorText->setText(shownColorText(stored));
        QPixmap square(swatch->size());
        square.fill(swatchColor(stored));
        swatch->setPixmap(square);
    };
    // Run once by hand to fill the widgets, as no signal comes on opening. The connection then
    // copies the lambda with `shown` already set, so it redraws the strip only when the colour
    // differs.
    refresh();
    connect(&controller, &CfdSettingsController::changed, this, refresh);
}

}   // namespace cfd
