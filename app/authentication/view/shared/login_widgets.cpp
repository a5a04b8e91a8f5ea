/*
 * Builds the shared parts of the sign-in forms and dialogs: labelled fields, pictures, the button
 * row and a scrolling dialog body. A dialog calls dialogColumn() first, adds its content to the
 * returned column, and calls fitDialogToContent() when it is shown, which looks up the scroll area
 * made earlier. The field reports a click on its eye but leaves the decision to its owner, who
 * answers with setTextVisible(). Most helpers return plain Qt objects that live under the parent
 * they are given.
 */
#include "authentication/view/shared/login_widgets.h"

#include "shared/controls/trailing_margin.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace loginview {

static QIcon eyeIcon(bool open, const QColor &color)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The lid is two mirrored curves between (6,24) and (42,24). A quadratic curve reaches half
    // the way to its control point, so the eye spans heights 15 to 33 and leaves room for the
    // pupil of radius 5.5.
    QPainterPath lid;
    lid.moveTo(6, 24);
    lid.quadTo(24, 6, 42, 24);
    lid.quadTo(24, 42, 6, 24);
    painter.drawPath(lid);
    // The brush is set after the lid is drawn, so the lid stays an outline and the pupil is
    // filled.
    painter.setBrush(color);
    painter.drawEllipse(QPointF(24, 24), 5.5, 5.5);
    if (!open)
        painter.drawLine(QPointF(9, 39), QPointF(39, 9));
    return QIcon(pixmap);
}

QIcon visibilityIcon(bool shown)
{
    return shown ? eyeIcon(true, theme::color(theme::kBrandTeal)) : eyeIcon(false, theme::color(theme::kGrey500));
}

LabeledField::LabeledField(const QString &label, const QString &hint, bool password, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_label = new QLabel(label, this);
    AppTextStyles::body(14).applyTo(m_label);
    column->addWidget(m_label);
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(hint);
    m_edit->setMinimumHeight(44);
    if (password) {
        m_edit->setEchoMode(QLineEdit::Password);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // The button is a child of the line edit, so it sits inside the field's frame. It stays
        // null in a plain field.
        m_eye = new QToolButton(m_edit);
        m_eye->setObjectName(QStringLiteral("eyeButton"));
        m_eye->setCursor(Qt::PointingHandCursor);
        m_eye->setAutoRaise(true);
        m_eye->setIconSize(QSize(20, 20));
        m_eye->setProperty("variant", "bare");
        // Keeps typed text from running under the eye: the 20 wide icon and the row's right margin
        // of 8 take 28 of the 30.
        setTrailingTextMargin(m_edit, 30);
        // The click does not change the echo mode here; a user of the field must connect to
        // eyeClicked() and call setTextVisible().
        connect(m_eye, &QToolButton::clicked, this, &LabeledField::eyeClicked);
        row->addStretch(1);
        row->addWidget(m_eye);
        m_edit->setLayout(row);
        row->setContentsMargins(0, 0, 8, 0);
        // Gives the eye its first icon and its "shown" property, so it must come after m_eye is
        // created.
        setTextVisible(false);
    }
    column->addWidget(m_edit);
    m_error = new QLabel(this);
    m_error->setProperty("role", "error");
    m_error->setObjectName(QStringLiteral("fieldError"));
    AppTextStyles::body(12, theme::color(theme::kFailureRed)).applyTo(m_error);
    m_error->hide();
    column->addWidget(m_error);
}

void LabeledField::setError(const QString &error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    // Style sheet rules that select on a property are not evaluated again when the property
    // changes; unpolishing and polishing the field makes the new "invalid" value show.
    m_edit->setProperty("invalid", !error.isEmpty());
    m_edit->style()->unpolish(m_edit);
    m_edit->style()->polish(m_edit);
}

QString LabeledField::error() const
{
    return m_error->text();
}

void LabeledField::setTextVisible(bool visible)
{
    // The echo mode changes even when there is no eye, so passing false to a plain field masks its
    // text.
    m_edit->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
    if (m_eye) {
        m_eye->setIcon(visibilityIcon(visible));
        m_eye->setProperty("shown", visible);
    }
}

QLabel *logoLabel(int width, int height, QWidget *parent)
{
    return svgLabel(QStringLiteral("assets/pos_logo.svg"), width, height, parent);
}

QLabel *styledLabel(const QString &text, const TextStyle &style, QWidget *parent, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

QLabel *svgLabel(const QString &asset, int width, int height, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The label is new and may not be on a screen yet, so the pixel ratio is taken from the
    // parent, or 1 without one.
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    QPixmap pixmap = svgPixmap(asset, QSize(width, height), std::nullopt, ratio);
    label->setPixmap(pixmap);
    label->setFixedSize(width, height);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QVBoxLayout *dialogColumn(QDialog *dialog)
{
    dialog->setModal(true);
    dialog->setMinimumWidth(300);
    dialog->setMaximumWidth(450);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(dialog);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget() hands it to the scroll area. The returned
    // column belongs to this widget, so what callers add to it scrolls.
    auto *content = new QWidget;
    area->setWidget(content);
    outer->addWidget(area);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(10);
    return column;
}

void fitDialogToContent(QDialog *dialog)
{
    // Does nothing in a dialog without a filled scroll area, such as one not built by
    // dialogColumn().
    const auto *area = dialog->findChild<QScrollArea *>();
    if (!area || !area->widget())
        return;
    const QWidget *over = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    // Leaves 48 of the parent window's height free; without a parent the content alone sets the
    // height. Over a window 600 high the room is 552, so content of 700 gives 552 and content of
    // 400 stays 400. The floor of 200 wins over both, even when the room is smaller.
    const int room = over ? over->height() - 48 : area->widget()->sizeHint().height();
    dialog->resize(dialog->width(), std::max(200, std::min(area->widget()->sizeHint().height(), room)));
}

QToolButton *addDialogCloseButton(QDialog *dialog, QVBoxLayout *column)
{
    // The row is appended to the column, so call this before adding other content if the button is
    // to be at the top.
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    auto *close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoRaise(true);
    close->setIcon(
        QIcon(svgPixmap(QStringLiteral("assets/close.svg"), QSize(35, 35), std::nullopt, dialog->devicePixelRatioF())));
    close->setIconSize(QSize(35, 35));
    close->setProperty("variant", "bare");
    // Calls done() directly, so the button also closes a dialog whose reject() is overridden to do
    // nothing.
    QObject::connect(close, &QToolButton::clicked, dialog, [dialog] { dialog->done(QDialog::Rejected); });
    top->addWidget(close);
    column->addLayout(top);
    return close;
}

bool looksLikeEmail(const QString &text)
{
    return text.contains(QLatin1Char('@')) && text.contains(QLatin1Char('.'));
}

FormButtons backAndLoginButtons(QWidget *form, std::function<void()> back, std::function<void()> submit)
{
    FormButtons buttons;
    buttons.back = new QPushButton(l10n::tr("back"), form);
    buttons.back->setObjectName(QStringLiteral("backButton"));
    // In a dialog, push buttons are auto-default and Enter can press one; this keeps Enter from
    // triggering Back.
    buttons.back->setAutoDefault(false);
    // With the form as context object, both handlers are disconnected when the form is destroyed.
    QObject::connect(buttons.back, &QPushButton::clicked, form, std::move(back));
    buttons.login = new BusyButton(l10n::tr("login"), QStringLiteral("primary"), form);
    buttons.login->setObjectName(QStringLiteral("loginButton"));
    QObject::connect(buttons.login, &QPushButton::clicked, form, std::move(submit));
    // The row has no parent yet; the caller must add it to a layout, which then owns it. Equal
    // stretch factors share the width evenly.
    buttons.row = new QHBoxLayout;
    buttons.row->setSpacing(16);
    buttons.row->addWidget(buttons.back, 1);
    buttons.row->addWidget(buttons.login, 1);
    return buttons;
}

QString noConnectionText()
{
    return QString::fromLatin1("Please check your internet connection");
}

}   // namespace loginview
