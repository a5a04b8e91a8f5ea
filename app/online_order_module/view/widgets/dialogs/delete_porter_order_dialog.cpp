#include "online_order_module/view/widgets/dialogs/delete_porter_order_dialog.h"

#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "online_order_module/provider/online_order_provider.h"
#include "shared/controls/busy_button.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace onlineorder {

DeletePorterOrderDialog::DeletePorterOrderDialog(QString courierOrderId, QString deliveryPartner,
                                                 OrderDialogServices services, QWidget *parent)
    : QDialog(parent), m_courierOrderId(std::move(courierOrderId)), m_deliveryPartner(std::move(deliveryPartner)),
      m_services(std::move(services))
{
    setObjectName(QStringLiteral("DeletePorterOrderDialog"));
    setWindowTitle(l10n::tr("online_order_cancel_order"));
    setFixedWidth(400);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(14);

    const QPixmap picture =
        svgPixmap(QStringLiteral("assets/porterDelete.svg"), QSize(120, 120), std::nullopt, devicePixelRatioF());
    if (!picture.isNull()) {
        auto *image = new QLabel(this);
        image->setPixmap(picture);
        image->setAlignment(Qt::AlignCenter);
        layout->addWidget(image);
    }
    auto *title = new QLabel(l10n::tr("online_order_cancel_order"), this);
    title->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(18).applyTo(title);
    layout->addWidget(title);
    auto *message = new QLabel(
        l10n::fillTokens(l10n::tr("online_order_confirm_cancel_partner_delivery"), {{"{partner}", m_deliveryPartner}}),
        this);
    message->setObjectName(QStringLiteral("message"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    AppTextStyles::body(15).applyTo(message);
    layout->addWidget(message);

    auto *buttons = new QHBoxLayout;
    m_no = new QPushButton(l10n::tr("online_order_no"), this);
    m_no->setObjectName(QStringLiteral("noButton"));
    m_no->setProperty("variant", "outlined");
    m_no->setAutoDefault(false);
    m_no->setFixedHeight(50);
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
    m_yes = new BusyButton(l10n::tr("online_order_yes"), QStringLiteral("danger"), this);
    m_yes->setObjectName(QStringLiteral("yesButton"));
    m_yes->setFixedHeight(50);
    connect(m_yes, &QPushButton::clicked, this, [this] {
        auto confirming = confirm();
        Q_UNUSED(confirming);   // runs on by itself
    });
    buttons->addWidget(m_no, 1);
    buttons->addWidget(m_yes, 1);
    layout->addLayout(buttons);

    followDeskAndConnection(m_services, this, [this] { refresh(); });
}

void DeletePorterOrderDialog::refresh()
{
    const bool busy =
        m_services.desk && m_services.desk->isActionInFlight(m_courierOrderId, OrderAction::cancelDelivery);
    showServerAction(m_yes, busy, m_services.isOnline());
}

QCoro::Task<> DeletePorterOrderDialog::confirm()
{
    QPointer<DeletePorterOrderDialog> self(this);
    QPointer<OnlineOrderProvider> desk = m_services.desk;
    if (desk && desk->isActionInFlight(m_courierOrderId, OrderAction::cancelDelivery))
        co_return;
    if (desk && m_deliveryPartner == QLatin1String("LalaMove")) {
        auto cancelling = desk->deleteLalamoveOrder(m_courierOrderId);
        co_await std::move(cancelling);
    } else if (desk && m_deliveryPartner == QLatin1String("Porter")) {
        auto cancelling = desk->deletePorterOrder(m_courierOrderId);
        co_await std::move(cancelling);
    }
    if (self) {
        self->m_confirmed = true;
        self->accept();
    }
}

}   // namespace onlineorder
