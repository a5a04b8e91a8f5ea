// A restaurant's day through the real program: a main device and its
// terminal as processes, each with a printer stand-in, on the back end's
// stand-in. An opening balance; thirty orders of every kind on both devices
// (take away, dine in on tables, delivery; cash, card, split; a discount, a
// coupon, the service charge, the owner's manual delivery charge, deals, a
// weighed line, a sale from the owner's additional Lunch menu at its own
// prices, the owner's real-time offer that a customer claimed before service,
// found by her mobile at checkout); the terminal cut off for a stretch; the devices registered for
// pushed web orders; web orders accepted and declined; a void and a refund;
// a cash expense paid from the drawer on the expense page; the end of day
// with the counted drawer, the expense taken off; then the day's reports.
// Both devices
// are signed in to the restaurant with a counter printer set up; each bill
// is read back from the printer stand-in's pages (OCR by tesseract). Every
// figure is compared to the cent with the money the day's own rules give.
#include "backend_stub.h"
#include "printer_stub.h"
#include "push_channel.h"
#include "core/utils/app_clock.h"
#include "support/free_port.h"
#include "support/service_day_run.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using jsonutil::Json;
using serviceday::Device;
using serviceday::Order;
using serviceday::Taken;
using testsupport::Program;

namespace {

constexpr int kOrders = 30;
// The terminal is cut off from its main device for these orders.
constexpr int kCutFrom = 12;
constexpr int kCutTo = 18;
// The back end is down while these orders are settled.
constexpr int kBackEndDownFrom = 19;
constexpr int kBackEndDownTo = 22;
// The terminal's cashier signs in again (a change of shift) before this order.
constexpr int kSignInAgainAt = 23;
// The link goes silent for these orders (a pulled cable, no reset), and the
// day goes on only once both devices noticed.
constexpr int kSilentFrom = 24;
constexpr int kSilentTo = 27;

qint64 cents(const Json &body, const char *key)
{
    return Order::cents(textform::real(body, key));
}

QString money(qint64 cents)
{
    return QString::number(double(cents) / 100, 'f', 2);
}

// How often the order is in the rows, by the id under `key`.
int countOf(const Json &rows, const char *key, const QString &orderId)
{
    int count = 0;
    for (const Json &row : rows)
        count += textform::text(row, key) == orderId;
    return count;
}

bool listed(const Json &ids, const QString &orderId)
{
    return std::any_of(ids.begin(), ids.end(), [&](const Json &id) {
        return id.is_string() && jsonutil::toQString(id.get<std::string>()) == orderId;
    });
}

const Json *rowOf(const Json &rows, const char *key, const QString &orderId)
{
    for (const Json &row : rows)
        if (textform::text(row, key) == orderId)
            return &row;
    return nullptr;
}

// The pictures a printer printed: bills, not the bare drawer kicks.
int printedPages(const PrinterStub &printer, QStringList &errors)
{
    int pages = 0;
    for (const PrinterStub::Job &job : printer.jobs()) {
        if (!job.error.isEmpty())
            errors << QStringLiteral("job %1: %2").arg(job.number).arg(job.error);
        pages += !job.images.isEmpty();
    }
    return pages;
}

// A bill as its printed page reads.
struct ReadBill {
    int job = 0;
    QString invoice;
    std::optional<qint64> totalCents;
    QString text;
};

// The order numbers of the day are a device's "T<n>-" and three digits; the
// OCR reads a bold "T" before a "1" as "7" or "1" on some bills (which of
// them depends on the page's last grey pixels), and no order number starts
// with a digit.
QString invoiceAsPrinted(QString read)
{
    static const QRegularExpression misreadDevice(QStringLiteral("^[71](\\d+-\\d{3})$"));
    if (const QRegularExpressionMatch match = misreadDevice.match(read); match.hasMatch())
        return u'T' + match.captured(1);
    return read;
}

// Each page of the printer's jobs read by tesseract, a few at a time; the
// text of a job's pages joined. A reading that fails goes to `errors`.
QList<ReadBill> readBills(const PrinterStub &printer, QStringList &errors)
{
    struct Page {
        int job = 0;
        QString file;
    };
    QList<Page> pages;
    for (const PrinterStub::Job &job : printer.jobs())
        for (const QString &file : job.files)
            if (file.endsWith(QLatin1String(".png")))
                pages.append({job.number, file});
    QMap<int, QString> texts;
    constexpr int kAtOnce = 4;
    for (qsizetype first = 0; first < pages.size(); first += kAtOnce) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (qsizetype i = first; i < std::min(pages.size(), first + kAtOnce); ++i) {
            auto process = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
            process->setProcessEnvironment(env);
            // One uniform block of text: the receipt's columns stay on their lines.
            process->start(QStringLiteral("tesseract"),
                           {pages.at(i).file, QStringLiteral("-"), QStringLiteral("--psm"), QStringLiteral("6")});
            running.push_back(std::move(process));
        }
        for (std::size_t k = 0; k < running.size(); ++k) {
            QProcess &process = *running[k];
            const Page &page = pages.at(first + qsizetype(k));
            if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
                || process.exitCode() != 0) {
                errors << QStringLiteral("tesseract could not read %1: %2 %3")
                              .arg(page.file, process.errorString(), QString::fromUtf8(process.readAllStandardError()));
                continue;
            }
            texts[page.job] += QString::fromUtf8(process.readAllStandardOutput()) + u'\n';
        }
    }
    static const QRegularExpression invoice(QStringLiteral("Invoice No\\s*:\\s*(\\S+)"));
    static const QRegularExpression total(QStringLiteral("Net Total\\s*:?[^0-9\\n]*([0-9]+\\.[0-9]{2})"));
    QList<ReadBill> bills;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        ReadBill bill;
        bill.job = it.key();
        bill.text = it.value();
        if (const QRegularExpressionMatch match = invoice.match(bill.text); match.hasMatch())
            bill.invoice = invoiceAsPrinted(match.captured(1));
        if (const QRegularExpressionMatch match = total.match(bill.text); match.hasMatch())
            bill.totalCents = Order::cents(match.captured(1).toDouble());
        bills << bill;
    }
    return bills;
}

// The accepted web order's money as the web store sent it: its total, how it
// was paid, its order method and its taxes by name.
struct WebSale {
    qint64 totalCents = 0;
    QString payment;
    QString method;
    QMap<QString, qint64> taxes;
};

std::optional<WebSale> webSaleOf(const Json &seed, const QString &orderId)
{
    const Json desk = seed.value("online_order_desk", Json::object());
    for (const Json &list : {seed.value("online_orders", Json::array()), desk.value("new", Json::array())}) {
        for (const Json &order : list) {
            if (textform::text(order, "orderId") != orderId)
                continue;
            WebSale sale;
            sale.totalCents = cents(order, "totalAmount");
            sale.payment = textform::text(order, "payment_method");
            sale.method = textform::text(order, "delivery_method");
            for (const Json &tax : order.value("foodTaxList", Json::array()))
                sale.taxes[textform::text(tax, "taxName")] += cents(tax, "taxAmount");
            return sale;
        }
    }
    return std::nullopt;
}

}   // namespace

class TestServiceDay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void aDayOfService();
    void demoBillsPrintFromTheirPreview();
    void aReinstalledDeviceGoesOnFromItsNumbers();

private:
    bool startBoth();
    std::optional<Json> backEndData(const QString &path, const QUrlQuery &query);
    std::optional<Json> backEndPastOrders();

    nlohmann::ordered_json m_seed;
    QTemporaryDir m_dir;
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<PrinterStub> m_mainPrinter;
    std::unique_ptr<PrinterStub> m_terminalPrinter;
    std::unique_ptr<testsupport::Link> m_link;
    std::unique_ptr<Program> m_main;
    std::unique_ptr<Program> m_terminal;
    quint16 m_port = 0;
};

void TestServiceDay::initTestCase()
{
    QString error;
    QVERIFY2(BackendStub::loadSeed(BackendStub::defaultSeedPath(), &m_seed, &error), qPrintable(error));
}

void TestServiceDay::cleanup()
{
    m_terminal.reset();
    m_main.reset();
    m_link.reset();
    m_stub.reset();
    m_mainPrinter.reset();
    m_terminalPrinter.reset();
}

bool TestServiceDay::startBoth()
{
    m_stub = std::make_unique<BackendStub>(m_seed);
    // The seeded web orders only, announced when a device names its shop.
    m_stub->pushChannel().setPushInterval(std::chrono::milliseconds(0));
    m_port = m_stub->listen(0);
    const quint16 pushPort = m_stub->listenPush(0);
    m_mainPrinter = std::make_unique<PrinterStub>(m_dir.filePath(QStringLiteral("main-printer")));
    m_terminalPrinter = std::make_unique<PrinterStub>(m_dir.filePath(QStringLiteral("terminal-printer")));
    if (m_port == 0 || pushPort == 0 || !m_mainPrinter->start(QHostAddress::LocalHost, 0)
        || !m_terminalPrinter->start(QHostAddress::LocalHost, 0))
        return false;
    // The owner makes a coupon and a Lunch menu in the back office before
    // the devices sign in.
    if (!serviceday::addBackOfficeCoupon(m_port) || !serviceday::addBackOfficeLunchMenu(m_port))
        return false;
    // And the minutes after which the desk counts a web order missed.
    if (!serviceday::setBackOfficeMissedMinutes(m_port))
        return false;
    // And a deal of a pizza and a drink, with its picture, in the deal editor.
    if (!serviceday::addBackOfficeDeal(m_port))
        return false;
    const QString backEnd = QStringLiteral("http://127.0.0.1:%1").arg(m_port);
    const QString push = QStringLiteral("ws://127.0.0.1:%1").arg(pushPort);
    const quint16 syncPort = testsupport::freeLoopbackPort();
    m_link = std::make_unique<testsupport::Link>();
    m_main = std::make_unique<Program>(QStringLiteral("main device"), testsupport::kMainIp);
    m_terminal = std::make_unique<Program>(QStringLiteral("terminal"), testsupport::kTerminalIp);
    return m_link->open(syncPort)
           && serviceday::startPair(*m_main, *m_terminal, syncPort, backEnd, push, m_mainPrinter->port(),
                                    m_terminalPrinter->port(), testsupport::kRelayIp);
}

// The back end's past orders of today, as its GetPosPastOrder route answers.
// A GET of the stand-in's route with `query`: the reply's "data", if any.
std::optional<Json> TestServiceDay::backEndData(const QString &path, const QUrlQuery &query)
{
    QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path);
    url.setQuery(query);
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(url));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    const std::optional<Json> body = jsonutil::parse(reply->readAll());
    if (!body || !body->is_object())
        return std::nullopt;
    return body->value("data", Json::array());
}

// The back end's past orders of today, as its GetPosPastOrder route answers.
std::optional<Json> TestServiceDay::backEndPastOrders()
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("date"), appclock::today().toString(QStringLiteral("yyyy-MM-dd")));
    return backEndData(QStringLiteral("/api/TablorixWD/GetPosPastOrder"), query);
}

void TestServiceDay::aDayOfService()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(startBoth(), (m_main ? m_main->why() : QByteArray()) + (m_terminal ? m_terminal->why() : QByteArray()));
    Program &main = *m_main;
    Program &terminal = *m_terminal;

    // The drawer opens the day.
    Json opening = Json::object();
    opening["amount"] = jsonutil::toStd(money(serviceday::kOpeningCents));
    const std::optional<Json> opened = main.call(QStringLiteral("openingBalance"), opening);
    QVERIFY2(opened, main.why());
    QCOMPARE(Order::cents(textform::real(*opened, "openingBalance")), serviceday::kOpeningCents);

    // Before service the owner launches a real-time offer for today in the
    // back office, and a customer claims it on the offer's web page.
    const std::optional<qint64> offerId = serviceday::launchBackOfficeOffer(main, appclock::today());
    QVERIFY2(offerId, main.why());
    QVERIFY(serviceday::claimOffer(m_port, *offerId));

    // The devices registered for pushed web orders as they signed in. Both
    // run on this one machine, so the back end knows them as one device
    // (its id is the machine's): registered by the first sign-in as the
    // shop's receiver, and signed in.
    QUrlQuery ofShop;
    ofShop.addQueryItem(QStringLiteral("shop_id"), QStringLiteral("1001"));
    ofShop.addQueryItem(QStringLiteral("user_id"), QStringLiteral("123"));
    const std::optional<Json> devices =
        backEndData(QStringLiteral("/api/UserMaster/GetPosNotificationSetting"), ofShop);
    QVERIFY(devices);
    QStringList registered;
    for (const Json &device : *devices) {
        bool seeded = false;
        for (const Json &known : m_seed.value("notification_devices", Json::array()))
            seeded = seeded || textform::text(known, "device_id") == textform::text(device, "device_id");
        if (!seeded)
            registered << textform::text(device, "flag") + QLatin1Char('/') + textform::text(device, "status");
    }
    QCOMPARE(registered, QStringList{QStringLiteral("1/1")});

    // The web store's orders reach the desk: one accepted, one declined.
    const QString webOrders = QStringLiteral("webOrders");
    QVERIFY2(main.until(webOrders, [](const Json &desk) { return desk.value("new", Json::array()).size() >= 2; }),
             main.why());
    const QString accepted = jsonutil::toQString(main.last().at("new").at(0).get<std::string>());
    const QString declined = jsonutil::toQString(main.last().at("new").at(1).get<std::string>());
    QVERIFY2(main.ok(QStringLiteral("acceptWebOrder"), Json{{"orderId", jsonutil::toStd(accepted)}}), main.why());
    QVERIFY2(main.ok(QStringLiteral("declineWebOrder"),
                     Json{{"orderId", jsonutil::toStd(declined)}, {"reason", "Out of stock"}}),
             main.why());
    const std::optional<Json> desk = main.call(webOrders);
    QVERIFY2(desk, main.why());
    QVERIFY2(!listed(desk->at("new"), accepted) && !listed(desk->at("new"), declined),
             qPrintable(jsonutil::dump(*desk)));
    QVERIFY2(listed(desk->at("inProgress"), accepted), qPrintable(jsonutil::dump(*desk)));
    QCOMPARE(textform::integer(*desk, "missedOrderMinutes"), qint64(serviceday::kBackOfficeMissedMinutes));

    // The orders, the terminal cut off for a stretch.
    const QList<Order> day = serviceday::day(kOrders);
    serviceday::DayRun run(main, terminal);
    QList<Taken> taken;
    const QString syncState = QStringLiteral("syncState");
    const auto terminalLinkDown = [](const Json &state) {
        for (const Json &peer : state.value("peers", Json::array()))
            if (textform::text(peer, "ip") == testsupport::kTerminalIp)
                return textform::text(peer, "status") != QLatin1String("connected");
        return true;
    };
    QByteArray whyNot;
    const auto failOn = [&whyNot](const Program &device) {
        whyNot = device.why();
        return false;
    };
    // Table 4, served through the silent cut: the terminal places the first
    // round, the main device's kitchen moves that ticket on while the cable
    // is out, and the terminal adds a second round meanwhile. The table is
    // then one order with both rounds, billed whole on the main device.
    Order firstRound = serviceday::taken(Device::terminal, "dineIn", "4");
    firstRound.lines = {serviceday::pizza(101, 950)};
    Order secondRound = firstRound;
    secondRound.lines = {serviceday::pizza(102, 1100)};
    Order tableFour = serviceday::taken(Device::main, "dineIn", "4");
    tableFour.lines = firstRound.lines + secondRound.lines;
    tableFour.payments = {{QStringLiteral("Cash")}};
    QString tableFourId;
    const QString orders = QStringLiteral("orders");
    const auto tableFourWhole = [&](const Json &boards) {
        int onTable = 0, whole = 0;
        for (const Json &row : boards.value("active", Json::array())) {
            onTable += textform::text(row, "table") == QLatin1String("4");
            whole += textform::text(row, "orderId") == tableFourId && textform::integer(row, "tickets") == 2;
        }
        return onTable == 1 && whole == 1;
    };
    const bool ran = run.takeAll(day, taken, [&](int i) {
        if (i == kCutFrom)
            m_link->cut();
        if (i == kCutTo)
            return m_link->restore();
        if (i == kBackEndDownFrom)
            m_stub->stopListening();
        if (i == kBackEndDownTo && m_stub->listen(m_port) != m_port)
            return false;
        if (i == kSignInAgainAt) {
            if (!terminal.ok(QStringLiteral("signIn"), serviceday::restaurantSignIn())
                || !terminal.until(syncState, [](const Json &state) { return textform::flag(state, "ordering"); })) {
                whyNot = terminal.why();
                return false;
            }
        }
        if (i == kSilentFrom) {
            const std::optional<Json> placed = terminal.call(QStringLiteral("placeOrder"), firstRound.placeRequest());
            if (!placed)
                return failOn(terminal);
            tableFourId = textform::text(*placed, "orderId");
            if (!main.until(orders, [&](const Json &boards) {
                    return countOf(boards.value("active", Json::array()), "orderId", tableFourId) == 1;
                }))
                return failOn(main);
            m_link->silence();
            if (!main.ok(QStringLiteral("moveTicket"),
                         Json{{"orderId", jsonutil::toStd(tableFourId)}, {"status", "Ready to Serve"}}))
                return failOn(main);
            Json another = secondRound.placeRequest();
            another["orderId"] = jsonutil::toStd(tableFourId);
            if (!terminal.ok(QStringLiteral("placeOrder"), another))
                return failOn(terminal);
        }
        if (i == kSilentTo) {
            // Both ends see the cut by themselves, then the cable goes back in.
            if (!terminal.until(syncState, [](const Json &state) { return !textform::flag(state, "connected"); }))
                return failOn(terminal);
            if (!main.until(syncState, terminalLinkDown))
                return failOn(main);
            if (!m_link->speak())
                return false;
            if (!terminal.until(syncState,
                                [](const Json &state) {
                                    return textform::flag(state, "connected")
                                           && textform::integer(state, "pending") == 0;
                                })
                || !terminal.until(orders, tableFourWhole))
                return failOn(terminal);
            if (!main.until(orders, tableFourWhole))
                return failOn(main);
            // The guests of table 4 pay the whole table at the main counter.
            Taken whole;
            whole.order = &tableFour;
            whole.orderId = tableFourId;
            const std::optional<Json> settled =
                main.call(QStringLiteral("settleOrder"), tableFour.settleRequest(tableFourId));
            if (!settled)
                return failOn(main);
            whole.settledCents = cents(*settled, "total");
            whole.placedCents = whole.settledCents;
            whole.printed = textform::flag(*settled, "printed");
            taken << whole;
        }
        return true;
    });
    QVERIFY2(ran, whyNot.isEmpty() ? run.why() : whyNot);
    // No number was given twice, whatever the sign-ins and cuts.
    QSet<QString> numbers;
    for (const Taken &one : std::as_const(taken))
        numbers.insert(one.orderId);
    QCOMPARE(numbers.size(), taken.size());
    // The customer who claimed the offer comes to the main counter.
    const Order offered = serviceday::offerOrder();
    Taken offerTaken;
    QVERIFY2(run.take(offered, offerTaken), run.why());
    taken << offerTaken;
    QVERIFY2(terminal.until(QStringLiteral("syncState"),
                            [](const Json &state) {
                                return textform::flag(state, "connected") && textform::integer(state, "pending") == 0;
                            }),
             terminal.why());

    // Each bill came to its money, on the settle screen and once placed.
    QStringList wrong;
    for (const Taken &one : std::as_const(taken)) {
        const qint64 expected = one.order->totalCents();
        if (one.settledCents != expected)
            wrong << QStringLiteral("%1 settled %2, expected %3")
                         .arg(one.orderId, money(one.settledCents), money(expected));
    }
    // The Lunch menu's sales were placed at its prices, not at the list prices.
    const qsizetype lunches = std::count_if(taken.cbegin(), taken.cend(),
                                            [](const Taken &one) { return one.order->menu == serviceday::kLunchMenu; });
    QVERIFY(lunches > 0);
    for (const Taken &one : std::as_const(taken))
        if (one.order->menu == serviceday::kLunchMenu && one.placedCents != one.order->totalCents())
            wrong << QStringLiteral("%1 from the Lunch menu placed at %2, expected %3")
                         .arg(one.orderId, money(one.placedCents), money(one.order->totalCents()));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));

    // A void and a refund on the main device.
    const Taken &voided = taken.at(4);
    const Taken &refunded = taken.at(6);
    QVERIFY2(main.ok(QStringLiteral("voidOrder"), Json{{"orderId", jsonutil::toStd(voided.orderId)}}), main.why());
    QVERIFY2(main.ok(QStringLiteral("refundOrder"),
                     Json{{"orderId", jsonutil::toStd(refunded.orderId)}, {"reason", "Cold food"}}),
             main.why());
    const auto counts = [&](const Taken &one) { return &one != &voided && &one != &refunded; };

    // The boards: nothing left active; each order on the device that took
    // it once, with its money.
    for (Program *device : {&main, &terminal}) {
        const std::optional<Json> boards = device->call(QStringLiteral("orders"));
        QVERIFY2(boards, device->why());
        const std::optional<Json> past = device->call(QStringLiteral("pastOrders"));
        QVERIFY2(past, device->why());
        const Json &rows = past->at("orders");
        for (const Taken &one : std::as_const(taken)) {
            if (countOf(boards->at("active"), "orderId", one.orderId) != 0)
                wrong << one.orderId + QStringLiteral(" still active");
            if (&run.on(one.order->device) != device)
                continue;
            const int seen = countOf(rows, "orderId", one.orderId);
            if (&one == &voided) {
                if (seen != 0)
                    wrong << one.orderId + QStringLiteral(" voided but still in the past orders");
                continue;
            }
            if (seen != 1) {
                wrong << QStringLiteral("%1 %2 times in the past orders").arg(one.orderId).arg(seen);
                continue;
            }
            if (counts(one) && cents(*rowOf(rows, "orderId", one.orderId), "total") != one.order->totalCents())
                wrong << QStringLiteral("%1 past total %2, expected %3")
                             .arg(one.orderId, money(cents(*rowOf(rows, "orderId", one.orderId), "total")),
                                  money(one.order->totalCents()));
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));

    // The back end holds every order once.
    std::optional<Json> backEnd;
    QTRY_VERIFY_WITH_TIMEOUT((backEnd = backEndPastOrders())
                                 && std::all_of(taken.cbegin(), taken.cend(),
                                                [&](const Taken &one) {
                                                    return &one == &voided
                                                           || countOf(*backEnd, "pos_order_id", one.orderId) >= 1;
                                                }),
                             30000);
    for (const Taken &one : std::as_const(taken)) {
        const int seen = countOf(*backEnd, "pos_order_id", one.orderId);
        if (seen != (&one == &voided ? 0 : 1))
            wrong << QStringLiteral("%1 %2 times on the back end").arg(one.orderId).arg(seen);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));

    // With the day's orders uploaded the claim reads redeemed, once, with the
    // bill's discount, and the offer's report carries the discounted sale.
    QUrlQuery redeemedToday;
    redeemedToday.addQueryItem(QStringLiteral("shop_id"), QStringLiteral("1001"));
    redeemedToday.addQueryItem(QStringLiteral("flag"), QStringLiteral("2"));
    redeemedToday.addQueryItem(QStringLiteral("filter_date"), appclock::today().toString(Qt::ISODate));
    const std::optional<Json> bookings =
        backEndData(QStringLiteral("/api/TablorixRMS/GetAllOfferBookings_withoutusingoffer_idNew"), redeemedToday);
    QVERIFY(bookings && bookings->is_string());
    const std::optional<Json> redeemed = jsonutil::parse(QByteArray::fromStdString(bookings->get<std::string>()));
    QVERIFY(redeemed && redeemed->is_array());
    int redeemedClaims = 0;
    for (const Json &booking : *redeemed)
        redeemedClaims += textform::integer(booking, "offer_id") == *offerId
                          && textform::text(booking, "mobile_no") == serviceday::kOfferCustomerMobile;
    QVERIFY2(redeemedClaims == 1, qPrintable(jsonutil::dump(*redeemed)));
    QUrlQuery ofOffer;
    ofOffer.addQueryItem(QStringLiteral("shop_id"), QStringLiteral("1001"));
    ofOffer.addQueryItem(QStringLiteral("offer_id"), QString::number(*offerId));
    const std::optional<Json> offerReport =
        backEndData(QStringLiteral("/api/OfferMaster/GetHappyHourDetailsReport"), ofOffer);
    QVERIFY(offerReport && offerReport->is_object());
    const Json performance = offerReport->value("performance", Json::object());
    QCOMPARE(textform::integer(performance, "redeemed"), qint64(1));
    QCOMPARE(cents(performance, "totalDiscount"), Order::cents(offered.discount()));
    QCOMPARE(cents(performance, "netSales"), offered.totalCents());

    // The delivery customer given at checkout is on the back end's customer
    // list, once, though both devices settled deliveries for her.
    QUrlQuery shop;
    shop.addQueryItem(QStringLiteral("shop_id"), QStringLiteral("1001"));
    std::optional<Json> customers;
    QTRY_VERIFY_WITH_TIMEOUT((customers = backEndData(QStringLiteral("/api/UserMaster/GetTablorixCustomers"), shop))
                                 && countOf(*customers, "phone_number", QStringLiteral("9847000111")) >= 1,
                             30000);
    QCOMPARE(countOf(*customers, "phone_number", QStringLiteral("9847000111")), 1);

    // One bill printed for each order, on the device that settled it, and
    // its page reads the order's number and its money.
    for (const Device device : {Device::main, Device::terminal}) {
        const PrinterStub &printer = device == Device::main ? *m_mainPrinter : *m_terminalPrinter;
        const QString name = device == Device::main ? QStringLiteral("main device") : QStringLiteral("terminal");
        QList<const Taken *> settledHere;
        for (const Taken &one : std::as_const(taken))
            if (one.order->device == device)
                settledHere << &one;
        QStringList errors;
        (void)QTest::qWaitFor([&] { return printedPages(printer, errors = {}) >= settledHere.size(); }, 30000);
        if (const int pages = printedPages(printer, errors = {}); pages != settledHere.size())
            wrong << QStringLiteral("%1 bills printed on the %2, expected %3")
                         .arg(pages)
                         .arg(name)
                         .arg(settledHere.size());
        const QList<ReadBill> bills = readBills(printer, errors);
        wrong << errors;
        for (const Taken *one : std::as_const(settledHere)) {
            if (!one->printed)
                wrong << one->orderId + QStringLiteral(": the print of its bill did not end printed");
            QList<const ReadBill *> found;
            for (const ReadBill &bill : bills)
                if (bill.invoice == one->orderId)
                    found << &bill;
            if (found.size() != 1) {
                wrong << QStringLiteral("%1: %2 bills read on the %3").arg(one->orderId).arg(found.size()).arg(name);
                continue;
            }
            if (found.first()->totalCents != one->order->totalCents())
                wrong << QStringLiteral("%1: its bill reads %2, expected %3\n%4")
                             .arg(one->orderId,
                                  found.first()->totalCents ? money(*found.first()->totalCents)
                                                            : QStringLiteral("no total"),
                                  money(one->order->totalCents()), found.first()->text);
        }
        for (const ReadBill &bill : bills)
            if (std::none_of(settledHere.cbegin(), settledHere.cend(),
                             [&](const Taken *one) { return one->orderId == bill.invoice; }))
                wrong << QStringLiteral("job %1 on the %2 is no bill of the day's:\n%3")
                             .arg(bill.job)
                             .arg(name, bill.text);
    }

    // The money of the day, by the day's rules: each bill's tax as the bill
    // charged it, to the cent; the accepted web order is a sale of the day.
    const std::optional<WebSale> web = webSaleOf(m_seed, accepted);
    QVERIFY2(web, qPrintable(accepted + QStringLiteral(" is not among the stand-in's web orders")));
    QMap<QString, qint64> byPayment{{web->payment, web->totalCents}};
    QMap<QString, qint64> byMethod{{web->method, web->totalCents}};
    QMap<QString, int> ordersByMethod{{web->method, 1}};
    QMap<QString, qint64> taxed = web->taxes;
    for (const Taken &one : std::as_const(taken)) {
        if (!counts(one))
            continue;
        const QMap<QString, qint64> paid = one.order->paid();
        for (auto it = paid.cbegin(); it != paid.cend(); ++it)
            byPayment[it.key()] += it.value();
        byMethod[one.order->methodName()] += one.order->totalCents();
        ++ordersByMethod[one.order->methodName()];
        taxed[QStringLiteral("Sales Tax")] += Order::cents(one.order->salesTax());
        taxed[QStringLiteral("VAT")] += Order::cents(one.order->vat());
    }

    // The reports of the day, as the back end answers them.
    const std::optional<Json> reports = main.call(QStringLiteral("reports"));
    QVERIFY2(reports, main.why());
    const Json &sales = reports->at("todaySales");
    for (const Taken &one : std::as_const(taken)) {
        const int seen = countOf(sales, "orderId", one.orderId);
        if (seen != (counts(one) ? 1 : 0))
            wrong << QStringLiteral("today's sales: %1 %2 times").arg(one.orderId).arg(seen);
        else if (seen == 1 && cents(*rowOf(sales, "orderId", one.orderId), "amount") != one.order->totalCents())
            wrong << QStringLiteral("today's sales: %1 at %2, expected %3")
                         .arg(one.orderId, money(cents(*rowOf(sales, "orderId", one.orderId), "amount")),
                              money(one.order->totalCents()));
    }
    // The web order has no number of the counter's.
    const int webRows = countOf(sales, "orderId", QString());
    if (webRows != 1 || cents(*rowOf(sales, "orderId", QString()), "amount") != web->totalCents)
        wrong << QStringLiteral("today's sales: %1 rows of web orders, expected one at %2")
                     .arg(webRows)
                     .arg(money(web->totalCents));
    const Json &taxes = reports->at("taxSummary");
    for (auto it = taxed.cbegin(); it != taxed.cend(); ++it)
        if (cents(taxes, jsonutil::toStd(it.key()).c_str()) != it.value())
            wrong << QStringLiteral("tax summary: %1 %2, expected %3")
                         .arg(it.key(), money(cents(taxes, jsonutil::toStd(it.key()).c_str())), money(it.value()));
    if (taxes.size() != std::size_t(taxed.size()))
        wrong << QStringLiteral("tax summary: %1").arg(jsonutil::dump(taxes));
    for (auto it = byPayment.cbegin(); it != byPayment.cend(); ++it) {
        const qint64 reported = cents(reports->at("closingPayments"), jsonutil::toStd(it.key()).c_str());
        if (reported != it.value())
            wrong << QStringLiteral("daily closing: %1 %2, expected %3")
                         .arg(it.key(), money(reported), money(it.value()));
    }
    for (auto it = byMethod.cbegin(); it != byMethod.cend(); ++it) {
        const Json row = reports->at("closingMethods").value(jsonutil::toStd(it.key()), Json::object());
        if (cents(row, "amount") != it.value() || textform::integer(row, "orders") != ordersByMethod.value(it.key()))
            wrong << QStringLiteral("daily closing: %1 %2 orders %3, expected %4 orders %5")
                         .arg(it.key())
                         .arg(textform::integer(row, "orders"))
                         .arg(money(cents(row, "amount")))
                         .arg(ordersByMethod.value(it.key()))
                         .arg(money(it.value()));
    }

    // Herbs bought for cash from the drawer, recorded on the expense page with
    // its end-of-day switch on: the close counts the drawer without them.
    QVERIFY2(main.ok(QStringLiteral("addExpense"), Json{{"amount", jsonutil::toStd(money(serviceday::kExpenseCents))},
                                                        {"category", "Vegetables"},
                                                        {"reason", "Fresh herbs"},
                                                        {"payment", "Cash"},
                                                        {"mergeIntoEndDay", true}}),
             main.why());

    // The back office's dashboard refreshed after the day's orders: each one
    // settled at a counter is in its figures, the voided one among the void
    // orders.
    const std::optional<Json> dashboard = main.call(QStringLiteral("dashboard"));
    QVERIFY2(dashboard, main.why());
    qint64 dayTotal = 0;
    int dayOrders = 0;
    for (auto it = byMethod.cbegin(); it != byMethod.cend(); ++it) {
        dayTotal += it.value();
        dayOrders += ordersByMethod.value(it.key());
    }
    if (cents(*dashboard, "totalSalesAmount") != dayTotal || textform::integer(*dashboard, "totalOrders") != dayOrders)
        wrong << QStringLiteral("dashboard: %1 orders at %2, expected %3 at %4")
                     .arg(textform::integer(*dashboard, "totalOrders"))
                     .arg(money(cents(*dashboard, "totalSalesAmount")))
                     .arg(dayOrders)
                     .arg(money(dayTotal));
    if (textform::integer(*dashboard, "voidOrders") != 1)
        wrong
            << QStringLiteral("dashboard: %1 void orders, expected 1").arg(textform::integer(*dashboard, "voidOrders"));

    // Nothing waits for an upload on either device, and the main device has
    // heard so from its terminal: the end of day is not refused.
    for (Program *device : {&main, &terminal})
        QVERIFY2(
            device->until(syncState, [](const Json &state) { return textform::integer(state, "unsentSales") == 0; }),
            device->why());
    QVERIFY2(main.until(syncState,
                        [](const Json &state) { return state.value("terminalsHoldingSales", Json::array()).empty(); }),
             main.why());

    // The end of day: the drawer counted as the figures expect it.
    const qint64 expectedCash =
        serviceday::kOpeningCents + byPayment.value(QStringLiteral("Cash")) - serviceday::kExpenseCents;
    const std::optional<Json> figures = main.call(QStringLiteral("endOfDay"));
    QVERIFY2(figures, main.why());
    if (cents(*figures, "expected") != expectedCash)
        wrong << QStringLiteral("end of day: expected cash %1, expected %2")
                     .arg(money(cents(*figures, "expected")), money(expectedCash));
    if (cents(*figures, "cash") != byPayment.value(QStringLiteral("Cash")))
        wrong << QStringLiteral("end of day: cash %1, expected %2")
                     .arg(money(cents(*figures, "cash")), money(byPayment.value(QStringLiteral("Cash"))));
    for (auto it = byPayment.cbegin(); it != byPayment.cend(); ++it) {
        const qint64 shown =
            Order::cents(textform::decimalOfText(
                             textform::text(figures->value("payments", Json::object()), jsonutil::toStd(it.key())))
                             .value_or(-1));
        if (shown != it.value())
            wrong << QStringLiteral("end of day: %1 %2, expected %3").arg(it.key(), money(shown), money(it.value()));
    }
    Json close = Json::object();
    close["counted"] = double(expectedCash) / 100;
    const std::optional<Json> closed = main.call(QStringLiteral("endOfDay"), close);
    QVERIFY2(closed, main.why());
    QVERIFY2(textform::flag(*closed, "closed"), qPrintable(jsonutil::dump(*closed)));
    for (const QString &line : std::as_const(wrong))
        qWarning().noquote() << line;
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 figures differ (above)").arg(wrong.size())));
}

// In demo mode a settled bill opens on screen first; its Print Bill prints
// it. Pressed for one bill after another, the second print's end took the
// program down: the print's callback was freed twice.
void TestServiceDay::demoBillsPrintFromTheirPreview()
{
    QVERIFY(m_dir.isValid());
    m_stub = std::make_unique<BackendStub>(m_seed);
    m_stub->pushChannel().setPushInterval(std::chrono::milliseconds(0));
    m_port = m_stub->listen(0);
    const quint16 pushPort = m_stub->listenPush(0);
    m_mainPrinter = std::make_unique<PrinterStub>(m_dir.filePath(QStringLiteral("demo-printer")));
    QVERIFY(m_port != 0 && pushPort != 0 && m_mainPrinter->start(QHostAddress::LocalHost, 0));
    m_main = std::make_unique<Program>(QStringLiteral("demo device"), testsupport::kMainIp);
    Program &demo = *m_main;
    QVERIFY2(demo.start(testsupport::freeLoopbackPort(), QStringLiteral("http://127.0.0.1:%1").arg(m_port),
                        QStringLiteral("ws://127.0.0.1:%1").arg(pushPort),
                        QStringLiteral("127.0.0.1:%1").arg(m_mainPrinter->port())),
             demo.why());
    QVERIFY2(demo.until(QStringLiteral("syncState"), [](const Json &state) { return textform::flag(state, "ready"); }),
             demo.why());
    QVERIFY2(demo.ok(QStringLiteral("signIn")), demo.why());
    QVERIFY2(
        demo.until(QStringLiteral("syncState"), [](const Json &state) { return textform::flag(state, "ordering"); }),
        demo.why());

    const Order order = serviceday::kinds().first();
    QStringList invoices;
    for (int i = 0; i < 3; ++i) {
        const std::optional<Json> placed = demo.call(QStringLiteral("placeOrder"), order.placeRequest());
        QVERIFY2(placed, demo.why());
        invoices << textform::text(*placed, "orderId");
        QVERIFY2(demo.ok(QStringLiteral("settleOrder"), order.settleRequest(invoices.last())), demo.why());
        QVERIFY2(demo.ok(QStringLiteral("printPreviewedBill")), demo.why());
        QStringList errors;
        QTRY_VERIFY_WITH_TIMEOUT(printedPages(*m_mainPrinter, errors = {}) == i + 1, 30000);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
    // Still running, and each bill printed once, with its number and money.
    QVERIFY2(demo.ok(QStringLiteral("syncState")), demo.why());
    QStringList errors;
    const QList<ReadBill> bills = readBills(*m_mainPrinter, errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    QStringList read;
    for (const ReadBill &bill : bills) {
        read << bill.invoice;
        QVERIFY2(bill.totalCents == order.totalCents(), qPrintable(bill.text));
    }
    QCOMPARE(read, invoices);
}

// The counter's computer is set up again (a fresh home on the same
// machine): signed in to the restaurant, its first sale takes the number
// after the last one it issued before, and the back end holds every sale of
// both installs once.
void TestServiceDay::aReinstalledDeviceGoesOnFromItsNumbers()
{
    m_stub = std::make_unique<BackendStub>(m_seed);
    m_stub->pushChannel().setPushInterval(std::chrono::milliseconds(0));
    m_port = m_stub->listen(0);
    const quint16 pushPort = m_stub->listenPush(0);
    QVERIFY(m_port != 0 && pushPort != 0);
    const QString backEnd = QStringLiteral("http://127.0.0.1:%1").arg(m_port);
    const QString push = QStringLiteral("ws://127.0.0.1:%1").arg(pushPort);
    const QString syncState = QStringLiteral("syncState");
    const Order order = serviceday::kinds().first();
    QStringList numbers;
    // The first install sells twice; the second install once.
    for (const int sales : {2, 1}) {
        m_main = std::make_unique<Program>(QStringLiteral("counter"), testsupport::kMainIp);
        Program &counter = *m_main;
        QVERIFY2(counter.start(testsupport::freeLoopbackPort(), backEnd, push), counter.why());
        QVERIFY2(counter.until(syncState, [](const Json &state) { return textform::flag(state, "ready"); }),
                 counter.why());
        QVERIFY2(counter.ok(QStringLiteral("signIn"), serviceday::restaurantSignIn()), counter.why());
        QVERIFY2(counter.until(syncState, [](const Json &state) { return textform::flag(state, "ordering"); }),
                 counter.why());
        for (int i = 0; i < sales; ++i) {
            const std::optional<Json> placed = counter.call(QStringLiteral("placeOrder"), order.placeRequest());
            QVERIFY2(placed, counter.why());
            numbers << textform::text(*placed, "orderId");
            QVERIFY2(counter.ok(QStringLiteral("settleOrder"), order.settleRequest(numbers.last())), counter.why());
        }
        QVERIFY2(
            counter.until(syncState, [](const Json &state) { return textform::integer(state, "unsentSales") == 0; }),
            counter.why());
    }
    QCOMPARE(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), numbers.size());
    QCOMPARE(numbers.last().section(QLatin1Char('-'), 0, 0), numbers.first().section(QLatin1Char('-'), 0, 0));
    QCOMPARE(numbers.last().section(QLatin1Char('-'), 1).toInt(), 3);
    const std::optional<Json> backEndOrders = backEndPastOrders();
    QVERIFY(backEndOrders);
    for (const QString &number : std::as_const(numbers))
        QCOMPARE(countOf(*backEndOrders, "pos_order_id", number), 1);
}

QTEST_GUILESS_MAIN(TestServiceDay)
#include "tst_service_day.moc"
