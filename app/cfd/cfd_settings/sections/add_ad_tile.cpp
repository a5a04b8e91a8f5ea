/*
 * A tool button that breaks its own caption into lines to fit the fixed tile. The unbroken text is
 * kept in m_caption, so each font change breaks the caption afresh from the original and not from
 * lines made for the previous font.
 */
#include "cfd/cfd_settings/sections/add_ad_tile.h"

#include "cfd/cfd_settings/sections/ad_creative_thumb.h"
#include "cfd/cfd_settings/sections/section_parts.h"
#include "localization/app_localizations.h"
#include "shared/controls/line_breaks.h"
#include "shared/theme/app_theme.h"

#include <QEvent>

namespace cfd {

AddAdTile::AddAdTile(std::function<void()> onTap, QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("cfdAddAdTile"));
    setFixedSize(AdCreativeThumb::kSize, AdCreativeThumb::kSize);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIcon(QIcon(settingsIcon(QStringLiteral("add_photo"), 28, theme::color(theme::kBrandTeal))));
    setIconSize(QSize(28, 28));
    m_caption = l10n::tr("cfd_add_image_gif");
    showCaption();
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, [handler = std::move(onTap)] { handler(); });
}

void AddAdTile::changeEvent(QEvent *event)
{
    QToolButton::changeEvent(event);
    // Line widths depend on the font, so breaks made for the old one may no longer fit.
    if (event->type() == QEvent::FontChange)
        showCaption();
}

void AddAdTile::showCaption()
{
    constexpr int kSideRoom = 8;
    // The lines get 96 - 2 * 8 = 80 of the tile's width.
    setText(brokenIntoLines(m_caption, font(), AdCreativeThumb::kSize - 2 * kSideRoom));
}

}   // namespace cfd
