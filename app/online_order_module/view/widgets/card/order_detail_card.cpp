#include "online_order_module/view/widgets/card/order_detail_card.h"

#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "online_order_module/model/online_order_models.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/view/widgets/card/order_card_action_strip.h"
#include "online_order_module/view/widgets/card/order_countdown_chip.h"
#include "online_order_module/view/widgets/card/order_payment_status_badge.h"
#include "shared/controls/elided_label.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace onlineorder {

namespace {

constexpr int kCardRadius = 10;
constexpr int kCardIconSize = 18;

QLabel *cardIconLabel(const QString &asset, const QColor &tint, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(svgPixmap(asset, QSize(kCardIconSize, kCardIconSize), tint, parent->devicePixelRatioF()));
    label->setFixedSize(kCardIconSize, kCardIconSize);
    return label;
}

void setCardTextSize(QWidget *label, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    label->setFont(font);
}

}   // namespace

QString orderMethodPicture(const OrderDetailsModel &order)
{
    if (order.deliveryMethod == QLatin1String("Take Away"))
        return QStringLiteral("assets/takeAwayOnlineOrder.svg");
    if (order.deliveryMethod == QLatin1String("Home Delivery"))
        return QStringLiteral("assets/delivery.svg");
    return QStringLiteral("assets/dining.svg");
}

QString orderMethodLabel(const OrderDetailsModel &order)
{
    if (order.isPickup())
        return l10n::tr("online_order_self_collect");
    if (order.deliveryMethod == QLatin1String("Dine In"))
        return order.deliveryMethod + QStringLiteral(" - #") + order.tableNo;
    return order.deliveryMethod;
}

double cardTotalAmount(const OrderDetailsModel &order)
{
    return order.discountedAmount && *order.discountedAmount != 0 ? *order.discountedAmount : order.totalAmount;
}

OrderDetailCard::OrderDetailCard(const DeskServices &services, const OrderDetailsModel &order, OnlineOrderTab tab,
                                 bool isMobile, QWidget *parent)
    : QFrame(parent), m_services(services), m_orderId(order.orderId), m_tab(tab),
      m_shadow(new QGraphicsDropShadowEffect(this))
{
    setObjectName(QStringLiteral("orderDetailCard"));
    setAttribute(Qt::WA_StyledBackground, false);
    const int body = isMobile ? 13 : 15;
    const QColor grey = theme::color(theme::kGrey500);
    const QColor text = theme::color(theme::kTextPrimary);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    auto *title = new ElidedLabel(QStringLiteral("#") + order.orderId + QStringLiteral(" - ")
                                      + AppUtils::formatDateString(order.placedOrderTime),
                                  this);
    title->setObjectName(QStringLiteral("orderCardTitle"));
    setCardTextSize(title, body + 1, QFont::DemiBold);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(title, 1);
    head->addWidget(new OrderCountdownChip(services.desk, order.orderId, isMobile, this));
    head->addStretch(0);
    head->addWidget(new OrderPaymentStatusBadge(order.orderPaidStatus == 1, isMobile, this));
    column->addLayout(head);

    auto *info = new QHBoxLayout;
    info->setSpacing(6);
    info->addWidget(cardIconLabel(orderMethodPicture(order), text, this));
    auto *method = new QLabel(orderMethodLabel(order), this);
    method->setObjectName(QStringLiteral("orderCardMethod"));
    setCardTextSize(method, body);
    info->addWidget(method);
    info->addSpacing(10);
    info->addWidget(cardIconLabel(QStringLiteral("assets/chrome/person.svg"), text, this));
    auto *name = new ElidedLabel(order.userName, this);
    name->setObjectName(QStringLiteral("orderCardCustomer"));
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setCardTextSize(name, body);
    info->addWidget(name, 1);
    auto *total = new QLabel(l10n::tr("online_order_total") + QStringLiteral(": ")
                                 + CurrencyFormatter::toCurrency(cardTotalAmount(order)),
                             this);
    total->setObjectName(QStringLiteral("orderCardTotal"));
    setCardTextSize(total, body, QFont::DemiBold);
    info->addWidget(total);
    column->addLayout(info);

    if (order.deliveryMethod == QLatin1String("Home Delivery")) {
        auto *where = new QHBoxLayout;
        where->setSpacing(6);
        where->addWidget(cardIconLabel(QStringLiteral("assets/chrome/location.svg"), grey, this), 0, Qt::AlignTop);
        auto *address = new QLabel(order.address, this);
        address->setObjectName(QStringLiteral("orderCardAddress"));
        address->setWordWrap(true);
        setCardTextSize(address, body - 1);
        where->addWidget(address, 1);
        column->addLayout(where);
    }

    m_strip = new OrderCardActionStrip(services, order, tab, isMobile, this);
    column->addWidget(m_strip);

    m_shadow->setOffset(0, 2);
    setGraphicsEffect(m_shadow);
    if (services.desk)
        connect(services.desk, &OnlineOrderProvider::changed, this, &OrderDetailCard::followSelection);
    m_selected = selectedNow();
    applyLook();
}

OrderDetailCard::~OrderDetailCard() = default;

bool OrderDetailCard::selectedNow() const
{
    const OnlineOrderProvider *desk = m_services.desk;
    if (!desk || desk->selectedTab() != m_tab)
        return false;
    const std::optional<OrderDetailsModel> &chosen = desk->tabState(m_tab).selectedOrder;
    return chosen && chosen->orderId == m_orderId;
}

void OrderDetailCard::followSelection()
{
    const bool selected = selectedNow();
    if (selected == m_selected)
        return;
    m_selected = selected;
    applyLook();
}

void OrderDetailCard::applyLook()
{
    QColor glow = theme::color(m_selected ? theme::kBrandTeal : theme::kBlack);
    glow.setAlphaF(m_selected ? 0.35 : 0.08);
    m_shadow->setColor(glow);
    m_shadow->setBlurRadius(m_selected ? 14 : 6);
    update();
}

void OrderDetailCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = m_selected ? 2 : 1;
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, kCardRadius, kCardRadius);
    painter.fillPath(shape, theme::color(theme::kWhite));
    painter.setPen(QPen(theme::color(m_selected ? theme::kBrandTeal : theme::kGrey300), pen));
    painter.drawPath(shape);
}

}   // namespace onlineorder
