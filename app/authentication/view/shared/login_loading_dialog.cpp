/*
 * Shows a waiting card that grows from its centre when the dialog opens. showEvent() fits the
 * message, takes a picture of the card and hides the real one; while m_grow runs, each value goes
 * into m_scale and paintEvent() draws the picture at that scale. When the animation finishes, the
 * picture is dropped and the real card returns. A caller gets the dialog from showOver() and hands
 * its pointer to dismiss() to close it, since reject() does nothing.
 */
#include "authentication/view/shared/login_loading_dialog.h"

#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kGrowMs = 2000;
constexpr int kAnimationHeight = 300;
constexpr int kLargestText = 20;
constexpr int kSmallestText = 12;

// Quick at first, then settling slowly into place.
QEasingCurve fastLinearToSlowEaseIn()
{
    // Both control points lie at height 1, so most of the growth comes early: halfway along the
    // curve the value is 0.875 after about 21% of the time, roughly 415 of the 2000 ms.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.18, 1.0), QPointF(0.04, 1.0), QPointF(1.0, 1.0));
    return curve;
}

}   // namespace

LoginLoadingDialog::LoginLoadingDialog(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("loginLoadingDialog"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("loadingCard"));
    constexpr int kCardMinWidth = 300;
    m_card->setMinimumWidth(kCardMinWidth);
    outer->addWidget(m_card);

    // No player of vector animations is at hand: the shared spinner stands in.
    auto *stack = new QGridLayout(m_card);
    stack->setContentsMargins(12, 0, 12, 12);
    QWidget *loader = commonLoader(m_card);
    loader->setFixedHeight(kAnimationHeight);
    stack->addWidget(loader, 0, 0);
    m_message = new QLabel(l10n::tr("please_wait_while_your_data_is_being_loaded"), m_card);
    m_message->setObjectName(QStringLiteral("loadingMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    // fittingPixelSize() measures the text as a single line, so the label must not wrap.
    m_message->setWordWrap(false);
    AppTextStyles::header(kLargestText).applyTo(m_message);
    // The message shares grid cell 0,0 with the loader and so lies over its lower edge instead of
    // below it.
    stack->addWidget(m_message, 0, 0, Qt::AlignBottom | Qt::AlignHCenter);

    m_grow.setDuration(kGrowMs);
    m_grow.setStartValue(0.0);
    m_grow.setEndValue(1.0);
    m_grow.setEasingCurve(fastLinearToSlowEaseIn());
    connect(&m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toDouble();
        update();
    });
    // Dropping the picture makes paintEvent() return early, so it is not drawn behind the real
    // card.
    connect(&m_grow, &QVariantAnimation::finished, this, [this] {
        m_scale = 1.0;
        m_snapshot = QPixmap();
        m_card->setVisible(true);
        update();
    });
    resize(qMax(420, sizeHint().width()), sizeHint().height());
}

LoginLoadingDialog *LoginLoadingDialog::showOver(QWidget *parent)
{
    auto *dialog = new LoginLoadingDialog(parent ? parent : navigatorKey().context());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void LoginLoadingDialog::dismiss(QPointer<LoginLoadingDialog> &dialog)
{
    // done() closes the dialog directly, which close requests that go through reject() cannot do.
    // The QPointer is null once the dialog is deleted, and clearing the caller's pointer makes a
    // second call do nothing.
    if (dialog) {
        dialog->done(QDialog::Accepted);
        dialog->deleteLater();
    }
    dialog = nullptr;
}

int LoginLoadingDialog::fittingPixelSize(const QString &text, QFont font, int width)
{
    // Sizes 20 down to 13 are measured; 12 is returned unmeasured, so the text may still be too
    // wide at that size.
    for (int size = kLargestText; size > kSmallestText; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            return size;
    }
    return kSmallestText;
}

void LoginLoadingDialog::fitMessage()
{
    QFont font = m_message->font();
    // 24 is the sum of the card layout's left and right margins of 12; a 420 wide card leaves 396
    // for the text. Change both together.
    const int available = m_card->width() - 24;
    font.setPixelSize(fittingPixelSize(m_message->text(), font, available));
    m_message->setFont(font);
}

void LoginLoadingDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The text is fitted before the grab because the growing picture shows the card as it was
    // grabbed.
    fitMessage();
    m_snapshot = m_card->grab();
    m_card->setVisible(false);
    m_scale = 0;
    m_grow.start();
}

void LoginLoadingDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fitMessage();
}

void LoginLoadingDialog::paintEvent(QPaintEvent *)
{
    if (m_snapshot.isNull() || m_scale >= 1.0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture's size is in device pixels, so it is divided by the ratio first: 840 pixels at
    // ratio 2 are 420 wide, and 210 at scale 0.5.
    const QSizeF size = QSizeF(m_snapshot.size()) / m_snapshot.devicePixelRatio() * m_scale;
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawPixmap(target, m_snapshot, QRectF(m_snapshot.rect()));
}
