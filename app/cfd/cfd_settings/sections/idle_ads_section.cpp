/*
 * Lets the user collect advertisement pictures in a horizontal strip and choose whether, where and
 * how fast they play. Controls write to the controller, whose changed signal runs one refresh that
 * updates the controls and then calls refreshStrip. That method rebuilds the thumbs and the add
 * tile only when the list of ads differs from the one shown. Picking a picture runs as a coroutine
 * outside the class, so it depends on the controller and picker but not on the section.
 */
#include "cfd/cfd_settings/sections/idle_ads_section.h"

#include "cfd/cfd_settings/cfd_dropdown.h"
#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/cfd_settings/sections/ad_creative_thumb.h"
#include "cfd/cfd_settings/sections/add_ad_tile.h"
#include "cfd/cfd_settings/sections/section_parts.h"
#include "cfd/cfd_settings/segmented_toggle.h"
#include "cfd/cfd_settings/toggle_row.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include <iterator>

namespace cfd {

namespace {

// Used when the dropdown reports an invalid value; it matches the 5000 entry among its choices.
constexpr int kDefaultRotateMs = 5000;

// The count is checked before the picker opens and again by addAd, so two
// overlapping picks still stop at six.
QCoro::Task<> pickAdImage(CfdSettingsController &controller, ImagePickerService &picker)
{
    if (controller.ads().size() >= CfdSettingsController::kMaxAds) {
        CustomToast::showDetailedFailedCustomToast(l10n::tr("cfd_you_can_only_add_6_ads"));
        co_return;
    }
    auto picking = pickDisplayPicture(picker, QStringLiteral("cfd_ad_size_limit"));
    // The section may be gone when the pick ends, which is harmless because the coroutine uses
    // none of its members. The controller is held by reference and must still exist then.
    const std::optional<PickedPicture> picture = co_await std::move(picking);
    // Empty after a cancel, an unreadable file or one over the limit; pickDisplayPicture has
    // already shown the toast for the last case.
    if (!picture)
        co_return;
    controller.addAd(CfdSettingsController::buildAdCreative(picture->bytes, picture->mime, picture->fileName));
}

}   // namespace

IdleAdsSection::IdleAdsSection(CfdSettingsController &controller, ImagePickerService &picker, QWidget *parent)
    : SectionCard(settingsIcon(QStringLiteral("image"), 20, theme::color(theme::kBrandTeal)),
                  l10n::tr("cfd_idle_screen_ads"), nullptr, parent),
      m_controller(controller), m_picker(picker)
{
    setObjectName(QStringLiteral("cfd_idle_screen_ads"));
    body()->addWidget(fieldLabel(l10n::tr("cfd_ad_creatives_up_to_6"), this));

    auto *scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("cfdAdStrip"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setFixedHeight(AdCreativeThumb::kSize + 16);
    auto *stripHolder = new QWidget(scroller);
    m_strip = new QHBoxLayout(stripHolder);
    m_strip->setContentsMargins(0, 0, 0, 0);
    m_strip->setSpacing(10);
    // The stretch stays the last item and pushes the tiles to the left. refreshStrip counts on it:
    // it clears down to one item and inserts in front of it.
    m_strip->addStretch(1);
    scroller->setWidget(stripHolder);
    body()->addWidget(scroller);

    auto *description = new QLabel(l10n::tr("cfd_ad_creatives_description"), this);
    description->setObjectName(QStringLiteral("cfdHint"));
    description->setWordWrap(true);
    body()->addWidget(description);
    body()->addWidget(dialogparts::divider(this));

    auto *showAds = new ToggleRow(
        l10n::tr("cfd_show_ads_on_idle_screen"), l10n::tr("cfd_ad_creatives_play_description"),
        [&controller](bool on) { controller.setShowAds(on); }, this);
    showAds->setObjectName(QStringLiteral("cfd_show_ads_on_idle_screen"));
    body()->addWidget(showAds);

    auto *choices = new QHBoxLayout;
    choices->setSpacing(16);
    auto *placementColumn = new QVBoxLayout;
    placementColumn->setSpacing(6);
    placementColumn->addWidget(fieldLabel(l10n::tr("cfd_placement"), this));
    auto *placement = new SegmentedToggle(
        {l10n::tr("cfd_banner_strip"), l10n::tr("cfd_full_screen")},
        [&controller](int index) {
            // Index 1 is the second label, full screen. The refresh below maps back the same way,
            // with any stored text other than "full" selecting the banner, so the order of labels
            // and these indexes must change together.
            controller.setAdPlacement(index == 1 ? QStringLiteral("full") : QStringLiteral("banner"));
        },
        this);
    placement->setObjectName(QStringLiteral("cfd_placement"));
    placementColumn->addWidget(placement);
    choices->addLayout(placementColumn, 3);
    auto *interval = new CfdDropdown(
        l10n::tr("cfd_rotate_every"),
        {{l10n::tr("cfd_3_sec"), 3000},
         {l10n::tr("cfd_5_sec"), 5000},
         {l10n::tr("cfd_10_sec"), 10000},
         {l10n::tr("cfd_15_sec"), 15000}},
        [&controller](const QVariant &value) {
            controller.setAdRotateMs(value.isValid() ? value.toInt() : kDefaultRotateMs);
        },
        this);
    interval->setObjectName(QStringLiteral("cfd_rotate_every"));
    choices->addWidget(interval, 2);
    body()->addLayout(choices);

    // Fills the controls from the controller, once now and again after each change signal. The
    // captured widgets are children of this section, and the connection ends with it.
    auto refresh = [this, &controller, showAds, placement, interval] {
        showAds->setValue(controller.showAds());
        placement->setSelectedIndex(controller.adPlacement() == QLatin1String("full") ? 1 : 0);
        interval->setValue(controller.adRotateMs());
        refreshStrip();
    };
    refresh();
    connect(&controller, &CfdSettingsController::changed, this, refresh);
}

// Compares id and Base64 length of the ads with what was last built, which is cheaper than
// comparing the pictures' text. A change signal that leaves these pairs alone, for example after a
// new rotation time, returns early and keeps the existing thumbs. Otherwise the whole strip is
// emptied and built again in list order.
void IdleAdsSection::refreshStrip()
{
    const QList<shop::AdCreative> ads = m_controller.ads();
    QList<std::pair<QString, qsizetype>> shown;
    for (const shop::AdCreative &ad : ads)
        shown.append({ad.id, ad.base64.size()});
    // Without m_built, a first call with no ads would find two equal empty lists and return before
    // the add tile was ever made.
    if (m_built && shown == m_shown)
        return;
    m_built = true;
    m_shown = shown;
    while (m_strip->count() > 1) {
        // Later: the tile being tapped may be the one that caused the change.
        QLayoutItem *item = m_strip->takeAt(0);
        // takeAt removes the widget from the layout only; it is still a child of the holder and
        // would stay visible until the delayed deletion, so it is hidden first.
        item->widget()->hide();
        item->widget()->deleteLater();
        // After takeAt the layout item belongs to the caller, and deleting it does not delete its
        // widget.
        delete item;
    }
    QWidget *holder = m_strip->parentWidget();
    int position = 0;
    for (const shop::AdCreative &ad : ads) {
        // The tints repeat: the thumb after the last tint starts again with the first.
        const QColor tint = theme::color(theme::kAdThumbTints[position % std::size(theme::kAdThumbTints)]);
        // The id is copied into the handler because ad belongs to a list that ends with this call.
        auto *thumb = new AdCreativeThumb(
            ad.name, ad.dataUri(), tint, [&controller = m_controller, id = ad.id] { controller.removeAd(id); }, holder);
        // With two ads the thumbs land at 0 and 1, the add tile at 2, and the stretch moves to 3.
        m_strip->insertWidget(position++, thumb);
    }
    // The tile is added at the maximum too; a tap then gives the toast from pickAdImage instead of
    // a picker.
    auto *add = new AddAdTile(
        [&controller = m_controller, &picker = m_picker] {
            // A QCoro task starts when called and carries on after its handle is dropped, so
            // nothing has to keep it.
            auto picking = pickAdImage(controller, picker);
            Q_UNUSED(picking);
        },
        holder);
    m_strip->insertWidget(position, add);
}

}   // namespace cfd
