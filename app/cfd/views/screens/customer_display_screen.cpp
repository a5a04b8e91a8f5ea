/*
 * Picks the screen for the provider's state and swaps screens with a fade. Each change of the
 * provider runs follow(): if the view stays the same, the current screen is recoloured and
 * refreshed in place; otherwise it is pictured, retired and replaced, and the picture fades out
 * over the new one. One hidden cart screen is kept as a spare, made after another screen's first
 * frame or left over from the last cart, so that a cart can appear without being built first.
 */
#include "cfd/views/screens/customer_display_screen.h"

#include "cfd/providers/customer_display_provider.h"
#include "cfd/views/screens/cart_screen.h"
#include "cfd/views/screens/error_fallback_screen.h"
#include "cfd/views/screens/idle_screen.h"
#include "cfd/views/screens/offer_screen.h"
#include "cfd/views/screens/payment_screen.h"
#include "cfd/views/screens/post_order_screen.h"
#include "cfd/views/screens/success_screen.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <utility>

namespace cfd {

namespace {

// Stands for a disabled display; the base class paints the black, so there is nothing to refresh.
class BlackScreen : public CfdScreenView {
public:
    BlackScreen(const CustomerDisplayProvider &display, QWidget *parent)
        : CfdScreenView(display, Background::black, parent)
    {
    }
    void refresh() override {}
};

}   // namespace

// The old screen's picture laid over the new one and faded out: the two
// blend as it goes. The pictures are kept from one change to the next, one
// for opaque screens and one for screens with clear parts (each in the
// format a grab gives them), so that a change does not take fresh memory.
class ScreenFade : public QWidget {
public:
    explicit ScreenFade(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
        m_animation.setStartValue(1.0);
        m_animation.setEndValue(0.0);
        m_animation.setDuration(CustomerDisplayScreen::kFadeMs);
        m_animation.setEasingCurve(QEasingCurve::InOutCubic);
        QObject::connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_opacity = value.toDouble();
            update();
        });
        // Only the pointer is cleared; the pictures themselves stay for the next change.
        QObject::connect(&m_animation, &QVariantAnimation::finished, this, [this] {
            hide();
            m_old = nullptr;
        });
    }

    // The screen drawn as QWidget::grab() draws it; false for an empty one.
    bool take(QWidget &screen)
    {
        const double ratio = screen.devicePixelRatioF();
        // Device pixels: a screen of 1000 by 600 at a ratio of 1.5 needs a picture of 1500 by 900.
        // The ratio set on the picture below lets render() and drawPixmap() go on working in the
        // screen's own units.
        const QSize size = screen.size() * ratio;
        if (size.isEmpty())
            return false;
        const bool opaque = screen.testAttribute(Qt::WA_OpaquePaintEvent);
        QPixmap &picture = opaque ? m_opaquePicture : m_clearPicture;
        if (picture.size() != size)
            picture = QPixmap(size);
        picture.setDevicePixelRatio(ratio);
        // A reused picture still holds the last screen, which would show through the clear parts;
        // an opaque screen paints over all of it.
        if (!opaque)
            picture.fill(Qt::transparent);
        screen.render(&picture, QPoint(), QRegion(screen.rect()),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
        m_taken = &picture;
        return true;
    }

    // Fades out the picture taken last.
    void start()
    {
        m_old = m_taken;
        m_opacity = 1;
        setGeometry(parentWidget()->rect());
        show();
        raise();
        // A start() on a running animation does nothing, so a change in the middle of a fade has
        // to stop it to begin again at full opacity. Stopping midway does not emit finished, so
        // m_old stays set.
        m_animation.stop();
        m_animation.start();
    }
    bool running() const { return m_animation.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_old)
            return;
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, *m_old);
    }

private:
    QVariantAnimation m_animation;
    QPixmap m_opaquePicture;
    QPixmap m_clearPicture;
    const QPixmap *m_taken = nullptr;
    const QPixmap *m_old = nullptr;
    double m_opacity = 1;
};

// The fade is made before the body runs, because rebuild() goes through follow(), which uses it.
CustomerDisplayScreen::CustomerDisplayScreen(const CustomerDisplayProvider &display, CfdLinks links,
                                             IntervalTimerFactory timers, QWidget *parent)
    : QWidget(parent), m_display(display), m_links(std::move(links)), m_timers(std::move(timers)),
      m_fade(new ScreenFade(this))
{
    connect(&display, &CustomerDisplayProvider::changed, this, &CustomerDisplayScreen::follow);
    rebuild();
}

CustomerDisplayScreen::~CustomerDisplayScreen() = default;

// Disabled wins over everything. The display mode then alters idle and offer alone: "cart_only"
// and "cart_payment_qr" show the cart for both, and "cart_idle_ads" turns an offer into idle.
// Cart, payment, success and post-order are the same in each mode, and an unknown mode alters
// nothing.
ShellView CustomerDisplayScreen::viewFor(bool enabled, CfdScreen screen, const QString &displayMode)
{
    if (!enabled)
        return ShellView::black;
    const bool cartOnly = displayMode == QLatin1String("cart_only") || displayMode == QLatin1String("cart_payment_qr");
    const bool idleAds = displayMode == QLatin1String("cart_idle_ads");
    switch (screen) {
    case CfdScreen::idle:
        return cartOnly ? ShellView::cart : ShellView::idle;
    case CfdScreen::offer:
        return cartOnly ? ShellView::cart : idleAds ? ShellView::idle : ShellView::offer;
    case CfdScreen::cart:
        return ShellView::cart;
    case CfdScreen::payment:
        return ShellView::payment;
    case CfdScreen::success:
        return ShellView::success;
    case CfdScreen::postOrder:
        return ShellView::postOrder;
    case CfdScreen::error:
        break;
    }
    return ShellView::error;
}

bool CustomerDisplayScreen::isFading() const
{
    return m_fade->running();
}

CfdScreenView *CustomerDisplayScreen::make(ShellView view)
{
    switch (view) {
    case ShellView::black:
        return new BlackScreen(m_display, this);
    case ShellView::idle:
        return new IdleScreen(m_display, m_links, m_timers, this);
    case ShellView::cart:
        // The exchange hands the spare over and empties the slot, so the screen is never both
        // current and spare.
        if (m_spareCart)
            return std::exchange(m_spareCart, nullptr);
        return new CartScreen(m_display, this);
    case ShellView::offer:
        return new OfferScreen(m_display, this);
    case ShellView::payment:
        return new PaymentScreen(m_display, this);
    case ShellView::success:
        return new SuccessScreen(m_display, this);
    case ShellView::postOrder:
        return new PostOrderScreen(m_display, m_links, this);
    case ShellView::error:
        break;
    }
    return new ErrorFallbackScreen(m_display, this);
}

// Drops the spare as well, as it was built with the old texts. With m_screen null, follow() makes
// a new screen even for an unchanged view, and without a fade.
void CustomerDisplayScreen::rebuild()
{
    delete std::exchange(m_spareCart, nullptr);
    delete m_screen;
    m_screen = nullptr;
    follow();
}

// Has to run while m_view still names the old screen's view: the cast to CartScreen rests on it. A
// cart is hidden and kept if there is no spare yet; other screens are deleted. The event filter
// goes first, so a kept screen no longer reports its paints here.
void CustomerDisplayScreen::retire(CfdScreenView *screen)
{
    screen->removeEventFilter(this);
    if (m_view == ShellView::cart && !m_spareCart) {
        screen->hide();
        m_spareCart = static_cast<CartScreen *>(screen);
    } else {
        delete screen;
    }
}

void CustomerDisplayScreen::prepareSpareCart()
{
    // Not before the screen's first frame: that comes first.
    if (!m_spareCart && m_view != ShellView::cart)
        m_screen->installEventFilter(this);
}

bool CustomerDisplayScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_screen && event->type() == QEvent::Paint) {
        // One paint is enough. The event itself is passed on, so the screen still draws this
        // frame.
        m_screen->removeEventFilter(this);
        // Once the frame is out.
        QTimer::singleShot(0, this, &CustomerDisplayScreen::makeSpareCart);
    }
    return QWidget::eventFilter(watched, event);
}

void CustomerDisplayScreen::makeSpareCart()
{
    // Checked again, because the view may have turned to the cart, or a spare may have been kept,
    // between the paint and this call.
    if (m_spareCart || m_view == ShellView::cart)
        return;
    m_spareCart = new CartScreen(m_display, this);
    m_spareCart->hide();
    m_spareCart->prepare();
}

void CustomerDisplayScreen::follow()
{
    const ShellView view = viewFor(m_display.enabled(), m_display.screen(), m_display.displayMode());
    const CfdColors colors = resolveColors(m_display.primaryColor(), m_display.liteColor());
    // setColors() also refreshes, so this one call brings new content as well as new colours to
    // the screen.
    if (m_screen && view == m_view) {
        m_screen->setColors(colors);
        return;
    }
    bool fade = false;
    if (m_screen) {
        // Pictured before retire(), which may delete the screen. A hidden window or an empty
        // screen gives no fade.
        fade = isVisible() && m_fade->take(*m_screen);
        retire(m_screen);
    }
    m_view = view;
    m_screen = make(view);
    m_screen->setGeometry(rect());
    // The first setColors() also fills the new screen, so it has its content and size before it is
    // shown.
    m_screen->setColors(colors);
    m_screen->show();
    if (fade)
        m_fade->start();
    // A newly made screen is stacked above its older siblings, so the fade is brought back on top.
    m_fade->raise();
    prepareSpareCart();
}

// The spare is left out: follow() gives it the current size when it comes into use.
void CustomerDisplayScreen::resizeEvent(QResizeEvent *)
{
    if (m_screen)
        m_screen->setGeometry(rect());
    m_fade->setGeometry(rect());
}

}   // namespace cfd
