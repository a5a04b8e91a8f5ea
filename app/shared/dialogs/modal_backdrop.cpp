/*
 * Filters the whole application's events and gives modal dialogs that have a parent window a
 * dimming layer on that window. On Show a BackdropLayer is created and remembered in a dynamic
 * property of the dialog; on Hide it is removed and the property cleared, so the property tells
 * whether a layer exists. The layer has filters of its own on the window and the dialog, which
 * make it repaint as either moves or changes size.
 */
#include "shared/dialogs/modal_backdrop.h"

#include "shared/theme/app_theme.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

constexpr char kLayerProperty[] = "modalBackdropLayer";
constexpr int kShadowSteps = 8;

// The dimmed layer over a window, with the dialog's frame drawn on it.
class BackdropLayer : public QWidget {
public:
    BackdropLayer(QDialog *dialog, QWidget *window) : QWidget(window), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("modalBackdrop"));
        // Taps beside a modal dialog go nowhere; the layer only draws.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
        window->installEventFilter(this);
        dialog->installEventFilter(this);
        // A part named by "backdropFrame" is watched for its own moves. The property is read once
        // for this, so it must be set before the dialog is shown.
        if (QWidget *framed = framedPart())
            if (framed != dialog)
                framed->installEventFilter(this);
    }

    // The part of the dialog that the frame goes around, in this layer's coordinates.
    QRect framedRect() const
    {
        QWidget *framed = framedPart();
        if (!framed || !m_dialog)
            return {};
        // frameGeometry() includes the window manager's title bar and borders and is in screen
        // coordinates, hence the mapping into the layer.
        if (framed == m_dialog) {
            const QRect outer = m_dialog->frameGeometry();
            return QRect(mapFromGlobal(outer.topLeft()), outer.size());
        }
        return QRect(mapFromGlobal(framed->mapToGlobal(QPoint(0, 0))), framed->size());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 90));
        const QRect frame = framedRect();
        if (frame.isEmpty())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        // A soft shadow: rings that fade outwards, then a one-pixel frame.
        for (int step = kShadowSteps; step > 0; --step) {
            // The filled shapes overlap, so the darkness adds up towards the dialog and is
            // faintest at the outermost rim. With the shift of 2 the largest reaches 6 pixels
            // above the frame and 10 below.
            QPainterPath ring;
            ring.addRoundedRect(QRectF(frame.adjusted(-step, -step + 2, step, step + 2)), theme::kDialogRadius,
                                theme::kDialogRadius);
            painter.fillPath(ring, QColor(0, 0, 0, 10));
        }
        painter.setPen(QPen(theme::color(theme::kGrey500), 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel outwards puts the one-pixel line just outside the frame, on whole pixels,
        // so it stays sharp.
        painter.drawRect(QRectF(frame).adjusted(-0.5, -0.5, 0.5, 0.5));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
            if (watched == parentWidget())
                setGeometry(parentWidget()->rect());
            update();
            break;
        case QEvent::Move:
        case QEvent::Show:
            update();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *framedPart() const
    {
        if (!m_dialog)
            return nullptr;
        if (auto *named = qobject_cast<QWidget *>(m_dialog->property("backdropFrame").value<QObject *>()))
            return named;
        return m_dialog;
    }

    QPointer<QDialog> m_dialog;
};

// Non-modal dialogs get no layer; those that dialogparts::presentDismissible() shows over a host
// window bring their own.
bool wantsBackdrop(const QDialog *dialog)
{
    if (!dialog->isWindow() || !dialog->parentWidget())
        return false;
    if (dialog->windowType() == Qt::Popup || dialog->windowType() == Qt::ToolTip)
        return false;
    return dialog->isModal() || dialog->windowModality() != Qt::NonModal;
}

void removeLayer(QDialog *dialog)
{
    if (auto *layer = ModalBackdrop::layerOf(dialog)) {
        // Hidden at once because deleteLater() waits for the event loop.
        layer->hide();
        layer->deleteLater();
    }
    dialog->setProperty(kLayerProperty, QVariant());
}

}   // namespace

// Needs the application object to exist, since qApp owns the filter and delivers the events; a
// second call returns early.
void ModalBackdrop::install()
{
    static ModalBackdrop *installed = nullptr;
    if (installed)
        return;
    installed = new ModalBackdrop(qApp);
    qApp->installEventFilter(installed);
}

QWidget *ModalBackdrop::layerOf(const QDialog *dialog)
{
    return qobject_cast<QWidget *>(dialog->property(kLayerProperty).value<QObject *>());
}

bool ModalBackdrop::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide)
        return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    if (type == QEvent::Hide) {
        removeLayer(dialog);
        return false;
    }
    // A dialog that already has a layer keeps it, so a repeated Show does not darken the window
    // twice.
    if (layerOf(dialog) || !wantsBackdrop(dialog))
        return false;
    QWidget *window = dialog->parentWidget()->window();
    if (!window || window == dialog)
        return false;
    auto *layer = new BackdropLayer(dialog, window);
    dialog->setProperty(kLayerProperty, QVariant::fromValue<QObject *>(layer));
    // A dialog deleted while shown takes its layer with it.
    connect(dialog, &QObject::destroyed, layer, &QObject::deleteLater);
    layer->show();
    layer->raise();
    return false;
}
