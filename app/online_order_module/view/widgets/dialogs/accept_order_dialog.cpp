/*
 * Asks how many minutes an order needs and accepts it, either moving it to In progress or
 * converting it to a counter order, as a preference says. The minute count lives in the desk
 * provider: the buttons and the typed text write to it, and showCount reads it back into the
 * field. Accepting runs as a coroutine that may outlive the dialog, so it works on copies and
 * guarded pointers. A refusal leaves the dialog open; success closes it and prints; an exception
 * closes it, is logged and is told in an error message.
 */
#include "online_order_module/view/widgets/dialogs/accept_order_dialog.h"

#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "core/utils/failure_text.h"
#include "core/utils/json_utils.h"
#include "localization/app_localizations.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/view/widgets/dialogs/convert_to_pos_confirmation_dialog.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/kitchen_display_provider.h"
#include "ordering_module/ordering/controller/table_state_provider.h"
#include "print_module/controller/order_printer.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace onlineorder {

namespace {

// The field's minutes: a whole number of at least 1, else the default.
int acceptMinutesOf(const QString &text)
{
    // "25" gives 25, "0" and "-5" give 1, and an empty field or "1.5" gives the default from the
    // preferences.
    bool ok = false;
    const int minutes = text.trimmed().toInt(&ok);
    if (!ok)
        return int(AppPref::getDefaultPrepTimeMinutes());
    return std::max(1, minutes);
}

// A conversion that failed for a Dine In order whose table this terminal does
// not hold is told as that.
bool tableIsMissing(const OrderDialogServices &services, const OrderDetailsModel &order)
{
    // Without a table provider, or for an order without a table number, nothing can be called
    // missing and the general message is used.
    const QString tableNo = order.tableNo.trimmed();
    return services.tables && order.deliveryMethod == QLatin1String("Dine In") && !tableNo.isEmpty()
           && !services.tables->getTableData(tableNo);
}

QString convertedMessage(const QString &kotId)
{
    // Each part is escaped, because the result is shown as rich text and only the tags written
    // here may act. The three values go into one arg call, so a "%2" inside one of them is not
    // replaced again.
    return QStringLiteral("%1<b> %2</b><br><br>%3")
        .arg(l10n::tr("online_order_order_converted_to_pos_successfully_with_kot_id").toHtmlEscaped(),
             kotId.toHtmlEscaped(), l10n::tr("online_order_please_check_in_active_orders").toHtmlEscaped());
}

// True when the order went to In progress.
QCoro::Task<bool> moveToInProgress(QPointer<AcceptOrderDialog> dialog, OrderDialogServices services,
                                   OrderDetailsModel order, QString encoded)
{
    // The parameters are taken by value and so live in the coroutine's frame; references could
    // dangle once the caller's objects are gone.
    auto accepting = services.desk->acceptOrder(order.orderId, encoded, order.deliveryMethod);
    // The desk says no: the dialog stays open and the caller prints nothing.
    if (!co_await std::move(accepting))
        co_return false;
    // The dialog may have been closed during the wait. The order is accepted all the same, so the
    // message below appears either way.
    if (dialog)
        dialog->closeWith(AcceptOrderDialog::Outcome::movedToInProgress, encoded);
    CustomToast::showCustomToast(l10n::tr("online_order_order_accepted_successfully_please_check_the_in"));
    co_return true;
}

// True when the server converted the order and this terminal holds it as a
// counter order. Throws when the counter order could not be made.
QCoro::Task<bool> convertToPos(QPointer<AcceptOrderDialog> dialog, QPointer<QWidget> host, OrderDialogServices services,
                               OrderDetailsModel order, QString encoded)
{
    // Providers are held as guarded pointers too, since any of them may be destroyed during one of
    // the waits.
    QPointer<OnlineOrderProvider> desk = services.desk;
    auto approving = desk->approveAndConvertOrderToPOS(order.orderId, encoded);
    const std::optional<QString> said = co_await std::move(approving);
    // No text means the order was not converted; the dialog stays open for another try.
    if (!said)
        co_return false;
    QPointer<ordering::ActiveOrderProvider> store = services.orders;
    QPointer<ordering::KitchenDisplayProvider> kitchen = services.kitchen;
    // By now the approval has gone through, so a missing store must not pass for a refusal;
    // throwing takes it to the error message in handleAcceptOrder.
    if (!store)
        throw std::runtime_error("no order store to make the counter order");
    auto converting = store->acceptOnlineOrder(order.source);
    const orders::ActiveOrderModel counterOrder = co_await std::move(converting);
    if (kitchen) {
        auto saving = kitchen->saveKotOrderForKds(counterOrder);
        co_await std::move(saving);
    }
    // Asked again, because the kitchen provider may have gone while the save was awaited.
    if (kitchen) {
        auto notifying = kitchen->notifyKdsOrderStatus(counterOrder.orderId, QStringLiteral("place order"));
        co_await std::move(notifying);
    }
    // Comes after the counter order is made: if that step throws, the order is still in the desk's
    // list.
    if (desk)
        desk->removeConvertedOrder(order.orderId);
    // Only the standard wording is swapped for the formatted message with the KOT id. Any other
    // answer is shown as plain text, so markup in it stays inert.
    const bool standard = *said == l10n::tr("online_order_converted_to_pos");
    if (dialog)
        dialog->closeWith(AcceptOrderDialog::Outcome::converted);
    // The parent is the host window and not this dialog, which has just been closed.
    auto *message = new ConvertToPosConfirmationDialog(QStringLiteral("Tablorix POS"),
                                                       standard ? convertedMessage(counterOrder.kotId) : *said,
                                                       standard ? Qt::RichText : Qt::PlainText, host);
    auto showing = runDialog(message);
    // The caller prints only after this wait has ended.
    co_await std::move(showing);
    co_return true;
}

void reportAcceptFailure(const OrderDialogServices &services, const OrderDetailsModel &order, const QString &error)
{
    qDebug().noquote() << QStringLiteral("Error in handleAcceptOrder: ") + error + QStringLiteral(" ::: ");
    // The stored tables go into the log beside the order's table number, so that a table mismatch
    // can be seen there. Without the storedTables function the list is empty.
    jsonutil::Json tables = jsonutil::Json::array();
    if (services.storedTables)
        for (const QString &table : services.storedTables())
            tables.push_back(table.toStdString());
    ErrorLogger::logError(error + QStringLiteral(":::"), QStringLiteral("AcceptOrder #") + order.tableNo
                                                             + QStringLiteral(" ::: ") + jsonutil::dump(tables));
}

}   // namespace

AcceptOrderDialog::AcceptOrderDialog(OrderDetailsModel order, OrderDialogServices services, QWidget *parent)
    : QDialog(parent), m_order(std::move(order)), m_services(std::move(services))
{
    setObjectName(QStringLiteral("AcceptOrderDialog"));
    const QString title = orderDialogTitle(l10n::tr("online_order_accept_order"), m_order.orderId);
    setWindowTitle(title);
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);

    m_close = dialogparts::addTitleRow(this, layout, title);

    const QPixmap picture =
        svgPixmap(QStringLiteral("assets/orderTime.svg"), QSize(96, 96), std::nullopt, devicePixelRatioF());
    // If the picture cannot be loaded the dialog simply goes without it.
    if (!picture.isNull()) {
        auto *image = new QLabel(this);
        image->setPixmap(picture);
        image->setAlignment(Qt::AlignCenter);
        layout->addWidget(image);
    }
    auto *question = new QLabel(l10n::tr("online_order_how_much_time_will_it_take_to_prepare_this"), this);
    question->setAlignment(Qt::AlignCenter);
    question->setWordWrap(true);
    AppTextStyles::body(15).applyTo(question);
    layout->addWidget(question);

    auto *counter = new QHBoxLayout;
    counter->addStretch(1);
    m_minus = circleIconButton(QStringLiteral("−"), QStringLiteral("minusButton"), this);
    m_minutes = onlineorder::minutesField(this);
    // Lets eventFilter see the field's focus and mouse events.
    m_minutes->installEventFilter(this);
    m_plus = circleIconButton(QStringLiteral("+"), QStringLiteral("plusButton"), this);
    counter->addWidget(m_minus);
    counter->addWidget(m_minutes);
    counter->addWidget(m_plus);
    counter->addStretch(1);
    layout->addLayout(counter);

    m_accept = new BusyButton(l10n::tr("online_order_accept_order"), QStringLiteral("primary"), this);
    m_accept->setObjectName(QStringLiteral("acceptButton"));
    m_accept->setMinimumHeight(theme::kFullWidthButtonHeight);
    layout->addWidget(m_accept);

    connect(m_minus, &QToolButton::clicked, this, [this] {
        // The desk may be gone while the dialog is open; showCount then puts the default back in
        // the field.
        if (m_services.desk)
            m_services.desk->decrementOrderMinuteCount();
        showCount();
    });
    connect(m_plus, &QToolButton::clicked, this, [this] {
        if (m_services.desk)
            m_services.desk->incrementOrderMinuteCount();
        showCount();
    });
    // textEdited fires for the user's typing only. The setText in showCount does not raise it, so
    // the two do not call each other in a circle.
    connect(m_minutes, &QLineEdit::textEdited, this, &AcceptOrderDialog::minutesTyped);
    connect(m_accept, &QPushButton::clicked, this, [this] {
        auto accepting = handleAcceptOrder();
        Q_UNUSED(accepting);   // runs on by itself, past the dialog's end
    });

    // A count left by an earlier dialog never carries over.
    if (m_services.desk)
        m_services.desk->resetOrderMinuteCount();
    // Has to follow the reset above, or the field would show the earlier count.
    showCount();
    followDeskAndConnection(m_services, this, [this] { refresh(); });
}

void AcceptOrderDialog::closeWith(Outcome outcome, const QString &encodedReadyTime)
{
    // Both results are stored before done, because done emits the finished signals and their
    // receivers may read them at once.
    m_outcome = outcome;
    m_encodedReadyTime = encodedReadyTime;
    // Every outcome except none reports Accepted, so a caller that needs to tell the two kinds of
    // success apart must read the outcome.
    done(outcome == Outcome::none ? Rejected : Accepted);
}

void AcceptOrderDialog::refresh()
{
    // Asks about this order and the accept action only; work on other orders does not make this
    // button busy.
    const bool busy = m_services.desk && m_services.desk->isActionInFlight(m_order.orderId, OrderAction::accept);
    showServerAction(m_accept, busy, m_services.isOnline() && m_services.desk);
}

void AcceptOrderDialog::showCount()
{
    const int count = m_services.desk ? m_services.desk->orderMinuteCount() : int(AppPref::getDefaultPrepTimeMinutes());
    m_minutes->setText(QString::number(count));
}

void AcceptOrderDialog::minutesTyped(const QString &text)
{
    if (!m_services.desk)
        return;
    // The field itself is left as typed, so that clearing it to enter a new number is not
    // disturbed; only the desk's count goes back to its default.
    bool ok = false;
    const int minutes = text.trimmed().toInt(&ok);
    if (ok)
        m_services.desk->setOrderMinuteCount(minutes);
    else
        m_services.desk->resetOrderMinuteCount();
}

bool AcceptOrderDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A tap into the field takes its whole content, ready to be typed over.
    if (watched == m_minutes && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease))
        QTimer::singleShot(0, m_minutes, &QLineEdit::selectAll);
    // The event still reaches the field. Selecting waits for a zero timer, because the field's own
    // handling of the click comes after this filter and could undo the selection.
    return QDialog::eventFilter(watched, event);
}

QCoro::Task<> AcceptOrderDialog::handleAcceptOrder()
{
    // Everything needed later is copied here, before the first wait. After it, this object may be
    // destroyed and is reached only through self.
    QPointer<AcceptOrderDialog> self(this);
    const OrderDialogServices services = m_services;
    const OrderDetailsModel order = m_order;
    QPointer<OnlineOrderProvider> desk = services.desk;
    // A second click while the first accept is still running ends here, so the order is not sent
    // twice.
    if (!desk || desk->isActionInFlight(order.orderId, OrderAction::accept))
        co_return;
    QPointer<QWidget> host = parentWidget();
    // Read once, so that a preference changed during the wait cannot alter the path taken.
    const bool convert = AppPref::getIsConvertToPOS();
    // Worked out from the field's text and fixed before the server is asked, so the time sent and
    // the time printed are the same.
    const QString readyTime = readyTimeText(services.now(), acceptMinutesOf(m_minutes->text()));
    const QString encoded = onlineorder::encodedReadyTime(readyTime);

    // C++ does not allow co_await inside a catch block. The exception is kept here and dealt with
    // after it, where the error message can be awaited.
    std::exception_ptr failure;
    try {
        bool accepted = false;
        if (convert) {
            auto converting = convertToPos(self, host, services, order, encoded);
            accepted = co_await std::move(converting);
        } else {
            auto moving = moveToInProgress(self, services, order, encoded);
            accepted = co_await std::move(moving);
        }
        // Printed only once the order is accepted: a refused accept prints
        // nothing, so that the retry that succeeds prints it once.
        if (accepted) {
            auto printing = printAfterAcceptance(services.printer, order, readyTime);
            co_await std::move(printing);
        }
        // Reached after a refusal as well as a success, but not when something above has thrown.
        if (desk)
            desk->setNewOrderAlert(false);
        SoundManager::stopAllSounds();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;

    // Looked up on this terminal at the moment of failure, and used only to choose between the two
    // error texts.
    const bool missingTable = tableIsMissing(services, order);
    if (self)
        self->closeWith(Outcome::none);
    // Logged before the message is shown, so the entry does not depend on the user closing it.
    reportAcceptFailure(services, order, failureText(failure));
    auto *error = new ConvertToPosConfirmationDialog(
        l10n::tr("online_order_error"),
        l10n::tr(missingTable ? "online_order_table_not_found_please_check_and_try_again"
                              : "online_order_failed_to_update_order_please_try_again"),
        Qt::PlainText, host);
    auto showing = presentAndWait(error, host);
    co_await std::move(showing);
}

}   // namespace onlineorder
