#include "ordering_module/cart/view/screens/cart_screen.h"

#include "ordering_module/cart/cart_provider.h"
#include "shared/navigation/app_registry.h"
#include "ordering_module/cart/view/widgets/cart_content.h"
#include "ordering_module/view/widgets/clear_cart_dialog.h"
#include "ordering_module/view/widgets/custom_icon_button.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

CartScreen::CartScreen(QWidget *parent) : CartScreen(getIt().get<CartProvider>(), nullptr, parent) {}

CartScreen::CartScreen(CartProvider &cart, CartScrollPosition *scroll, QWidget *parent)
    : QWidget(parent), m_cart(cart), m_scroll(scroll)
{
    setObjectName(QStringLiteral("cartScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    rebuild(false);
}

void CartScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rebuild(Responsive::isMobile(this));
}

void CartScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    rebuild(Responsive::isMobile(this));
}

void CartScreen::close()
{
    if (navigatorKey().current() == this)
        navigatorKey().pop();
}

void CartScreen::rebuild(bool narrow)
{
    if (m_built && narrow == m_narrow)
        return;
    m_built = true;
    m_narrow = narrow;
    if (m_frame) {
        m_frame->hide();
        m_frame->deleteLater();
    }
    m_frame = new QWidget(this);
    auto *column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (narrow) {
        auto *bar = new QWidget(m_frame);
        bar->setObjectName(QStringLiteral("cartTopBar"));
        bar->setStyleSheet(QStringLiteral("#cartTopBar { background: white; }"));
        auto *row = new QHBoxLayout(bar);
        auto *back = new QToolButton(bar);
        back->setObjectName(QStringLiteral("cartBackButton"));
        back->setArrowType(Qt::LeftArrow);
        back->setAutoRaise(true);
        connect(back, &QToolButton::clicked, this, &CartScreen::close);
        row->addWidget(back);
        row->addStretch();
        if (nav::registry().offers(nav::Id::ScanAndAddToCart)) {
            auto *scan = new QToolButton(bar);
            scan->setObjectName(QStringLiteral("cartScanButton"));
            scan->setText(QStringLiteral("QR"));
            scan->setAutoRaise(true);
            connect(scan, &QToolButton::clicked, this, [] { nav::registry().callIfOffered<nav::Id::ScanAndAddToCart>(); });
            row->addWidget(scan);
        }
        CartProvider *cart = &m_cart;
        auto *clear = new CustomIconButton(l10n::tr("menu_screen_clear_cart"), QStringLiteral("assets/clearCart.svg"),
                                           [this, cart] { ClearCartDialog::present(*cart, this); }, {}, nullptr, bar);
        clear->setObjectName(QStringLiteral("clearCartButton"));
        row->addWidget(clear);
        column->addWidget(bar);
    }
    const QPointer<CartScreen> self(this);
    m_content = new CartContent(m_cart, narrow, m_scroll, [self] {
        if (self)
            self->close();
    }, m_frame);
    column->addWidget(m_content, 1);
    layout()->addWidget(m_frame);
}
