#include "online_order_module/view/widgets/dialogs/decline_order_dialog.h"

#include "core/sound/sound_player.h"
#include "localization/app_localizations.h"
#include "online_order_module/provider/online_order_provider.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace onlineorder {

DeclineOrderDialog::DeclineOrderDialog(QString orderId, OrderDialogServices services, QWidget *parent)
    : QDialog(parent), m_orderId(std::move(orderId)), m_services(std::move(services))
{
    setObjectName(QStringLiteral("DeclineOrderDialog"));
    const QString title = orderDialogTitle(l10n::tr("online_order_decline_order_title"), m_orderId);
    setWindowTitle(title);
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);

    m_close = dialogparts::addTitleRow(
        this, layout, title,
        dialogparts::tintedIcon(style(), QStyle::SP_BrowserStop, theme::color(theme::kFailureRed), 22));

    auto *label = new QLabel(l10n::tr("online_order_decline_order_reason_hint"), this);
    AppTextStyles::body(14).applyTo(label);
    layout->addWidget(label);
    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(QStringLiteral("reasonField"));
    m_reason->setPlaceholderText(l10n::tr("online_order_decline_order_reason_hint"));
    m_reason->setTabChangesFocus(true);
    m_reason->setFixedHeight(m_reason->fontMetrics().lineSpacing() * 3 + 16);
    layout->addWidget(m_reason);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(l10n::tr("online_order_cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    m_decline = new BusyButton(l10n::tr("online_order_decline_order"), QStringLiteral("danger"), this);
    m_decline->setObjectName(QStringLiteral("declineButton"));
    connect(m_decline, &QPushButton::clicked, this, [this] {
        auto declining = decline();
        Q_UNUSED(declining);   // runs on by itself
    });
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_decline);
    layout->addLayout(buttons);

    // Closing is refused only for a decline already running as the dialog opens.
    const bool running = m_services.desk && m_services.desk->isActionInFlight(m_orderId, OrderAction::decline);
    m_close->setEnabled(!running);
    m_cancel->setEnabled(!running);
    followDeskAndConnection(m_services, this, [this] { refresh(); });
}

void DeclineOrderDialog::refresh()
{
    const bool busy = m_services.desk && m_services.desk->isActionInFlight(m_orderId, OrderAction::decline);
    showServerAction(m_decline, busy, m_services.isOnline() && m_services.desk);
}

void DeclineOrderDialog::closeWith(bool answer)
{
    m_answer = answer;
    done(answer ? Accepted : Rejected);
}

QCoro::Task<> DeclineOrderDialog::decline()
{
    QPointer<DeclineOrderDialog> self(this);
    QPointer<OnlineOrderProvider> desk = m_services.desk;
    const QString reason = m_reason->toPlainText().trimmed();
    if (reason.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("online_order_decline_order_reason_hint"));
        co_return;
    }
    if (!desk || desk->isActionInFlight(m_orderId, OrderAction::decline))
        co_return;
    auto declining = desk->declineOrder(m_orderId, reason);
    // Refused: the desk has shown why, and the reason stays for another try.
    if (!co_await std::move(declining))
        co_return;
    SoundManager::stopAllSounds();
    if (self)
        self->closeWith(true);
}

}   // namespace onlineorder
