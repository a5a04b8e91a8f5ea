/*
 * Shows short messages as a stack of cards in the top right corner of a window. The public calls
 * lead to show(), which finds a host window, gets the single overlay onto it and adds a card
 * there. The overlay owns the cards and a repeating timer that closes those whose time is up.
 * Host, clock and check interval live in one shared state, read when a toast is added or checked.
 * These are widgets, so calls belong on the GUI thread.
 */
#include "shared/toast/custom_toast.h"

#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using std::chrono::milliseconds;

// Counts from the first call. Only differences between readings matter, and a change of the
// system's wall clock does not disturb them.
milliseconds steadyNow()
{
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return milliseconds(started.elapsed());
}

// The host is not owned: the pointer turns null when that window is destroyed. An empty clock
// means steadyNow().
struct ToastState {
    QPointer<QWidget> host;
    CustomToast::Clock clock;
    milliseconds checkInterval{100};
};

ToastState &state()
{
    static ToastState s;
    return s;
}

milliseconds now()
{
    return state().clock ? state().clock() : steadyNow();
}

// Drawn in code on a transparent 20 by 20 pixmap, so it can take whatever colour the card needs.
QPixmap bellIcon(const QColor &color)
{
    const int size = 20;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    QPainterPath bell;
    bell.moveTo(10, 2.5);
    bell.cubicTo(5.5, 2.5, 4.5, 6.5, 4.5, 9.5);
    bell.lineTo(4.5, 13);
    bell.lineTo(2.5, 15.5);
    bell.lineTo(17.5, 15.5);
    bell.lineTo(15.5, 13);
    bell.lineTo(15.5, 9.5);
    bell.cubicTo(15.5, 6.5, 14.5, 2.5, 10, 2.5);
    p.drawPath(bell);
    p.drawEllipse(QPointF(10, 17.3), 2.0, 2.0);
    return pixmap;
}

// One card on the stack.
class ToastCard : public QFrame {
public:
    ToastCard(CustomToast::Kind kind, const QString &message, milliseconds shownAt, QWidget *parent)
        : QFrame(parent), kind(kind), message(message), shownAt(shownAt)
    {
        // Both failure kinds are red and the others teal. Information alone is a light card: black
        // text and a teal bell, where the rest have both in white.
        const bool failure = kind == CustomToast::Kind::Failure || kind == CustomToast::Kind::DetailedFailure;
        const QColor tint = theme::color(failure ? theme::kFailureRed : theme::kBrandTeal);
        const bool light = kind == CustomToast::Kind::Information;
        const QColor text = light ? theme::color(theme::kBlack) : theme::color(theme::kWhite);
        const bool asBody = kind == CustomToast::Kind::Information || kind == CustomToast::Kind::DetailedFailure;

        setObjectName(QStringLiteral("toastCard"));
        setFixedWidth(theme::kToastWidth);
        // Set before the card is first shown, because a style sheet reads properties when it
        // polishes the widget.
        setProperty("failure", failure);
        setProperty("light", light);

        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 8, 10);
        row->setSpacing(10);
        auto *icon = new QLabel(this);
        icon->setPixmap(bellIcon(light ? tint : text));
        row->addWidget(icon, 0, Qt::AlignTop);

        auto *label = new QLabel(message, this);
        label->setObjectName(QStringLiteral("toastMessage"));
        label->setWordWrap(true);
        (asBody ? AppTextStyles::body(13, text) : AppTextStyles::semiBold(14, text)).applyTo(label);
        row->addWidget(label, 1);

        auto *close = new QToolButton(this);
        close->setObjectName(QStringLiteral("toastClose"));
        close->setText(QStringLiteral("✕"));
        close->setAutoRaise(true);
        close->setCursor(Qt::PointingHandCursor);
        row->addWidget(close, 0, Qt::AlignTop);
        connect(close, &QToolButton::clicked, this, [this] { dismiss(); });
    }

    // Defined after ToastOverlay, as its body needs that class complete.
    void dismiss();

    const CustomToast::Kind kind;
    const QString message;
    const milliseconds shownAt;
};

// The stack of cards, a child of the host window sized to its cards so that
// it never takes input meant for the window.
class ToastOverlay : public QWidget {
public:
    explicit ToastOverlay(QWidget *host) : QWidget(host)
    {
        setObjectName(QStringLiteral("toastOverlay"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(theme::kToastSpacing);
        // The overlay follows the layout's size hint, so it grows and shrinks with its cards.
        m_layout->setSizeConstraint(QLayout::SetFixedSize);
        host->installEventFilter(this);
        m_timer.setSingleShot(false);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { closeExpired(); });
    }

    void attachTo(QWidget *host)
    {
        if (parentWidget() == host)
            return;
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        // Changing the parent hides a widget, so it is shown again below if cards are still up.
        setParent(host);
        host->installEventFilter(this);
        if (!m_layout->isEmpty())
            QWidget::show();
        place();
    }

    void add(CustomToast::Kind kind, const QString &message)
    {
        // The newest card goes on top, so the last one is the oldest. With a limit of 5, a sixth
        // toast pushes out the first.
        m_layout->insertWidget(0, new ToastCard(kind, message, now(), this));
        while (m_layout->count() > theme::kToastMaxStacked)
            remove(cards().constLast());
        // Set on each add, so a changed interval takes effect with the next toast.
        m_timer.setInterval(int(state().checkInterval.count()));
        if (!m_timer.isActive())
            m_timer.start();
        QWidget::show();
        place();
    }

    // Returns a separate list, newest first, so callers can remove cards while looping over it.
    QList<ToastCard *> cards() const
    {
        QList<ToastCard *> list;
        for (int i = 0; i < m_layout->count(); ++i) {
            if (auto *card = dynamic_cast<ToastCard *>(m_layout->itemAt(i)->widget()))
                list.append(card);
        }
        return list;
    }

    void remove(ToastCard *card)
    {
        // Leaving the layout at once lowers the count that add() loops on. Deletion waits for the
        // event loop, because the call may come from the card's own close button.
        m_layout->removeWidget(card);
        card->hide();
        card->deleteLater();
        if (m_layout->isEmpty()) {
            m_timer.stop();
            hide();
        }
        place();
    }

    void closeExpired()
    {
        // One reading serves the whole pass. A card shown at 1000 ms is due at 4000 ms and goes at
        // the first check from then on.
        const milliseconds current = now();
        for (ToastCard *card : cards()) {
            if (current - card->shownAt >= theme::kToastDuration)
                remove(card);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        // The event is passed on, so the host still handles it.
        return QWidget::eventFilter(watched, event);
    }

private:
    void place()
    {
        QWidget *host = parentWidget();
        if (!host)
            return;
        // The size must be settled before the move uses width(). In a host 1000 wide, a card of
        // 340 and a margin of 16 put the left edge at 644.
        adjustSize();
        // Top right whatever the language direction.
        move(host->width() - width() - theme::kToastMargin, theme::kToastMargin);
        raise();
    }

    QVBoxLayout *m_layout;
    QTimer m_timer;
};

void ToastCard::dismiss()
{
    if (auto *overlay = dynamic_cast<ToastOverlay *>(parentWidget()))
        overlay->remove(this);
}

// The overlay is a child of its host and dies with it, cards included. The pointer then reads null
// and the next toast builds a new overlay.
QPointer<ToastOverlay> &overlaySlot()
{
    static QPointer<ToastOverlay> overlay;
    return overlay;
}

// A host that was set wins over the active window. Null means there is nowhere to draw.
QWidget *hostWindow()
{
    if (state().host)
        return state().host;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && !(top->windowFlags() & Qt::Popup))
            return top;
    }
    return nullptr;
}

// When the host changes, the existing overlay moves over with the cards still on it.
ToastOverlay *overlayFor(QWidget *host)
{
    QPointer<ToastOverlay> &overlay = overlaySlot();
    if (!overlay)
        overlay = new ToastOverlay(host);
    else
        overlay->attachTo(host);
    return overlay;
}

}   // namespace

void CustomToast::showCustomToast(const QString &message)
{
    show(Kind::Success, message);
}

void CustomToast::showFailedCustomToast(const QString &message)
{
    show(Kind::Failure, message);
}

void CustomToast::showToast(const QString &message)
{
    show(Kind::Information, message);
}

void CustomToast::showDetailedFailedCustomToast(const QString &message)
{
    show(Kind::DetailedFailure, message);
}

void CustomToast::show(Kind kind, const QString &message)
{
    QWidget *host = hostWindow();
    if (!host) {
        // With no window the message is only logged; it is not kept for later and does not appear
        // in shown().
        qInfo().noquote() << "toast:" << message;
        return;
    }
    overlayFor(host)->add(kind, message);
}

// Cards already up stay where they are until the next toast moves the overlay. Null goes back to
// choosing a window.
void CustomToast::setHost(QWidget *window)
{
    state().host = window;
}

// Cards keep the time they were shown at, so after a swap their age mixes two clocks: shown at
// 5000, read as 0 on the new one, a card waits until 8000.
void CustomToast::setClock(Clock clock)
{
    state().clock = std::move(clock);
}

void CustomToast::setCheckInterval(std::chrono::milliseconds interval)
{
    state().checkInterval = interval;
}

QList<CustomToast::Shown> CustomToast::shown()
{
    QList<Shown> list;
    // Reads the slot directly, so asking never creates an overlay.
    if (ToastOverlay *overlay = overlaySlot()) {
        for (const ToastCard *card : overlay->cards())
            list.append(Shown{card->kind, card->message});
    }
    return list;
}

// The same pass as the timer's, for closing due cards without waiting for a tick.
void CustomToast::closeExpired()
{
    if (ToastOverlay *overlay = overlaySlot())
        overlay->closeExpired();
}

void CustomToast::closeAll()
{
    if (ToastOverlay *overlay = overlaySlot()) {
        // Removing the last card also stops the timer and hides the overlay, which is kept for the
        // next toast.
        for (ToastCard *card : overlay->cards())
            overlay->remove(card);
    }
}
