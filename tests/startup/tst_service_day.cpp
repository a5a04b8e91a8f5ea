// A restaurant's day through the real program: a main device and its
// terminal as processes, each with a printer stand-in, on the back end's
// stand-in. An opening balance; thirty orders of every kind on both devices
// (take away, dine in on tables, delivery; cash, card, split; a discount, a
// coupon, the service charge, deals, a weighed line); the terminal cut off
// for a stretch; web orders accepted and declined; a void and a refund; the
// end of day with the counted drawer; then the day's reports. Every figure
// is compared to the cent with the money the day's own rules give.
#include "backend_stub.h"
#include "printer_stub.h"
#include "push_channel.h"
#include "core/utils/app_clock.h"
#include "support/free_port.h"
#include "support/service_day_run.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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

}   // namespace

class TestServiceDay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void aDayOfService();

private:
    bool startBoth();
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
std::optional<Json> TestServiceDay::backEndPastOrders()
{
    QUrl url(QStringLiteral("http://127.0.0.1:%1/api/TablorixWD/GetPosPastOrder").arg(m_port));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("date"), appclock::today().toString(QStringLiteral("yyyy-MM-dd")));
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

    // The orders, the terminal cut off for a stretch.
    const QList<Order> day = serviceday::day(kOrders);
    serviceday::DayRun run(main, terminal);
    QList<Taken> taken;
    const bool ran = run.takeAll(day, taken, [&](int i) {
        if (i == kCutFrom)
            m_link->cut();
        if (i == kCutTo)
            return m_link->restore();
        return true;
    });
    QVERIFY2(ran, run.why());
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

    // One bill printed for each order, on the device that settled it.
    for (const Device device : {Device::main, Device::terminal}) {
        const PrinterStub &printer = device == Device::main ? *m_mainPrinter : *m_terminalPrinter;
        const int bills = int(
            std::count_if(taken.cbegin(), taken.cend(), [&](const Taken &one) { return one.order->device == device; }));
        QStringList errors;
        (void)QTest::qWaitFor([&] { return printedPages(printer, errors = {}) >= bills; }, 30000);
        if (const int pages = printedPages(printer, errors = {}); pages != bills)
            wrong << QStringLiteral("%1 bills printed on the %2, expected %3")
                         .arg(pages)
                         .arg(device == Device::main ? QStringLiteral("main device") : QStringLiteral("terminal"))
                         .arg(bills);
        wrong << errors;
    }

    // The money of the day, by the day's rules.
    QMap<QString, qint64> byPayment;
    QMap<QString, qint64> byMethod;
    QMap<QString, int> ordersByMethod;
    double salesTax = 0;
    double vat = 0;
    for (const Taken &one : std::as_const(taken)) {
        if (!counts(one))
            continue;
        const QMap<QString, qint64> paid = one.order->paid();
        for (auto it = paid.cbegin(); it != paid.cend(); ++it)
            byPayment[it.key()] += it.value();
        byMethod[one.order->methodName()] += one.order->totalCents();
        ++ordersByMethod[one.order->methodName()];
        salesTax += one.order->salesTax();
        vat += one.order->vat();
    }

    // The reports of the day, as the back end answers them.
    QStringList reportsWrong;
    const std::optional<Json> reports = main.call(QStringLiteral("reports"));
    QVERIFY2(reports, main.why());
    for (const Taken &one : std::as_const(taken)) {
        const Json &sales = reports->at("todaySales");
        const int seen = countOf(sales, "orderId", one.orderId);
        if (seen != (counts(one) ? 1 : 0))
            reportsWrong << QStringLiteral("today's sales: %1 %2 times").arg(one.orderId).arg(seen);
        else if (seen == 1 && cents(*rowOf(sales, "orderId", one.orderId), "amount") != one.order->totalCents())
            reportsWrong << QStringLiteral("today's sales: %1 at %2, expected %3")
                                .arg(one.orderId, money(cents(*rowOf(sales, "orderId", one.orderId), "amount")),
                                     money(one.order->totalCents()));
    }
    const Json &taxes = reports->at("taxSummary");
    if (cents(taxes, "Sales Tax") != Order::cents(salesTax))
        reportsWrong << QStringLiteral("tax summary: Sales Tax %1, expected %2")
                            .arg(money(cents(taxes, "Sales Tax")), money(Order::cents(salesTax)));
    if (cents(taxes, "VAT") != Order::cents(vat))
        reportsWrong << QStringLiteral("tax summary: VAT %1, expected %2")
                            .arg(money(cents(taxes, "VAT")), money(Order::cents(vat)));
    for (auto it = byPayment.cbegin(); it != byPayment.cend(); ++it) {
        const qint64 reported = cents(reports->at("closingPayments"), jsonutil::toStd(it.key()).c_str());
        if (reported != it.value())
            reportsWrong << QStringLiteral("daily closing: %1 %2, expected %3")
                                .arg(it.key(), money(reported), money(it.value()));
    }
    for (auto it = byMethod.cbegin(); it != byMethod.cend(); ++it) {
        const Json row = reports->at("closingMethods").value(jsonutil::toStd(it.key()), Json::object());
        if (cents(row, "amount") != it.value() || textform::integer(row, "orders") != ordersByMethod.value(it.key()))
            reportsWrong << QStringLiteral("daily closing: %1 %2 orders %3, expected %4 orders %5")
                                .arg(it.key())
                                .arg(textform::integer(row, "orders"))
                                .arg(money(cents(row, "amount")))
                                .arg(ordersByMethod.value(it.key()))
                                .arg(money(it.value()));
    }

    // The end of day: the drawer counted as the figures expect it.
    const qint64 expectedCash = serviceday::kOpeningCents + byPayment.value(QStringLiteral("Cash"));
    const std::optional<Json> figures = main.call(QStringLiteral("endOfDay"));
    QVERIFY2(figures, main.why());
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
    for (const QString &line : std::as_const(reportsWrong))
        qWarning().noquote() << QStringLiteral("report: ") + line;
    QEXPECT_FAIL("", "the stand-in's report routes answer from their seed, not from the orders uploaded", Continue);
    QVERIFY2(reportsWrong.isEmpty(),
             qPrintable(QStringLiteral("%1 report figures differ (above)").arg(reportsWrong.size())));
}

QTEST_GUILESS_MAIN(TestServiceDay)
#include "tst_service_day.moc"
