/*
 * Runs an asynchronous action behind a push button and lets a spinner take the label's place until
 * the action ends. A click goes through runClick(), which awaits press() and logs what press()
 * throws; other callers can await press() themselves and get the failure. press() owns the busy
 * state: m_busy turns further presses away, and setBusy() switches text and spinner together. The
 * action may delete the button, so the code after the await relies on a QPointer and on locals of
 * the coroutine.
 */
#include "shared/fx_button/fx_button.h"

#include "shared/loader/common_loader.h"
#include "shared/theme/app_theme.h"

#include <QDebug>
#include <QGridLayout>
#include <QPointer>

namespace {

// Runs a click's press() to its end; a failure that escapes goes to the log.
QCoro::Task<> runClick(QPointer<FxButton> button)
{
    if (!button)
        co_return;
    try {
        auto pressing = button->press();
        co_await std::move(pressing);
    } catch (const std::exception &error) {
        qCritical() << "unhandled error in a button action:" << error.what();
    } catch (...) {
        qCritical() << "unhandled error in a button action";
    }
}

}   // namespace

FxButton::FxButton(const QString &label, Action action, FXButtonOptions options, QWidget *parent)
    : QPushButton(parent), m_label(label), m_action(std::move(action)), m_options(std::move(options))
{
    // Read from m_options, since the parameter was moved from in the initializer list.
    setFont(m_options.textStyle.font);
    const QColor textColor = m_options.textStyle.color.value_or(theme::color(theme::kWhite));
    const QMargins &p = m_options.padding;
    // Style sheet padding runs top, right, bottom, left, while QMargins is built left first, hence
    // the order of the four arguments.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                                 " padding: %4px %5px %6px %7px; }"
                                 "QPushButton:pressed { background: %8; }")
                      .arg(m_options.color.name(QColor::HexArgb), textColor.name(QColor::HexArgb))
                      .arg(m_options.radius)
                      .arg(p.top())
                      .arg(p.right())
                      .arg(p.bottom())
                      .arg(p.left())
                      .arg(m_options.color.darker(115).name(QColor::HexArgb)));
    setText(m_label);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spinner = new ProgressSpinner(theme::kButtonSpinnerSize, textColor, this);
    m_spinner->hide();
    layout->addWidget(m_spinner, 0, 0, Qt::AlignCenter);

    connect(this, &QPushButton::clicked, this, [this] { runClick(QPointer<FxButton>(this)); });
}

void FxButton::setLabel(const QString &label)
{
    m_label = label;
    // While busy the new label is only stored, and setBusy(false) shows it. The qMax keeps the
    // room for the text from going negative on a button narrower than 8 pixels.
    if (!m_busy)
        setText(fontMetrics().elidedText(m_label, Qt::ElideRight, qMax(0, width() - 8)));
}

QSize FxButton::sizeHint() const
{
    // The same size busy or idle: the label's room holds the spinner.
    QSize size = fontMetrics().size(Qt::TextSingleLine, m_label);
    const QMargins &p = m_options.padding;
    size += QSize(p.left() + p.right(), p.top() + p.bottom());
    // The larger of the two in each dimension, so a one-letter label still leaves room for the
    // spinner.
    return size.expandedTo(
        QSize(theme::kButtonSpinnerSize + p.left() + p.right(), theme::kButtonSpinnerSize + p.top() + p.bottom()));
}

void FxButton::setBusy(bool busy)
{
    m_busy = busy;
    setText(busy ? QString() : m_label);
    m_spinner->setVisible(busy);
}

QCoro::Task<> FxButton::press()
{
    if (m_busy || !m_action)
        co_return;
    QPointer<FxButton> self(this);
    // A copy: the button (and its action) may go while the action runs.
    const Action action = m_action;
    // Set before the action starts, so a second press during it returns at the check above.
    setBusy(true);
    std::exception_ptr failure;
    try {
        // A coroutine lambda reads its captures from the function object, so `action` must live
        // until this await is over.
        QCoro::Task<> running = action();
        co_await std::move(running);
    } catch (...) {
        // Kept rather than rethrown here, so that the busy state ends after a failure too.
        failure = std::current_exception();
    }
    // A button removed while busy is not touched again.
    if (self)
        self->setBusy(false);
    if (failure)
        std::rethrow_exception(failure);
}
