#include "cfd/views/screens/customer_display_screen.h"

#include "cfd/providers/customer_display_provider.h"
#include "cfd/views/screens/cart_screen.h"
#include "cfd/views/screens/error_fallback_screen.h"
#include "cfd/views/screens/idle_screen.h"
#include "cfd/views/screens/offer_screen.h"
#include "cfd/views/screens/payment_screen.h"
#include "cfd/views/screens/post_order_screen.h"
#include "cfd/views/screens/success_screen.h"

#include <QPainter>
#include <QVariantAnimation>

namespace cfd {

namespace {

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
// blend as it goes.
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
        QObject::connect(&m_animation, &QVariantAnimation::finished, this, [this] {
            hide();
            m_old = QPixmap();
        });
    }

    void start(QPixmap old)
    {
        m_old = std::move(old);
        m_opacity = 1;
        setGeometry(parentWidget()->rect());
        show();
        raise();
        m_animation.stop();
        m_animation.start();
    }
    bool running() const { return m_animation.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, m_old);
    }

private:
    QVariantAnimation m_animation;
    QPixmap m_old;
    double m_opacity = 1;
};

CustomerDisplayScreen::CustomerDisplayScreen(const CustomerDisplayProvider &display, CfdLinks links,
                                             IntervalTimerFactory timers, QWidget *parent)
    : QWidget(parent), m_display(display), m_links(std::move(links)), m_timers(std::move(timers)),
      m_fade(new ScreenFade(this))
{
    connect(&display, &CustomerDisplayProvider::changed, this, &CustomerDisplayScreen::follow);
    rebuild();
}

CustomerDisplayScreen::~CustomerDisplayScreen() = default;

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

void CustomerDisplayScreen::rebuild()
{
    delete m_screen;
    m_screen = nullptr;
    follow();
}

void CustomerDisplayScreen::follow()
{
    const ShellView view = viewFor(m_display.enabled(), m_display.screen(), m_display.displayMode());
    const CfdColors colors = resolveColors(m_display.primaryColor(), m_display.liteColor());
    if (m_screen && view == m_view) {
        m_screen->setColors(colors);
        return;
    }
    QPixmap old;
    if (m_screen) {
        if (isVisible())
            old = m_screen->grab();
        delete m_screen;
    }
    m_view = view;
    m_screen = make(view);
    m_screen->setGeometry(rect());
    m_screen->setColors(colors);
    m_screen->show();
    if (!old.isNull())
        m_fade->start(std::move(old));
    m_fade->raise();
}

void CustomerDisplayScreen::resizeEvent(QResizeEvent *)
{
    if (m_screen)
        m_screen->setGeometry(rect());
    m_fade->setGeometry(rect());
}

}   // namespace cfd
