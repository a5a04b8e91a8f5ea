#include "ordering_module/ordering/view/widgets/active_orders/kot_status_button.h"

#include "ordering_module/ordering/controller/order_provider.h"
#include "ordering_module/ordering/helper/kot_status_constants.h"
#include "shared/dialogs/dialog_parts.h"

#include <QCoro/QCoroSignal>

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ordering {

KotStatusDialog::KotStatusDialog(const QStringList &nextStatuses, QWidget *parent) : QDialog(parent)
{
    // A popup closes on a tap outside it, which leaves nothing chosen.
    setWindowFlags(Qt::Popup);
    setMaximumWidth(kMaxWidth);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addStretch();
    QToolButton *close = dialogparts::circleCloseButton(this);
    close->setObjectName(QStringLiteral("kotStatusClose"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    layout->addLayout(top);
    for (const QString &status : nextStatuses) {
        auto *option = new QToolButton(this);
        option->setProperty("variant", QStringLiteral("optionCard"));
        option->setProperty("status", status);
        option->setText(KotStatusConstants::localizedKotStatus(status));
        option->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(option, &QToolButton::clicked, this, [this, status] {
            m_chosen = status;
            accept();
        });
        layout->addWidget(option);
    }
}

QCoro::Task<std::optional<QString>> showKotStatusDialog(QWidget *parent, QString status, QString deliveryMethod)
{
    const QStringList next = KotStatusConstants::getNextStatuses(status, deliveryMethod);
    if (next.isEmpty())
        co_return std::nullopt;
    QPointer<KotStatusDialog> dialog = new KotStatusDialog(next, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return std::nullopt;
    const std::optional<QString> chosen = dialog->chosenStatus();
    dialog->deleteLater();
    co_return chosen;
}

KotStatusButton::KotStatusButton(OrderProvider *orders, const QString &status, const QString &deliveryMethod,
                                 const orders::ActiveOrderModel &order, const orders::OrderKotModel &ticket,
                                 QWidget *parent)
    : QAbstractButton(parent), m_orders(orders), m_status(status), m_deliveryMethod(deliveryMethod),
      m_orderId(order.orderId), m_kotId(ticket.kotId)
{
    setText(KotStatusConstants::localizedKotStatus(status));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { choose(); });
}

QSize KotStatusButton::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + 24, fontMetrics().height() + 16};
}

QCoro::Task<> KotStatusButton::choose()
{
    if (KotStatusConstants::getNextStatuses(m_status, m_deliveryMethod).isEmpty())
        co_return;
    const QString orderId = m_orderId;
    const QString kotId = m_kotId;
    OrderProvider *orders = m_orders;
    const std::optional<QString> chosen = co_await showKotStatusDialog(this, m_status, m_deliveryMethod);
    if (!chosen || !orders)
        co_return;
    // The board may rebuild this button while the status is applied.
    try {
        co_await orders->updateKotStatus(kotId, *chosen, orderId);
    } catch (const std::exception &error) {
        qWarning().noquote() << "updateKotStatus:" << QString::fromUtf8(error.what());
    }
}

void KotStatusButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KotStatusConstants::getStatusColor(m_status));
    painter.drawRoundedRect(rect(), 6, 6);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}   // namespace ordering
