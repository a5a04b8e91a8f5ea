/*
 * Asks before a coupon is deleted and keeps the dialog open, with its delete button busy, while
 * the provider works. The busy state is read from the provider on each changed signal rather than
 * kept here. The request runs under the provider, so it goes on when the dialog is closed early,
 * and the dialog accepts only if it is still there and visible at the end.
 */
#include "admin_module/coupon_module/view/delete_coupon_dialog.h"

#include "admin_module/coupon_module/coupon_provider.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace coupon {

DeleteCouponDialog::DeleteCouponDialog(CouponProvider &coupons, int id, QWidget *parent)
    : QDialog(parent), m_coupons(coupons), m_id(id)
{
    setObjectName(QStringLiteral("deleteCouponDialog"));
    setWindowTitle(l10n::tr("delete_coupon"));
    setFixedWidth(400);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(dialogparts::tintedIcon(style(), QStyle::SP_TrashIcon, theme::color(theme::kFailureRed), 48));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto *title = new QLabel(l10n::tr("delete_coupon"), this);
    title->setAlignment(Qt::AlignCenter);
    AppTextStyles::poppins(std::nullopt, 24, QFont::Bold).applyTo(title);
    column->addWidget(title);
    auto *message = new QLabel(l10n::tr("delete_coupon_confirm"), this);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    AppTextStyles::body(16).applyTo(message);
    column->addWidget(message);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *cancel = new QPushButton(l10n::tr("cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", "outlined");
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press
    // cancel.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel, 1);
    m_delete = new BusyButton(l10n::tr("delete"), QStringLiteral("danger"), this);
    m_delete->setObjectName(QStringLiteral("deleteCouponButton"));
    buttons->addWidget(m_delete, 1);
    column->addLayout(buttons);
    // The delete button deletes and closes when done, not at once.
    connect(m_delete, &QPushButton::clicked, this, [this] {
        // Ignores further presses while a deletion runs, so one coupon is not requested twice.
        if (m_coupons.isDeleting())
            return;
        // Cancelling can destroy the dialog before the task ends, and the callback is tied to the
        // provider, not to the dialog. The guarded pointer then reads as null, where a captured
        // `this` would dangle.
        QPointer<DeleteCouponDialog> self(this);
        auto deleting = m_coupons.deleteCouponCode(m_id);
        QCoro::connect(std::move(deleting), &m_coupons, [self] {
            // A dialog that is already hidden has its result, and accepting it now would overwrite
            // a rejection.
            if (self && self->isVisible())
                self->accept();
        });
    });
    connect(&m_coupons, &CouponProvider::changed, this, &DeleteCouponDialog::refresh);
    // Shows the right state from the start, in case the provider is already deleting when the
    // dialog opens.
    refresh();
    constexpr int kGrowInMs = 100;
    dialogparts::growIn(this, kGrowInMs);
}

void DeleteCouponDialog::refresh()
{
    m_delete->setBusy(m_coupons.isDeleting());
}

}   // namespace coupon
