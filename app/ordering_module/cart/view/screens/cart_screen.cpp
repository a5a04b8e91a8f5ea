/*
 * Shows the cart content in a frame that is thrown away and built again when the window passes
 * between wide and narrow. Resize and show events measure the width and call rebuild, which
 * returns at once if the layout already fits. A narrow frame gets the top bar and, when the
 * registry offers adding by barcode, a wrapper that listens for a reader. The cart and the scroll
 * position come from outside, so neither is lost with a frame.
 */
#include "ordering_module/cart/view/screens/cart_screen.h"

#include "ordering_module/cart/cart_provider.h"
#include "shared/navigation/app_registry.h"
#include "ordering_module/cart/view/widgets/cart_content.h"
#include "ordering_module/view/widgets/clear_cart_dialog.h"
#include "ordering_module/view/widgets/custom_icon_button.h"
#include "core/di/service_registry.h"
#include "shared/scanner/hid_barcode_scope.h"
#include "shared/svg_picture.h"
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
    // Starts out wide; the first resize or show event measures the real width and corrects it.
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
    // Pops only while this page is on top, since otherwise the pop would take away some other
    // page.
    if (navigatorKey().current() == this)
        navigatorKey().pop();
}

void CartScreen::rebuild(bool narrow)
{
    if (m_built && narrow == m_narrow)
        return;
    m_built = true;
    m_narrow = narrow;
    // The old frame is hidden at once but deleted later, from the event loop, so that widgets
    // whose events are still being handled do not vanish under them.
    if (m_frame) {
        m_frame->hide();
        m_frame->deleteLater();
    }
    auto *frame = new QWidget;
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (narrow) {
        auto *bar = new QWidget(frame);
        bar->setObjectName(QStringLiteral("cartTopBar"));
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
            scan->setIcon(QIcon(svgPixmap(QStringLiteral("assets/chrome/barcode.svg"), QSize(24, 24), Qt::black)));
            scan->setIconSize(QSize(24, 24));
            scan->setToolTip(l10n::tr("menu_screen_scan_barcode"));
            scan->setAutoRaise(true);
            connect(scan, &QToolButton::clicked, this,
                    [] { nav::registry().callIfOffered<nav::Id::ScanAndAddToCart>(); });
            row->addWidget(scan);
        }
        CartProvider *cart = &m_cart;
        auto *clear = new CustomIconButton(
            l10n::tr("menu_screen_clear_cart"), QStringLiteral("assets/clearCart.svg"),
            [this, cart] { ClearCartDialog::present(*cart, this); }, {}, nullptr, bar);
        clear->setObjectName(QStringLiteral("clearCartButton"));
        row->addWidget(clear);
        column->addWidget(bar);
    }
    // The callbacks below are handed to other widgets, so they hold a guarded pointer and do
    // nothing once the screen is gone.
    const QPointer<CartScreen> self(this);
    m_content = new CartContent(
        m_cart, narrow, m_scroll,
        [self] {
            if (self)
                self->close();
        },
        frame);
    column->addWidget(m_content, 1);
    m_frame = frame;
    // Offered or not is decided when the frame is built, so a barcode entry registered later takes
    // effect only with the next rebuild.
    if (narrow && nav::registry().offers(nav::Id::AddBarcodeToCart)) {
        // A code typed by a barcode reader while this page is on top goes
        // into the cart.
        m_frame = new HidBarcodeScope(
            frame,
            [self](const QString &code) {
                if (self && navigatorKey().current() == self.data())
                    nav::registry().callIfOffered<nav::Id::AddBarcodeToCart>(self.data(), code);
            },
            true, this);
    }
    // The plain frame was made without a parent; from here on the screen owns whichever widget
    // became the outer one.
    m_frame->setParent(this);
    layout()->addWidget(m_frame);
}
