/*
 * Shows a given widget in a draggable card on a frameless modal dialog laid over the parent
 * window. The window's mask is kept equal to the card's rectangle. Mouse events on the handle
 * reach eventFilter(), which turns them into dragBy() steps, and a move or resize of the card sets
 * the mask again. Closing passes through reject(), which resets the holder's fields.
 */
#include "ManageTable/service_management/view/forms/floating_modal.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/view/forms/forms_style.h"
#include "shared/dialogs/dialog_waiter.h"

#include <QCoro/QCoroSignal>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace managetable {

// `child` is moved into the card, so the dialog's widget tree owns it from here on. `holder` is
// kept by reference and must outlive the dialog.
FloatingModal::FloatingModal(QWidget *child, const QString &title, double width, AddServiceProvider &holder,
                             QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr, Qt::FramelessWindowHint | Qt::Dialog), m_holder(holder)
{
    setObjectName(QStringLiteral("floatingModal"));
    setModal(true);

    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("floatingCard"));
    m_card->setFixedWidth(int(width));
    // The dialog covers the window but shows only its card: a see-through
    // window would draw black without a compositor. The shared backdrop dims
    // the page and draws the card's frame and shadow inside the window.
    m_card->installEventFilter(this);
    setProperty("backdropFrame", QVariant::fromValue<QObject *>(m_card));

    auto *layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new QWidget(m_card);
    header->setObjectName(QStringLiteral("floatingHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(8, 6, 8, 6);
    auto *handle = new QLabel(QStringLiteral("⠿"), header);
    handle->setObjectName(QStringLiteral("dragHandle"));
    handle->setCursor(Qt::SizeAllCursor);
    QFont handleFont = handle->font();
    handleFont.setPointSize(16);
    handle->setFont(handleFont);
    handle->installEventFilter(this);
    m_handle = handle;
    auto *heading = new QLabel(title, header);
    heading->setObjectName(QStringLiteral("floatingTitle"));
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setPointSize(16);
    bold.setBold(true);
    heading->setFont(bold);
    m_close = new QToolButton(header);
    m_close->setObjectName(QStringLiteral("floatingClose"));
    m_close->setText(QStringLiteral("✕"));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &QToolButton::clicked, this, &FloatingModal::reject);
    row->addWidget(handle);
    row->addWidget(heading, 1);
    row->addWidget(m_close);
    layout->addWidget(header);

    auto *body = new QWidget(m_card);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 16, 16, 16);
    child->setParent(body);
    bodyLayout->addWidget(child);
    layout->addWidget(body);

    // The order counts: the card must have its final size and place before its geometry is used as
    // the mask.
    cover();
    m_card->adjustSize();
    m_card->move(m_position);
    setMask(m_card->geometry());
}

// Takes the parent window's inner area in screen coordinates, or a fixed size without a parent.
void FloatingModal::cover()
{
    if (QWidget *host = parentWidget())
        setGeometry(QRect(host->mapToGlobal(QPoint(0, 0)), host->size()));
    else
        resize(1280, 720);
}

// The position is not clamped: from 20, 50 a movement of -30, 10 leads to -10, 60.
void FloatingModal::dragBy(QPoint delta)
{
    m_position += delta;
    m_card->move(m_position);
    setMask(m_card->geometry());
}

void FloatingModal::reject()
{
    m_holder.resetFields();
    QDialog::reject();
}

bool FloatingModal::eventFilter(QObject *watched, QEvent *event)
{
    // The card can also change size by itself when its content does; an old mask would cut off the
    // new part. The event is not consumed.
    if (watched == m_card && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        setMask(m_card->geometry());
    if (watched == m_handle) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Screen coordinates, because the handle moves along with the card and positions
            // relative to it would shift during the drag.
            m_dragFrom = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            return true;
        }
        // A label has mouse tracking off by default, so moves arrive only while a button is held
        // down.
        if (event->type() == QEvent::MouseMove) {
            const QPoint now = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            dragBy(now - m_dragFrom);
            // Each step is measured from the previous event: 100, 104, 110 gives movements of 4
            // and 6. Without this line the second would be 10 and the card would run ahead.
            m_dragFrom = now;
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The dialog's result code is dropped, so the caller learns just that it has closed.
QCoro::Task<> showFloatingModal(QWidget *context, QWidget *child, QString title, double width,
                                AddServiceProvider &holder)
{
    auto running = runDialog(new FloatingModal(child, title, width, holder, context));
    co_await std::move(running);
}

}   // namespace managetable
