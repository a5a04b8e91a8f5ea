/*
 * Builds the pieces the tax dialogs are put together from: a scrolling card, buttons, captions,
 * pictures and fields with an error line. cardColumn sets up the dialog and leaves its page in a
 * dynamic property, which fitHeight reads back, so fitHeight has to come after cardColumn and
 * after the contents are in. addWithMessage ties a hidden label to a field in the same way, and
 * showMessage and messageOf find it through the field. Nothing is kept outside the widgets
 * themselves.
 */
#include "admin_module/tax_module/widgets/tax_dialog_parts.h"

#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tax::dialogbits {

namespace {

const char kMessageProperty[] = "taxFieldMessage";
const char kPageProperty[] = "taxDialogPage";

// Null for a null field or one that did not go through addWithMessage. The property holds a plain
// pointer, so the label has to live as long as its field is asked about.
QLabel *messageLabelOf(const QWidget *field)
{
    return field ? qobject_cast<QLabel *>(field->property(kMessageProperty).value<QObject *>()) : nullptr;
}

}   // namespace

QVBoxLayout *cardColumn(QDialog *dialog, int widest, QWidget *parent)
{
    const int available = parent ? parent->window()->width() : widest;
    // With `widest` 480, a window 400 wide gives 360, and one 1000 wide gives the full 480.
    dialog->setFixedWidth(std::min(widest, available * 9 / 10));
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *page = new QWidget(scroll);
    scroll->setWidget(page);
    // Stored as a QObject pointer because fitHeight asks the variant for exactly that type; change
    // both together.
    dialog->setProperty(kPageProperty, QVariant::fromValue(static_cast<QObject *>(page)));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    return column;
}

void fitHeight(QDialog *dialog, QWidget *parent)
{
    auto *page = qobject_cast<QWidget *>(dialog->property(kPageProperty).value<QObject *>());
    if (!page)
        return;
    const int tallest = parent ? parent->window()->height() * 9 / 10 : 700;
    QLayout *layout = page->layout();
    // Wrapped labels make the page's height depend on its width, so it is measured at the width
    // cardColumn fixed. In a window 800 high a page that wants 900 gets 720 and scrolls the rest.
    const int wanted = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(dialog->width())
                                                             : page->sizeHint().height();
    dialog->resize(dialog->width(), std::min(tallest, wanted));
}

QToolButton *closeButton(QDialog *dialog, QWidget *parent)
{
    auto *close = new QToolButton(parent);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setProperty("variant", "bare");
    close->setCursor(Qt::PointingHandCursor);
    close->setAutoRaise(true);
    close->setIcon(
        QIcon(svgPixmap(QStringLiteral("assets/close.svg"), QSize(28, 28), std::nullopt, parent->devicePixelRatioF())));
    close->setIconSize(QSize(28, 28));
    // reject is virtual, so a dialog that overrides it still decides whether this click closes it.
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
    return close;
}

QPushButton *cancelButton(QDialog *dialog, QWidget *parent)
{
    auto *cancel = new QPushButton(l10n::tr("cancel"), parent);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", "outlined");
    // Push buttons in a dialog are auto-default, which would let Enter press Cancel.
    cancel->setAutoDefault(false);
    cancel->setMinimumHeight(44);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return cancel;
}

QLabel *picture(const QString &asset, int size, std::optional<QColor> tint, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setPixmap(svgPixmap(asset, QSize(size, size), tint, parent->devicePixelRatioF()));
    return label;
}

namespace {

class RoundedBox : public QWidget {
public:
    RoundedBox(QColor fill, QColor border, QWidget *parent) : QWidget(parent), m_fill(fill), m_border(border) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_border, 1));
        painter.setBrush(m_fill);
        // Half a pixel inwards, so the one-pixel outline falls on whole pixels and is not cut at
        // the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::kCornerRadius,
                                theme::kCornerRadius);
    }

private:
    QColor m_fill;
    QColor m_border;
};

}   // namespace

QWidget *roundedBox(const QColor &fill, const QColor &border, QWidget *parent)
{
    return new RoundedBox(fill, border, parent);
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    AppTextStyles::semiBold(14).applyTo(label);
    return label;
}

void addWithMessage(QVBoxLayout *column, QWidget *field, QWidget *parent)
{
    column->addWidget(field);
    auto *message = new QLabel(parent);
    message->setProperty("role", "error");
    message->setWordWrap(true);
    AppTextStyles::body(12).applyTo(message);
    message->hide();
    // From here on showMessage and messageOf can reach the label with just the field.
    field->setProperty(kMessageProperty, QVariant::fromValue(static_cast<QObject *>(message)));
    column->addWidget(message);
}

// An empty string still counts as a message: the line shows, the field is marked and the result is
// false. Only nullopt clears both. A field without a label still has its look changed.
bool showMessage(QWidget *field, const std::optional<QString> &message)
{
    if (QLabel *label = messageLabelOf(field)) {
        label->setText(message.value_or(QString()));
        label->setVisible(message.has_value());
    }
    AppStyle::setLook(field, "invalid", message.has_value());
    return !message;
}

QString messageOf(const QWidget *field)
{
    const QLabel *label = messageLabelOf(field);
    // isHidden asks whether the label itself was hidden, so a message is reported even while the
    // dialog is not on screen.
    return label && !label->isHidden() ? label->text() : QString();
}

}   // namespace tax::dialogbits
