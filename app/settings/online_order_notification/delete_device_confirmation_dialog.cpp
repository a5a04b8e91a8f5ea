/*
 * Builds modal question and warning dialogs and hands the answer back through a coroutine. The
 * helpers `frame`, `buttonRow` and `button` make the widgets. The public functions join them, wire
 * the buttons to accept or reject and wait on `runDialog` for the result code. The delete and
 * go-online questions only choose texts, icon and colour and pass them to
 * `showConfirmationDialog`. Window width is read while a dialog is being built, so one that is
 * already open keeps its layout.
 */
#include "settings/online_order_notification/delete_device_confirmation_dialog.h"

#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace settings {

namespace {

constexpr int kIconSize = 60;

// The frame both dialogs share: rounded, as wide as 35 % of a window wider
// than 600, else 90 %; the icon, the title and the message, centred.
QDialog *frame(QWidget *context, const QString &iconPath, const QString &title, const QString &message,
               const QColor &titleColor, QVBoxLayout **column)
{
    // Without a context the dialog has no parent window.
    QWidget *window = context ? context->window() : nullptr;
    auto *dialog = new QDialog(window);
    dialog->setModal(true);
    AppStyle::paintWhite(dialog);
    const double width = Responsive::windowWidth(context);
    // The product is cut to whole pixels: a window 800 wide gives 280, one exactly 600 wide still
    // takes the 90 % branch and gives 540.
    dialog->setFixedWidth(int(width > 600 ? width * 0.35 : width * 0.9));
    // Handed back through `column`, so that the caller can add its buttons below the message.
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto *icon = new QLabel(dialog);
    icon->setPixmap(svgPixmap(iconPath, QSize(kIconSize, kIconSize), std::nullopt, dialog->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto *heading = new QLabel(title, dialog);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(16, titleColor).applyTo(heading);
    layout->addWidget(heading);
    auto *text = new QLabel(message, dialog);
    text->setObjectName(QStringLiteral("dialogMessage"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    AppTextStyles::body(14).applyTo(text);
    layout->addWidget(text);
    *column = layout;
    return dialog;
}

// Side by side from 400 wide, else stacked and full width.
QBoxLayout *buttonRow(QWidget *context)
{
    // `button` tests the same limit of 400 for its minimum width; change both together, or stacked
    // buttons and side-by-side ones get each other's sizes.
    const bool roomy = Responsive::windowWidth(context) >= 400;
    auto *row = new QBoxLayout(roomy ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    row->setSpacing(roomy ? 20 : 10);
    return row;
}

// `name` becomes the object name by which a button can be found, `variant` picks its look. The
// dialog is the parent and so owns the button.
QPushButton *button(const QString &text, const char *name, const char *variant, QWidget *context, QDialog *dialog)
{
    auto *pressed = new QPushButton(text, dialog);
    pressed->setObjectName(QString::fromLatin1(name));
    AppStyle::setLook(pressed, "variant", QString::fromLatin1(variant));
    pressed->setMinimumHeight(45);
    if (Responsive::windowWidth(context) >= 400)
        pressed->setMinimumWidth(120);
    return pressed;
}

}   // namespace

// Title, message and labels come by value, so the coroutine keeps its own copies while it is
// suspended. `context` is used only before the wait, so it may be gone by the time the answer
// comes.
QCoro::Task<bool> DeleteDeviceConfirmationDialog::showConfirmationDialog(QWidget *context, QString iconPath,
                                                                         QString title, QString message,
                                                                         QString cancelLabel,
                                                                         std::optional<QColor> confirmButtonColor)
{
    // The colour always tints the title, but the confirm button knows just two looks: exactly the
    // failure red gives "filledDanger", while another colour, or none, gives "filled".
    const bool danger = confirmButtonColor && *confirmButtonColor == theme::color(theme::kFailureRed);
    QVBoxLayout *column = nullptr;
    QDialog *dialog =
        frame(context, iconPath, title, message, confirmButtonColor.value_or(theme::color(theme::kBrandTeal)), &column);
    dialog->setObjectName(QStringLiteral("deviceConfirmationDialog"));
    QBoxLayout *row = buttonRow(context);
    QPushButton *cancel = button(cancelLabel, "cancelButton", "cancelOutlined", context, dialog);
    QPushButton *confirm =
        button(l10n::tr("yes"), "confirmButton", danger ? "filledDanger" : "filled", context, dialog);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    row->addWidget(cancel, 1);
    row->addWidget(confirm, 1);
    column->addLayout(row);
    auto running = runDialog(dialog);
    const int result = co_await std::move(running);
    // Anything but Accepted is a no, which covers Escape as well, since QDialog turns that key
    // into a reject.
    co_return result == QDialog::Accepted;
}

// Not a coroutine itself: it passes on the task of `showConfirmationDialog`. The device name
// follows the question after a space, and the red selects the danger look.
QCoro::Task<bool> DeleteDeviceConfirmationDialog::showDeleteConfirmationDialog(QWidget *context, QString deviceName)
{
    return showConfirmationDialog(context, QStringLiteral("assets/tax/delete.svg"), l10n::tr("setting_delete_device"),
                                  l10n::tr("setting_confirm_delete_device") + QLatin1Char(' ') + deviceName,
                                  l10n::tr("no"), theme::color(theme::kFailureRed));
}

QCoro::Task<bool> DeleteDeviceConfirmationDialog::showDeviceOnlineConfirmationDialog(QWidget *context)
{
    return showConfirmationDialog(context, QStringLiteral("assets/onlineOrder.svg"),
                                  l10n::tr("setting_make_device_online"),
                                  l10n::tr("setting_confirm_make_device_online"), l10n::tr("no"));
}

// Message comes before title here, the reverse of `showConfirmationDialog`. Both are QString, so
// the compiler does not notice a swap.
QCoro::Task<bool> DeleteDeviceConfirmationDialog::showWarningDialog(QWidget *context, QString iconPath, QString message,
                                                                    QString title)
{
    QVBoxLayout *column = nullptr;
    QDialog *dialog = frame(context, iconPath, title, message, theme::color(theme::kFailureRed), &column);
    dialog->setObjectName(QStringLiteral("deviceWarningDialog"));
    QPushButton *ok = button(l10n::tr("ok"), "okButton", "filledDanger", context, dialog);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // In a roomy window the button stays 120 wide in the middle; added without an alignment, it
    // fills the column's width instead.
    if (Responsive::windowWidth(context) >= 400) {
        ok->setFixedWidth(120);
        column->addWidget(ok, 0, Qt::AlignHCenter);
    } else {
        column->addWidget(ok);
    }
    auto running = runDialog(dialog);
    co_await std::move(running);
    co_return false;
}

}   // namespace settings
