/*
 * Places a review-link field, created by the caller, in a card and hands its text to the
 * controller when Save is clicked. Typing alone stores nothing. The section neither fills the
 * field nor follows the controller's changed signal.
 */
#include "cfd/cfd_settings/sections/google_review_section.h"

#include "cfd/cfd_settings/cfd_text_field.h"
#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/cfd_settings/sections/section_parts.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QPushButton>

namespace cfd {

// The cast of headerButton() to QPushButton relies on newSaveButton() being passed to the base
// class here; a different header widget would make it invalid.
GoogleReviewSection::GoogleReviewSection(CfdSettingsController &controller, CfdTextField *reviewUrlField,
                                         QWidget *parent)
    : SectionCard(settingsIcon(QStringLiteral("star_outline"), 20, theme::color(theme::kBrandTeal)),
                  l10n::tr("cfd_google_review"), newSaveButton(), parent)
{
    setObjectName(QStringLiteral("cfd_google_review"));
    body()->addWidget(fieldLabel(l10n::tr("cfd_qr_url"), this));
    // From here the field belongs to this section and is deleted with it.
    reviewUrlField->setParent(this);
    body()->addWidget(reviewUrlField);
    // No check that it is a link: the text as typed, empty too.
    connect(static_cast<QPushButton *>(headerButton()), &QPushButton::clicked, this, [&controller, reviewUrlField] {
        controller.setPostOrderQrUrl(reviewUrlField->text());
        CustomToast::showToast(l10n::tr("cfd_google_review_settings_saved"));
    });
}

}   // namespace cfd
