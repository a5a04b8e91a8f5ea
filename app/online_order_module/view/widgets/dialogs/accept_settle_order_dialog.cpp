/*
 * Builds the dialog that accepts an order and takes its counter payment in one desk call, then
 * prints the order. The minute count and the chosen payment method are held by the desk: the
 * buttons and the field write to it, and showCount and refresh draw from it. The settle button
 * starts a coroutine that checks the minutes and the method, makes the call, closes the dialog on
 * success and then prints. That coroutine can outlive the dialog, so after its first wait it works
 * on its own copies and reaches the dialog only through a guarded pointer.
 */
#include "online_order_module/view/widgets/dialogs/accept_settle_order_dialog.h"

#include "core/sound/sound_player.h"
#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/failure_text.h"
#include "localization/app_localizations.h"
#include "online_order_module/provider/online_order_provider.h"
#include "print_module/controller/order_printer.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/wrap_layout.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace onlineorder {

namespace {

// The dialog's own breakpoints on the window's width.
constexpr double kSettleLargeFrom = 1024;
constexpr double kSettleTabletFrom = 600;

// Share of the window the dialog takes, larger on smaller windows: 1024 gives 512, 1023 gives
// 716.1 and 599 gives 539.1. The caller cuts the fraction off.
double settleDialogWidth(double windowWidth)
{
    if (windowWidth >= kSettleLargeFrom)
        return windowWidth * 0.5;
    if (windowWidth >= kSettleTabletFrom)
        return windowWidth * 0.7;
    return windowWidth * 0.9;
}

// Clears the ringing however the handler ends.
struct SettleSilencer {
    // Guarded because the desk may be destroyed while the coroutine that holds this struct is
    // suspended; the sounds are stopped with or without it.
    QPointer<OnlineOrderProvider> desk;
    ~SettleSilencer()
    {
        SoundManager::stopAllSounds();
        if (desk)
            desk->setNewOrderAlert(false);
    }
};

}   // namespace

AcceptSettleOrderDialog::AcceptSettleOrderDialog(QString orderId, OrderDetailsModel order, OrderDialogServices services,
                                                 QWidget *parent)
    : QDialog(parent), m_orderId(std::move(orderId)), m_order(std::move(order)), m_services(std::move(services))
{
    setObjectName(QStringLiteral("AcceptSettleOrderDialog"));
    // Reads the member, since the orderId parameter was already moved from in the initializer
    // list.
    setWindowTitle(orderDialogTitle(l10n::tr("online_order_settle_accept_order"), m_orderId));
    // Every stored method is offered, whatever its status.
    if (m_services.paymentMethods)
        m_paymentMethods = m_services.paymentMethods();

    // Measured on the parent, because the dialog has no settled size of its own yet. A width of
    // zero or less means there is nothing to take a share of, so only a minimum width is set.
    const double windowWidth = Responsive::windowWidth(parent);
    const bool large = windowWidth >= kSettleLargeFrom;
    if (windowWidth > 0)
        setFixedWidth(int(settleDialogWidth(windowWidth)));
    else
        setMinimumWidth(420);

    auto *outer = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(content);
    layout->setSpacing(14);

    auto *due = new QLabel(l10n::tr("online_order_due_payment") + QStringLiteral(": ")
                               + CurrencyFormatter::toCurrency(m_order.totalAmount),
                           content);
    due->setObjectName(QStringLiteral("amountDue"));
    AppTextStyles::semiBold(20, theme::color(theme::kBrandTeal)).applyTo(due);
    // The wide layout has a Cancel button beside the settle button, so only the narrower ones get
    // a close button in the top row. Both reject the dialog, which leaves m_settled false.
    if (large) {
        due->setAlignment(Qt::AlignCenter);
        layout->addWidget(due);
    } else {
        auto *row = new QHBoxLayout;
        row->addWidget(due, 1);
        QToolButton *close = dialogparts::circleCloseButton(content);
        connect(close, &QToolButton::clicked, this, &QDialog::reject);
        row->addWidget(close);
        layout->addLayout(row);
    }

    auto *methodsTitle = new QLabel(l10n::tr("online_order_select_payment_method"), content);
    AppTextStyles::semiBold(15).applyTo(methodsTitle);
    layout->addWidget(methodsTitle);
    auto *methods = new QWidget(content);
    auto *wrap = new WrapLayout(8, 8, methods);
    for (const shop::OfflinePaymentMethodDataModel &method : std::as_const(m_paymentMethods)) {
        auto *button = new QPushButton(method.paymentMethodName, methods);
        button->setProperty("variant", "toggle");
        button->setCheckable(true);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the
        // minutes field could then click a payment method.
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        const int id = method.id;
        const QString name = method.paymentMethodName;
        // The id and name are captured by value because the loop variable is gone by the time of a
        // click. A click also toggles the checkable button by itself, so refresh follows to set
        // each check from the desk's selection; without it two methods could look chosen.
        connect(button, &QPushButton::clicked, this, [this, id, name] {
            if (m_services.desk)
                m_services.desk->updateOrderPaymentMethod(id, name);
            refresh();
        });
        wrap->addWidget(button);
        // Kept in the same order as m_paymentMethods, since refresh pairs the two lists by index.
        m_methodButtons.append(button);
    }
    layout->addWidget(methods);

    auto *counter = new QHBoxLayout;
    counter->addStretch(1);
    m_minus = circleIconButton(QStringLiteral("−"), QStringLiteral("minusButton"), content);
    // The namespace is spelled out because the class has its own minutesField(), which would hide
    // the free function here.
    m_minutes = onlineorder::minutesField(content);
    m_plus = circleIconButton(QStringLiteral("+"), QStringLiteral("plusButton"), content);
    counter->addWidget(m_minus);
    counter->addWidget(m_minutes);
    counter->addWidget(m_plus);
    counter->addStretch(1);
    layout->addLayout(counter);

    m_settle = new BusyButton(l10n::tr("online_order_settle_accept_order"), QStringLiteral("primary"), content);
    m_settle->setObjectName(QStringLiteral("settleButton"));
    m_settle->setMinimumHeight(theme::kFullWidthButtonHeight);
    auto *actions = new QHBoxLayout;
    if (large) {
        auto *cancel = new QPushButton(l10n::tr("online_order_cancel"), content);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        cancel->setProperty("variant", "outlined");
        cancel->setAutoDefault(false);
        cancel->setMinimumHeight(theme::kFullWidthButtonHeight);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        actions->addWidget(cancel, 1);
        actions->addWidget(m_settle, 2);
    } else {
        actions->addWidget(m_settle, 1);
    }
    layout->addLayout(actions);
    layout->addStretch(1);

    connect(m_minus, &QToolButton::clicked, this, [this] {
        if (m_services.desk)
            m_services.desk->decrementOrderMinuteCount();
        showCount();
    });
    connect(m_plus, &QToolButton::clicked, this, [this] {
        if (m_services.desk)
            m_services.desk->incrementOrderMinuteCount();
        showCount();
    });
    // textEdited fires for typing only, so the setText in showCount does not come back here as an
    // edit.
    connect(m_minutes, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!m_services.desk)
            return;
        bool ok = false;
        const int minutes = text.trimmed().toInt(&ok);
        // Emptying the field resets the desk's count but leaves the field empty, so the user can
        // go on typing; settling in that state is turned down for lack of a number. Text that is
        // not a whole number leaves the count as it was.
        if (text.trimmed().isEmpty())
            m_services.desk->resetOrderMinuteCount();
        else if (ok)
            m_services.desk->setOrderMinuteCount(minutes);
    });
    connect(m_settle, &QPushButton::clicked, this, [this] {
        auto settling = handleAcceptSettleOrder();
        Q_UNUSED(settling);   // runs on by itself, past the dialog's end
    });

    // Nothing left by an earlier dialog carries over, the stored default
    // payment method included.
    if (m_services.desk) {
        // Has to come before showCount, which would otherwise show the count of the earlier
        // dialog.
        m_services.desk->resetOrderMinuteCount();
        m_services.desk->clearPaymentMethodSelection();
    }
    showCount();
    // Comes last because refresh uses the method buttons and the settle button, which must exist
    // by then.
    followDeskAndConnection(m_services, this, [this] { refresh(); });
}

void AcceptSettleOrderDialog::refresh()
{
    // With no desk or no selection this is empty, and the loop below unchecks every button.
    const std::optional<int> selected = m_services.desk ? m_services.desk->selectedPaymentMethodId() : std::nullopt;
    for (qsizetype i = 0; i < m_methodButtons.size(); ++i)
        m_methodButtons[i]->setChecked(selected && *selected == m_paymentMethods[i].id);
    // Busy is asked for this order and this action only, so other work of the desk does not mark
    // the button.
    const bool busy = m_services.desk && m_services.desk->isActionInFlight(m_orderId, OrderAction::acceptSettle);
    showServerAction(m_settle, busy, m_services.isOnline() && m_services.desk);
}

void AcceptSettleOrderDialog::showCount()
{
    // Without a desk the field falls back to the stored default preparation time.
    const int count = m_services.desk ? m_services.desk->orderMinuteCount() : int(AppPref::getDefaultPrepTimeMinutes());
    m_minutes->setText(QString::number(count));
}

void AcceptSettleOrderDialog::closeSettled()
{
    // Set before accept(), which emits signals and ends a running exec(), so that whoever reacts
    // to the closing already reads settled() as true.
    m_settled = true;
    accept();
}

QCoro::Task<> AcceptSettleOrderDialog::handleAcceptSettleOrder()
{
    // Everything needed after a co_await is copied into the coroutine's frame first, because the
    // dialog and its members may be gone when it resumes.
    QPointer<AcceptSettleOrderDialog> self(this);
    const OrderDialogServices services = m_services;
    const OrderDetailsModel order = m_order;
    const QString orderId = m_orderId;
    QPointer<OnlineOrderProvider> desk = services.desk;
    // A second click during a running settle ends here, before the silencer exists, and so does
    // not touch the ringing.
    if (!desk || desk->isActionInFlight(orderId, OrderAction::acceptSettle))
        co_return;
    SettleSilencer silencer{desk};
    try {
        bool ok = false;
        // The field is read before the first co_await, while the dialog is still there. An empty
        // field or text such as 12.5 fails the conversion and leaves the dialog open for a
        // correction.
        const int minutes = m_minutes->text().trimmed().toInt(&ok);
        if (!ok) {
            CustomToast::showFailedCustomToast(l10n::tr("online_order_please_enter_valid_number_of_minutes"));
            co_return;
        }
        if (!desk->selectedPaymentMethodId()) {
            CustomToast::showFailedCustomToast(l10n::tr("online_order_please_select_a_payment_method"));
            co_return;
        }
        // One ready time serves both uses: the encoded form goes to the desk, the plain form to
        // the print further down.
        const QString readyTime = readyTimeText(services.now(), minutes);
        auto settling = desk->acceptSettleOrder(orderId, encodedReadyTime(readyTime), AppPref::getPaymentMethodName());
        // A false result leaves the dialog open with its entries, so the user can try again.
        if (!co_await std::move(settling))
            co_return;
        CustomToast::showCustomToast(l10n::tr("online_order_order_accepted_successfully"));
        // The dialog may have been destroyed during the call; the print below goes ahead either
        // way.
        if (self)
            self->closeSettled();
        // The counter has just taken the payment: the bill shows it paid.
        auto printing = printAfterAcceptance(services.printer, order, readyTime, true);
        // Waiting here keeps the silencer alive until the print has ended.
        co_await std::move(printing);
    } catch (...) {
        // The click handler drops the task, so an exception leaving this coroutine would reach
        // nobody; it is logged and shown here instead.
        qDebug().noquote() << QStringLiteral("Error in handleAcceptSettleOrder: ")
                                  + failureText(std::current_exception()) + QLatin1Char('\n');
        CustomToast::showFailedCustomToast(l10n::tr("online_order_an_error_occurred_while_settling_the_order"));
    }
}

}   // namespace onlineorder
