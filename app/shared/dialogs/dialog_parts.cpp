/*
 * Supplies building blocks that dialogs put into their own layouts, and two ways of showing a
 * dialog with an extra widget. The title row and the answer buttons are created as children of the
 * dialog, so Qt deletes them with it, and are wired to its accept() or reject(). growIn() and
 * presentDismissible() each rest on a helper widget that watches its parent through an event
 * filter: one lies over the dialog and plays its growth, the other lies over the host window and
 * takes the taps beside the dialog.
 */
#include "shared/dialogs/dialog_parts.h"

#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace dialogparts {

namespace {

// Covers a dialog while it grows in: the dialog's picture, scaled about its
// middle, on the dialog's own background.
class GrowCover : public QWidget {
public:
    GrowCover(QWidget *dialog, int milliseconds) : QWidget(dialog), m_grow(new QVariantAnimation(this))
    {
        setObjectName(QStringLiteral("growCover"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
        m_grow->setDuration(milliseconds);
        m_grow->setStartValue(0.0);
        m_grow->setEndValue(1.0);
        m_grow->setEasingCurve(QEasingCurve::OutQuad);
        connect(m_grow, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        // The real dialog comes into view once the cover is hidden; dropping the picture frees its
        // memory until the next showing.
        connect(m_grow, &QVariantAnimation::finished, this, [this] {
            hide();
            m_picture = QPixmap();
        });
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Show)
            start();
        return false;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The background hides the real controls beneath, which would otherwise show at full size
        // around the smaller picture.
        painter.fillRect(rect(), palette().window());
        const double scale = m_grow->currentValue().toDouble();
        if (m_picture.isNull() || scale <= 0)
            return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is measured in device pixels, so its size is divided by the pixel ratio
        // first. A 400 by 300 dialog at ratio 2 has an 800 by 600 picture; at scale 0.5 it is
        // drawn 200 by 150 at (100, 75).
        const QSizeF size = QSizeF(m_picture.size()) / m_picture.devicePixelRatio() * scale;
        painter.drawPixmap(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size),
                           m_picture, QRectF(m_picture.rect()));
    }

private:
    void start()
    {
        QWidget *dialog = parentWidget();
        // Hidden before grab(), which renders child widgets too; otherwise a repeated showing
        // could catch the cover in its own picture.
        hide();
        m_picture = dialog->grab();
        setGeometry(dialog->rect());
        show();
        raise();
        m_grow->stop();
        m_grow->start();
    }

    QVariantAnimation *m_grow;
    QPixmap m_picture;
};

}   // namespace

// The cover belongs to the dialog and waits for its Show event, so call this before the dialog is
// shown.
void growIn(QWidget *dialog, int milliseconds)
{
    new GrowCover(dialog, milliseconds);
}

// The click is left unconnected: the caller decides what closing means, as addTitleRow() does with
// reject().
QToolButton *circleCloseButton(QWidget *parent)
{
    auto *close = new QToolButton(parent);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setProperty("variant", "circleClose");
    close->setText(QStringLiteral("✕"));
    close->setCursor(Qt::PointingHandCursor);
    close->setFixedSize(28, 28);
    return close;
}

AnswerButtons addAnswerButtons(QDialog *dialog, QVBoxLayout *layout, const QString &rejectText,
                               const QString &acceptText, const QString &acceptName, const char *variant)
{
    AnswerButtons answers;
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    answers.reject = new QPushButton(rejectText, dialog);
    answers.reject->setObjectName(QStringLiteral("cancelButton"));
    answers.reject->setProperty("variant", "outlined");
    // With this off on both buttons, Enter picks neither answer through QDialog's default button.
    answers.reject->setAutoDefault(false);
    QObject::connect(answers.reject, &QPushButton::clicked, dialog, &QDialog::reject);
    answers.accept = new QPushButton(acceptText, dialog);
    answers.accept->setObjectName(acceptName);
    answers.accept->setProperty("variant", variant);
    answers.accept->setAutoDefault(false);
    QObject::connect(answers.accept, &QPushButton::clicked, dialog, &QDialog::accept);
    row->addWidget(answers.reject, 1);
    row->addWidget(answers.accept, 1);
    layout->addLayout(row);
    return answers;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setProperty("role", "divider");
    return line;
}

QToolButton *addTitleRow(QDialog *dialog, QVBoxLayout *layout, const QString &title, const QPixmap &icon)
{
    auto *row = new QHBoxLayout;
    if (!icon.isNull()) {
        auto *picture = new QLabel(dialog);
        picture->setPixmap(icon);
        row->addWidget(picture);
    }
    auto *heading = new QLabel(title, dialog);
    AppTextStyles::semiBold(18).applyTo(heading);
    row->addWidget(heading, 1);
    QToolButton *close = circleCloseButton(dialog);
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
    row->addWidget(close);
    layout->addLayout(row);
    layout->addWidget(divider(dialog));
    return close;
}

QPixmap tintedIcon(const QStyle *style, QStyle::StandardPixmap which, const QColor &color, int size)
{
    QPixmap pixmap = style->standardIcon(which).pixmap(size, size);
    QPainter painter(&pixmap);
    // SourceIn keeps the icon's alpha and takes the colour from the fill, so the shape and its
    // soft edges stay and transparent pixels remain transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

namespace {

// The layer under a dismissible dialog: a tap on it closes the dialog.
class DismissLayer : public QWidget {
public:
    DismissLayer(QDialog *dialog, QWidget *window) : QWidget(window), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("dismissLayer"));
        setAttribute(Qt::WA_StyledBackground);
        setGeometry(window->rect());
        window->installEventFilter(this);
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        // The layer can outlive the dialog until its deferred deletion runs, so the pointer may be
        // null.
        if (m_dialog)
            m_dialog->reject();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Follows the host window's size, so that no strip of it is left uncovered.
        if (event->type() == QEvent::Resize && watched == parentWidget())
            setGeometry(parentWidget()->rect());
        return false;
    }

private:
    QPointer<QDialog> m_dialog;
};

}   // namespace

QWidget *presentDismissible(QDialog *dialog, QWidget *host)
{
    QWidget *window = host ? host->window() : nullptr;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Without a host there is no window to cover, so the dialog opens modal and the caller gets no
    // layer.
    if (!window) {
        dialog->setModal(true);
        dialog->open();
        return nullptr;
    }
    // Not modal: a modal dialog would keep the taps from reaching the layer.
    auto *layer = new DismissLayer(dialog, window);
    layer->show();
    layer->raise();
    // Closing and destruction both remove the layer; a second deleteLater() on the same object is
    // harmless.
    QObject::connect(dialog, &QDialog::finished, layer, &QObject::deleteLater);
    QObject::connect(dialog, &QObject::destroyed, layer, &QObject::deleteLater);
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    dialog->raise();
    return layer;
}

}   // namespace dialogparts
