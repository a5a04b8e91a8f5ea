#include "online_order_module/service/online_order_push_handler.h"

#include "core/di/service_registry.h"
#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "core/utils/log_text.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/reservation/reservation_provider.h"
#include "online_order_module/service/auto_order_service.h"
#include "online_order_module/utils/online_order_settled.h"
#include "print_module/controller/order_printer.h"
#include "print_module/controller/printing_obj.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

#include <exception>
#include <stdexcept>
#include <string>

using Json = nlohmann::ordered_json;

namespace {

// Order ids run to a few dozen characters; a longer one is no order id, and
// it would be carried into log lines, requests and the printed-ids store.
constexpr qsizetype kMaxOrderIdChars = 64;

// The announced order id: a text or a number, of an order id's size.
QString announcedOrderId(const Json &value)
{
    const std::optional<QString> id = value.is_string() || value.is_number() ? textform::textOf(value) : std::nullopt;
    if (!id || id->isEmpty())
        throw std::invalid_argument("the order id is not a text or a number");
    if (id->size() > kMaxOrderIdChars)
        throw std::invalid_argument("refused an order id of " + std::to_string(id->size()) + " characters");
    return *id;
}

QString failureText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

void playPushSound(const QString &asset, bool stopFirst, const QString &failurePrefix)
{
    SoundPlayer *player = audioPlayer();
    if (!player)
        return;
    try {
        if (stopFirst)
            player->stop();
        player->play(asset);
    } catch (const std::exception &error) {
        qDebug().noquote() << failurePrefix + failureText(error);
    }
}

// Holds an order id as "print decided" until its print has ended (or the
// handler gave up), so that an overlapping announcement does not print it too.
struct PushPrintClaim {
    std::shared_ptr<QSet<QString>> inFlight;
    QString orderId;
    bool held = false;

    void release()
    {
        if (held)
            inFlight->remove(orderId);
        held = false;
    }
    ~PushPrintClaim() { release(); }
};

std::shared_ptr<QSet<QString>> printsInFlightOfProcess()
{
    static const std::shared_ptr<QSet<QString>> ids = std::make_shared<QSet<QString>>();
    return ids;
}

struct OrderPush {
    QPointer<OnlineOrderProvider> desk;
    QPointer<print::OrderPrinter> printer;
    std::shared_ptr<AutoOrderService> autoOrder;
    std::shared_ptr<QSet<QString>> printsInFlight;
};

// The bill and the kitchen ticket of a pushed order, as the print settings
// ask. Its bill is settled only when the web store took the payment, and an
// unsettled bill shows nothing as paid.
QCoro::Task<> printPushedOrder(QPointer<print::OrderPrinter> printer, QString orderId,
                               onlineorder::OrderDetailsModel order)
{
    const bool settled = onlineorder::isSettledOnline(order);
    const PrintingObj printData = onlineorder::printDataOf(order);
    const onlineorder::PushedPrint parts = onlineorder::pushedPrintParts();
    if (printer && parts.bill) {
        auto printing = printer->printBillNew(orderId, printData, settled);
        co_await std::move(printing);
    }
    if (printer && parts.kitchenTicket) {
        auto printing = printer->printKotNew(orderId, printData, true);
        co_await std::move(printing);
    }
}

// Prints the order and only then records its id as printed: an order that
// could not be had or printed is printed by its next announcement.
QCoro::Task<> printInBackground(QPointer<print::OrderPrinter> printer, QString orderId,
                                onlineorder::OrderDetailsModel order, std::shared_ptr<QSet<QString>> printsInFlight)
{
    PushPrintClaim claim{printsInFlight, orderId, true};
    try {
        if (!printer)
            co_return;
        auto printing = printPushedOrder(printer, orderId, std::move(order));
        co_await std::move(printing);
        // Read again: other announcements may have added ids meanwhile.
        QStringList printed = AppPref::getOnlineOrderIdList();
        printed.append(orderId);
        auto storing = AppPref::setOnlineOrderIdList(printed);
        co_await std::move(storing);
    } catch (const std::exception &error) {
        qDebug().noquote() << QString::fromLatin1("Auto print failed for ") + orderId + QString::fromLatin1(": ")
                                  + failureText(error) + QLatin1Char('\n');
    }
}

QCoro::Task<> runOrderAnnouncement(OrderPush push, Json payload)
{
    try {
        if (!payload.is_array() || payload.size() < 2)
            throw std::invalid_argument("the payload has no order id");
        const QString orderId = announcedOrderId(payload[1]);

        const bool loggedIn = AppPref::getIsAdminLogin() || AppPref::getIsUserLogin();
        // Only a terminal the server reported as not enabled ("0") stays
        // silent: no part of this program stores the flag yet, and a flag
        // never stored must not swallow every pushed order.
        if (!loggedIn || AppPref::getDeviceFlag() == QLatin1String("0") || !push.desk)
            co_return;

        playPushSound(AppPref::getOnlineOrderSound(), false, QString::fromLatin1("Socket order sound failed: "));
        push.desk->setNewOrderAlert(true);

        const bool autoAccept = AppPref::getAutoAcceptOnlineOrder();
        PushPrintClaim claim{push.printsInFlight, orderId};
        const bool toPrint = push.printer && push.printer->hasSavedPrinters()
                             && !AppPref::getOnlineOrderIdList().contains(orderId)
                             && !push.printsInFlight->contains(orderId);
        if (toPrint) {
            push.printsInFlight->insert(orderId);
            claim.held = true;
        }

        if (!autoAccept && push.desk) {
            auto refreshing = push.desk->handleBackgroundOrderChange();
            co_await std::move(refreshing);
        }
        std::optional<onlineorder::OrderDetailsModel> order;
        if ((autoAccept || toPrint) && push.desk) {
            auto finding = push.desk->fetchNewOrderById(orderId);
            order = co_await std::move(finding);
            if (!order)
                qDebug().noquote() << QString::fromLatin1("Order ") + orderId + QString::fromLatin1(" not found");
        }
        if (order) {
            if (const std::optional<QString> over = onlineorder::OrderDetailsModel::overBounds(order->source)) {
                // Neither printed nor accepted: the cashier sees it on the desk.
                const QString message =
                    QString::fromLatin1("Refused online order ") + orderId + QString::fromLatin1(": ") + *over;
                qWarning().noquote() << message;
                ErrorLogger::logError(message, QString::fromLatin1("onlineOrderTooLarge-")
                                                   + AppPref::getShopId().value_or(QString()));
                CustomToast::showFailedCustomToast(l10n::tr("online_order_refused_too_large"));
                co_return;
            }
        }
        if (toPrint && order) {
            // The background print holds the claim from here on.
            claim.held = false;
            printInBackground(push.printer, orderId, *order, push.printsInFlight);
        } else if (toPrint) {
            qDebug().noquote() << QString::fromLatin1("Order ") + orderId
                                      + QString::fromLatin1(
                                          " not printed: it could not be had; its next announcement prints it");
            claim.release();
        }

        CustomToast::showCustomToast(l10n::tr("online_order_new_online_order_received"));

        if (autoAccept) {
            bool accepted = false;
            if (order && push.autoOrder) {
                try {
                    auto accepting = push.autoOrder->autoAcceptOnlineOrder(*order, orderId);
                    co_await std::move(accepting);
                    accepted = true;
                } catch (const std::exception &error) {
                    qDebug().noquote() << QString::fromLatin1("Auto accept failed for ") + orderId
                                              + QString::fromLatin1(": ") + failureText(error) + QLatin1Char('\n');
                }
            }
            if (!accepted && push.desk) {
                auto refreshing = push.desk->handleBackgroundOrderChange();
                co_await std::move(refreshing);
            }
        }
    } catch (const std::exception &error) {
        qDebug().noquote() << QString::fromLatin1("sendOrderId handler failed: ") + logtext::bounded(failureText(error))
                                  + QLatin1Char('\n');
    }
}

QCoro::Task<> runTableBooking(QPointer<OnlineOrderProvider> desk)
{
    try {
        CustomToast::showCustomToast(l10n::tr("online_order_new_table_reservation_alert"));
        playPushSound(QString::fromLatin1("notification.mp3"), true,
                      QString::fromLatin1("Socket booking sound failed: "));
        if (desk) {
            auto counting = desk->fetchOrderCount();
            co_await std::move(counting);
        }
        if (!getIt().isRegistered<ReservationProvider>())
            co_return;
        ReservationProvider &reservations = getIt().get<ReservationProvider>();
        auto requests = reservations.fetchNewTableReservation();
        co_await std::move(requests);
        auto all = reservations.fetchReservationReportWithAllStatus();
        co_await std::move(all);
    } catch (const std::exception &error) {
        qDebug().noquote() << QString::fromLatin1("booktable handler failed: ") + failureText(error)
                                  + QLatin1Char('\n');
    }
}

}   // namespace

OnlineOrderPushHandler::OnlineOrderPushHandler(OnlineOrderProvider *desk, print::OrderPrinter *printer,
                                               ordering::ActiveOrderProvider *orders,
                                               ordering::KitchenDisplayProvider *kitchen,
                                               OnlineOrderRepository *approvals, QObject *parent)
    : OnlineOrderPushSink(parent), m_desk(desk), m_printer(printer),
      m_autoOrder(std::make_shared<AutoOrderService>(desk, orders, kitchen, approvals)),
      m_printsInFlight(printsInFlightOfProcess())
{
}

OnlineOrderPushHandler::~OnlineOrderPushHandler() = default;

void OnlineOrderPushHandler::orderAnnounced(const Json &payload)
{
    auto handling = announce(payload);
    Q_UNUSED(handling);   // runs on by itself
}

QCoro::Task<> OnlineOrderPushHandler::announce(Json payload)
{
    return runOrderAnnouncement(OrderPush{m_desk, m_printer, m_autoOrder, m_printsInFlight}, std::move(payload));
}

void OnlineOrderPushHandler::tableBooked()
{
    runTableBooking(m_desk);
}

namespace onlineorder {

PushedPrint pushedPrintParts()
{
    // A demo's bill is a preview on screen: opened for every pushed order it
    // would stack up over whatever is shown. It waits in the desk instead.
    const bool demo = AppPref::getIsDemoMode().value_or(false);
    return PushedPrint{AppPref::getOnlineAutoKOTPrint(), AppPref::getOnlineAutoBillPrint() && !demo};
}

PushedPrint printedWhenPushed(const QString &orderId)
{
    // An order pushed while logged out, before a printer was saved or while
    // the channel was down printed nothing, whatever the switches say.
    if (orderId.isEmpty() || !AppPref::getOnlineOrderIdList().contains(orderId))
        return PushedPrint{};
    return pushedPrintParts();
}

// The order's row under the names the print data reads (those the desk
// writes an order under), from the row as the order API sends it.
Json printRowOf(const Json &row)
{
    static const std::pair<const char *, const char *> kWritten[] = {
        {"utype", "Utype"},
        {"userName", "UserName"},
        {"emailId", "EmailId"},
        {"mobileNo", "MobileNo"},
        {"address", "Address"},
        {"tableNo", "TableNo"},
        {"payment_method", "Payment_method"},
        {"delivery_method", "Delivery_method"},
        {"currency", "Currency"},
        {"orderId", "OrderId"},
        {"orderItemList", "OrderItemList"},
        {"orderDealList", "OrderDealList"},
        {"foodTaxList", "FoodTaxList"},
    };
    Json out = row.is_object() ? row : Json::object();
    for (const auto &[read, written] : kWritten) {
        const auto found = out.find(read);
        if (found == out.end() || out.contains(written))
            continue;
        Json value = std::move(*found);
        out.erase(read);
        out[written] = std::move(value);
    }
    if (const auto deals = out.find("OrderDealList"); deals != out.end() && deals->is_array())
        for (Json &deal : *deals)
            if (deal.is_object() && deal.contains("orderItemList") && !deal.contains("OrderItemList")) {
                Json items = std::move(deal["orderItemList"]);
                deal.erase("orderItemList");
                deal["OrderItemList"] = std::move(items);
            }
    return out;
}

PrintingObj printDataOf(const OrderDetailsModel &order, const std::optional<QString> &readyTime)
{
    // An order made here rather than read from the order API has no row of
    // its own: its written form carries the same names.
    return PrintingObj::fromOnlineOrder(printRowOf(order.source.is_object() ? order.source : order.toJson()),
                                        readyTime);
}

}   // namespace onlineorder
