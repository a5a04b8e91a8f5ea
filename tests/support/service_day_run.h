#pragma once

// The day of service driven through the command channels of a main device
// and its terminal: each order placed and settled on the device that takes
// it, the terminal's link cut for a stretch of the day. Shared by the day
// test and its bench.
#include "support/program_channel.h"
#include "support/service_day.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <functional>

namespace serviceday {

struct Taken {
    const Order *order = nullptr;
    QString orderId;
    qint64 placedCents = 0;    // the placed order's total before the settle screen
    qint64 settledCents = 0;   // what the settle screen took
    qint64 settleMs = 0;       // the settlement inside the program
    qint64 printMs = 0;        // the bill's print inside the program, until the printer took it
    qint64 roundTripMs = 0;    // the settle command there and back, the print included
    bool printed = false;
};

// The shop's sign-in on a device, as its staff make it: the restaurant's
// e-mail login and its administrator (the stand-in's seeded test account).
inline Json restaurantSignIn()
{
    return Json{{"email", "owner@demo-kitchen.test"}, {"password", "demo-owner-pass"}, {"adminPassword", "123456"}};
}

// The device's counter printer, set up in the printer settings: the bills.
inline Json counterPrinter(quint16 port)
{
    return Json{{"label", "Counter"},
                {"address", jsonutil::toStd(QStringLiteral("127.0.0.1:%1").arg(port))},
                {"bill", true},
                {"kitchen", false},
                {"endOfDay", false}};
}

// A back-office call to the back end's stand-in, as the back-office screens
// make it: a POST of `body` as JSON, or a GET without one. The reply's
// JSON, or none when the call failed or the reply is no JSON object.
inline std::optional<Json> backOfficeCall(quint16 backEndPort, const QString &pathAndQuery,
                                          const std::optional<Json> &body = std::nullopt)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(backEndPort).arg(pathAndQuery)));
    QNetworkAccessManager network;
    QNetworkReply *reply = nullptr;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        reply = network.post(request, QByteArray::fromStdString(body->dump()));
    } else {
        reply = network.get(request);
    }
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    std::optional<Json> answer = jsonutil::parse(reply->readAll());
    if (reply->error() != QNetworkReply::NoError || !answer || !answer->is_object())
        return std::nullopt;
    return answer;
}

// The owner's coupon of the day (`kBackOfficeCoupon`), made before the
// devices sign in through the back end's route that the back-office coupon
// form calls, with that form's keys: the till knows it only as it knows any
// coupon made there.
inline bool addBackOfficeCoupon(quint16 backEndPort)
{
    const Json coupon = {{"id", 0},
                         {"shop_id", "1001"},
                         {"type", "Owner"},
                         {"description", "Ten percent off the dishes"},
                         {"applyon", 4},
                         {"couponcode", jsonutil::toStd(kBackOfficeCoupon)},
                         {"expires", "2030-12-31T23:59:00.000"},
                         {"discount_in", 1},
                         {"discount", "10"},
                         {"availability", 1000},
                         {"status", 0},
                         {"min_order_amount", "10"},
                         {"auto_apply", 0},
                         {"specific", 3},
                         {"is_online", 0},
                         {"order_method", "1, 2, 5"}};
    const std::optional<Json> body =
        backOfficeCall(backEndPort, QStringLiteral("/api/tablorixwd/AddCouponWDForPos"), coupon);
    return body && body->value("success", false) == true;
}

// The owner's additional menu of the day (`kLunchMenu`), made before the
// devices sign in as the additional-menu editor makes it: its two dishes at
// its own prices, its hours (weekday lunchtimes, closed at the weekend),
// saved, then switched on for the counter and for online ordering. The
// counter offers a menu switched on for it at any hour, so the day does not
// hang on the clock.
inline bool addBackOfficeLunchMenu(quint16 backEndPort)
{
    const QString shop = QStringLiteral("1001");
    Json items = Json::array();
    for (const LunchDish &dish : kLunchDishes) {
        const std::string price = jsonutil::toStd(QString::number(double(dish.cents) / 100, 'f', 2));
        items.push_back({{"shop_id", jsonutil::toStd(shop)},
                         {"menu_id", "0"},
                         {"category_id", std::to_string(dish.categoryId)},
                         {"item_id", std::to_string(dish.itemId)},
                         {"size_id", ""},
                         {"Price", price},
                         {"TotalPrice", price},
                         {"itemTaxList", ""}});
    }
    Json timings = Json::array();
    for (const char *day : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}) {
        const bool weekend = QByteArray(day) == "Sat" || QByteArray(day) == "Sun";
        timings.push_back({{"shop_id", jsonutil::toStd(shop)},
                           {"menu_id", 0},
                           {"days_name", day},
                           {"open_time", weekend ? "" : "11:30 AM"},
                           {"close_time", weekend ? "" : "03:00 PM"},
                           {"close_day", weekend ? 1 : 0},
                           {"is_24hours", 0}});
    }
    const Json menu = {{"id", ""},
                       {"menu_name", jsonutil::toStd(kLunchMenu)},
                       {"description", ""},
                       {"shop_id", jsonutil::toStd(shop)},
                       {"status", "1"},
                       {"IsItemUpdated", 1},
                       {"menuItemList", std::move(items)},
                       {"timingList", std::move(timings)}};
    const std::optional<Json> saved =
        backOfficeCall(backEndPort, QStringLiteral("/api/TablorixWD/AddShopMenuTypeWD"), menu);
    if (!saved || textform::text(*saved, "response_code") != QLatin1String("1"))
        return false;
    const QString id = textform::text(*saved, "data");
    for (const char *type : {"pos", "oo"})
        if (!backOfficeCall(backEndPort,
                            QStringLiteral("/api/TablorixWD/EnableMenuForPosOrOnline?menu_id=%1&menu_type=%2"
                                           "&status=1&shop_id=%3")
                                .arg(id, QLatin1String(type), shop)))
            return false;
    return true;
}

// The minutes after which the desk counts a web order missed
// (`kBackOfficeMissedMinutes`), set before the devices sign in through the
// route that the online-order settings call; the login downloads them.
inline bool setBackOfficeMissedMinutes(quint16 backEndPort)
{
    QUrl address(QStringLiteral("http://127.0.0.1:%1/api/WidgetMaster/UpdateMissedOrderTiming").arg(backEndPort));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("shop_id"), QStringLiteral("1001"));
    query.addQueryItem(QStringLiteral("timing"), QString::number(kBackOfficeMissedMinutes));
    address.setQuery(query);
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(address));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    const std::optional<Json> body = jsonutil::parse(reply->readAll());
    return reply->error() == QNetworkReply::NoError && body && body->is_object()
           && body->value("message", "") == "Success";
}

// The owner's deal of the day (`kBackOfficeDeal`), made before the devices
// sign in through the route the back-office deal editor calls, as its form:
// the create body under "dealData" and a picture. A pizza from three and a
// drink from four, with the Sales Tax; the counter knows it only from there.
inline bool addBackOfficeDeal(quint16 backEndPort)
{
    const auto pick = [](int categoryId, int itemId) {
        return Json{{"DealItemId", 0},  {"DealCategoryId", 0}, {"categoryId", categoryId},
                    {"itemId", itemId}, {"sizeId", 0},         {"isAdd", 1},
                    {"isDelete", 0}};
    };
    const auto group = [](int groupNo, int categoryId, Json items) {
        return Json{{"GroupNo", groupNo},
                    {"selectedCategoryList", Json::array({Json{{"DealCategoryId", 0},
                                                               {"CategoryId", categoryId},
                                                               {"DealId", 0},
                                                               {"ShopId", "1001"},
                                                               {"GroupNo", groupNo},
                                                               {"selectedItemList", items}}})}};
    };
    const Json deal = {
        {"ShopId", "1001"},
        {"DealName", "Owner's Pizza and Drink"},
        {"DealTypeId", "1"},
        {"DealImage", ""},
        {"DealDesc", "A pizza of three and a drink of four"},
        {"DealPrice", kBackOfficeDealCents / 100.0},
        {"TotalDealPrice", kBackOfficeDealCents / 100.0},
        {"DealStatus", 1},
        {"OrderMethod", "2,1,5"},
        {"PaymentMethod", "Cash,Online"},
        {"selectedDays", "Mon,Tue,Wed,Thu,Fri,Sat,Sun"},
        {"selectedGroupList",
         Json::array({group(1, 1, Json::array({pick(1, 101), pick(1, 105), pick(1, 106)})),
                      group(2, 2, Json::array({pick(2, 201), pick(2, 205), pick(2, 206), pick(2, 207)}))})},
        {"selectedTaxList", Json::array({Json{{"tax_id", 1}, {"tax_amount", 8}}})}};
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart data;
    data.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"dealData\""));
    data.setBody(QByteArray::fromStdString(deal.dump()));
    form->append(data);
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(0xE8, 0x5D, 0x24));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"file\"; filename=\"owner_deal.png\""));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
    file.setBody(png);
    form->append(file);
    QNetworkAccessManager network;
    QNetworkReply *reply = network.post(
        QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/api/FoodDeal/AddDeals").arg(backEndPort))), form);
    form->setParent(reply);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    const std::optional<Json> body = jsonutil::parse(reply->readAll());
    return reply->error() == QNetworkReply::NoError && body && body->is_object()
           && body->value("success", false) == true && body->value("data", Json()) == kBackOfficeDeal;
}

// The owner's real-time offer of the day (`kOfferPercent` off, on the
// device's back office, through the offer state holder's launch): running
// all of `day`, every day of the week. The launched offer's id, or none
// with why() of the device.
inline std::optional<qint64> launchBackOfficeOffer(testsupport::Program &device, const QDate &day)
{
    const std::string date = jsonutil::toStd(day.toString(Qt::ISODate));
    const std::optional<Json> launched =
        device.call(QStringLiteral("launchOffer"), Json{{"discount", kOfferPercent},
                                                        {"count", kOfferPlaces},
                                                        {"startDate", date},
                                                        {"endDate", date},
                                                        {"startTime", "00:00"},
                                                        {"endTime", "23:59"},
                                                        {"terms", jsonutil::toStd(kOfferTerms)}});
    if (!launched || textform::integer(*launched, "offerId") <= 0)
        return std::nullopt;
    return textform::integer(*launched, "offerId");
}

// The customer's claim of the offer on its web page (`kOfferCustomerName`,
// `kOfferCustomerMobile`), through the back end's claim route.
inline bool claimOffer(quint16 backEndPort, qint64 offerId)
{
    const std::optional<Json> claimed =
        backOfficeCall(backEndPort, QStringLiteral("/api/OfferMaster/ClaimRestaurantOffer"),
                       Json{{"offer_id", offerId},
                            {"name", jsonutil::toStd(kOfferCustomerName)},
                            {"last_name", "Menon"},
                            {"mobile_no", jsonutil::toStd(kOfferCustomerMobile)},
                            {"party_size", "2"},
                            {"arrival_time", "13:00"}});
    return claimed && claimed->value("success", false) == true;
}

// Both copies started, signed in to the restaurant, each with its counter
// printer on `mainPrinter` / `terminalPrinter` and a data sync as the day
// starts, the main device serving and the terminal joined through
// `joinAddress`.
inline bool startPair(testsupport::Program &main, testsupport::Program &terminal, quint16 syncPort,
                      const QString &backEnd, const QString &push, quint16 mainPrinter, quint16 terminalPrinter,
                      const QString &joinAddress)
{
    const auto ready = [](const Json &state) { return textform::flag(state, "ready"); };
    const auto ordering = [](const Json &state) { return textform::flag(state, "ordering"); };
    Json join = Json::object();
    join["address"] = jsonutil::toStd(joinAddress);
    join["port"] = syncPort;
    const QString state = QStringLiteral("syncState");
    const QString signIn = QStringLiteral("signIn");
    const QString addPrinter = QStringLiteral("addPrinter");
    return main.start(syncPort, backEnd, push) && terminal.start(syncPort, backEnd, push) && main.until(state, ready)
           && terminal.until(state, ready) && main.ok(signIn, restaurantSignIn()) && main.until(state, ordering)
           && terminal.ok(signIn, restaurantSignIn()) && terminal.until(state, ordering)
           && main.ok(addPrinter, counterPrinter(mainPrinter))
           && terminal.ok(addPrinter, counterPrinter(terminalPrinter)) && main.ok(QStringLiteral("dataSync"))
           && terminal.ok(QStringLiteral("dataSync")) && main.ok(QStringLiteral("useAsMain"))
           && terminal.ok(QStringLiteral("joinMain"), join)
           && terminal.until(state, [](const Json &reply) { return textform::flag(reply, "connected"); });
}

class DayRun {
public:
    DayRun(testsupport::Program &main, testsupport::Program &terminal) : m_main(main), m_terminal(terminal) {}

    testsupport::Program &on(Device device) { return device == Device::main ? m_main : m_terminal; }

    // One order placed and settled; false with why() when a command failed.
    bool take(const Order &order, Taken &taken)
    {
        testsupport::Program &device = on(order.device);
        // The cashier picks the order's menu in the counter's menu chooser
        // first, and goes back to the main menu once it is settled.
        const QString chooseMenu = QStringLiteral("chooseMenu");
        if (!order.menu.isEmpty() && !device.ok(chooseMenu, Json{{"menu", jsonutil::toStd(order.menu)}}))
            return fail(device);
        const std::optional<Json> placed = device.call(QStringLiteral("placeOrder"), order.placeRequest());
        if (!placed)
            return fail(device);
        taken.order = &order;
        taken.orderId = textform::text(*placed, "orderId");
        taken.placedCents = Order::cents(textform::real(*placed, "total"));
        QElapsedTimer clock;
        clock.start();
        const std::optional<Json> settled =
            device.call(QStringLiteral("settleOrder"), order.settleRequest(taken.orderId));
        taken.roundTripMs = clock.elapsed();
        if (!settled)
            return fail(device);
        taken.settledCents = Order::cents(textform::real(*settled, "total"));
        taken.settleMs = textform::integer(*settled, "settleMs");
        taken.printMs = textform::integer(*settled, "printMs");
        taken.printed = textform::flag(*settled, "printed");
        if (!order.menu.isEmpty() && !device.ok(chooseMenu, Json{{"menu", jsonutil::toStd(kMainMenu)}}))
            return fail(device);
        return true;
    }

    // The orders in turn; `between(i)` runs before order i (a cut, a check).
    bool takeAll(const QList<Order> &orders, QList<Taken> &taken, const std::function<bool(int)> &between = {})
    {
        taken.reserve(orders.size());
        for (int i = 0; i < orders.size(); ++i) {
            if (between && !between(i))
                return false;
            Taken one;
            if (!take(orders.at(i), one))
                return false;
            taken << one;
        }
        return true;
    }

    const QByteArray &why() const { return m_why; }

private:
    bool fail(const testsupport::Program &device)
    {
        m_why = device.why();
        return false;
    }

    testsupport::Program &m_main;
    testsupport::Program &m_terminal;
    QByteArray m_why;
};

}   // namespace serviceday
