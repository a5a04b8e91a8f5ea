/*
 * Builds the question shown before a void reason is deleted: a painted badge, a title, the message
 * and two answer buttons in one column. The dialog deletes nothing itself; whoever opens it acts
 * on its accepted signal.
 */
#include "settings/void_reason/view/void_reason_delete_dialog.h"

#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

namespace {

constexpr int kBadgeSize = 56;

// The pale red disc with the red bin in it.
QPixmap deleteBadge(const QStyle *style, qreal ratio)
{
    // Sized in device pixels, then given the ratio so that the drawing below works in logical
    // ones. At ratio 2 the pixmap has 112 x 112 pixels but still measures 56 x 56 in the label.
    QPixmap badge(QSize(kBadgeSize, kBadgeSize) * ratio);
    badge.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, and the corners outside the disc are never painted, so
    // they must be cleared first.
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CustomColors::liteFrom(theme::color(theme::kFailureRed)));
    painter.drawEllipse(QRectF(0, 0, kBadgeSize, kBadgeSize));
    const QPixmap bin =
        dialogparts::tintedIcon(style, QStyle::SP_TrashIcon, theme::color(theme::kFailureRed), kBadgeSize / 2);
    // The bin is requested at half the badge's size, so an offset of a quarter centres it: 14 + 28
    // + 14 = 56.
    painter.drawPixmap(QPointF(kBadgeSize / 4.0, kBadgeSize / 4.0), bin);
    return badge;
}

}   // namespace

VoidReasonDeleteDialog::VoidReasonDeleteDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("voidReasonDeleteDialog"));
    setWindowTitle(l10n::tr("setting_delete_reason"));
    setMaximumWidth(320);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto *badge = new QLabel(this);
    badge->setPixmap(deleteBadge(style(), devicePixelRatioF()));
    badge->setAlignment(Qt::AlignCenter);
    column->addWidget(badge);
    auto *title = new QLabel(l10n::tr("setting_delete_reason"), this);
    title->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(18).applyTo(title);
    column->addWidget(title);
    auto *message = new QLabel(l10n::tr("setting_are_you_sure_you_want_to_delete_this_reason"), this);
    message->setAlignment(Qt::AlignCenter);
    // Lets a long translation wrap within the dialog's maximum width.
    message->setWordWrap(true);
    AppTextStyles::body(14).applyTo(message);
    column->addWidget(message);

    const dialogparts::AnswerButtons answers = dialogparts::addAnswerButtons(
        this, column, l10n::tr("setting_cancel"), l10n::tr("setting_delete"), QStringLiteral("deleteButton"), "danger");
    m_cancel = answers.reject;
    m_delete = answers.accept;
}

}   // namespace settings
