/*
 * Shows a centred picture with a title and a hint under it, sized for a phone or for a wider
 * window. The constructor builds the labels and relayout gives them their sizes; resizing and
 * showing run relayout again, which does its work only when the phone answer has changed.
 */
#include "admin_module/tax_module/widgets/tax_empty_state.h"

#include "localization/app_localizations.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tax {

TaxEmptyState::TaxEmptyState(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("taxEmptyState"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addStretch(1);
    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignCenter);
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    m_title = new QLabel(l10n::tr("no_taxes_found"), this);
    m_title->setObjectName(QStringLiteral("taxEmptyTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    m_hint = new QLabel(l10n::tr("add_your_first_tax_registration_to_get_started"), this);
    m_hint->setObjectName(QStringLiteral("taxEmptyHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);
    column->addStretch(1);
    relayout();
}

void TaxEmptyState::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// The widget may have been placed in its window after the constructor ran, so the choice is made
// again here.
void TaxEmptyState::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

void TaxEmptyState::relayout()
{
    const bool phone = Responsive::isMobile(this);
    // m_phone starts empty and an empty optional equals neither true nor false, so the
    // constructor's call gets past this check.
    if (m_phone == phone)
        return;
    m_phone = phone;
    // On a phone the box is 200 by 150 and the picture 150 square; otherwise both are 200 square.
    const QSize picture(200, phone ? 150 : 200);
    m_picture->setFixedSize(picture);
    // The picture keeps its proportions inside the box.
    const int side = std::min(picture.width(), picture.height());
    m_picture->setPixmap(
        svgPixmap(QStringLiteral("assets/tax.svg"), QSize(side, side), std::nullopt, devicePixelRatioF()));
    AppTextStyles::body(phone ? 16 : 18, theme::color(theme::kGrey500)).applyTo(m_title);
    AppTextStyles::body(phone ? 12 : 14, theme::color(theme::kGrey500).lighter(125)).applyTo(m_hint);
}

}   // namespace tax
