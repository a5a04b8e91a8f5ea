#include "backend_stub.h"
#include "stub_route.h"
#include "push_channel.h"

#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>

namespace {

QHttpServerResponse jsonReply(const nlohmann::ordered_json &body,
                              QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok)
{
    return QHttpServerResponse("application/json", QByteArray::fromStdString(body.dump()), status);
}

}   // namespace

BackendStub::BackendStub(nlohmann::ordered_json seed, QObject *parent)
    : QObject(parent), m_seed(std::move(seed)), m_server(std::make_unique<QHttpServer>()),
      m_push(
          std::make_unique<StubPushChannel>([this]() -> nlohmann::ordered_json & { return m_seed["online_orders"]; }))
{
    registerRoutes();
}

BackendStub::~BackendStub() = default;

bool BackendStub::loadSeed(const QString &path, nlohmann::ordered_json *seed, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the seed file %1: %2").arg(path, file.errorString());
        return false;
    }
    *seed = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
    if (seed->is_discarded() || !seed->is_object()) {
        *error = QStringLiteral("the seed file %1 is not a JSON object").arg(path);
        return false;
    }
    return true;
}

QString BackendStub::defaultSeedPath()
{
    return QStringLiteral(TABLORIX_STUB_DEFAULT_SEED);
}

quint16 BackendStub::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

void BackendStub::registerRoutes()
{
    registerHealthRoutes();
    registerErrorReportRoutes();
    registerIpLocationRoutes();
    registerOnlineOrderRoutes();
    registerUpdateRoutes();
    registerLoginRoutes();
    registerDiningAreaRoutes();
    registerMenuRoutes();
    registerAdditionalMenuRoutes();
    registerShopDetailRoutes();
    registerPaymentMethodRoutes();
    registerStoreSettingRoutes();
    registerShopSettingRoutes();
    registerAddressCustomizationRoutes();
    registerItemSelectionRoutes();
    registerItemCodeRoutes();
    registerStockImageRoutes();
    registerPrintFontRoutes();
    registerKitchenSectionRoutes();
    registerStaffRoutes();
    registerPermissionRoutes();
    registerOrderRoutes();
    seedPastOrders();
    registerPartnerRoutes();
    registerCheckoutRoutes();
    registerCreditRoutes();
    registerPictureRoutes();
    registerTableRoutes();
    registerKitchenDisplayRoutes();
    registerEndDayRoutes();
    registerReservationRoutes();
    registerGroupDiscountRoutes();
    registerVoidReasonRoutes();
    registerTaxRoutes();
    registerItemAdminRoutes();
    registerChoiceVariantRoutes();
    registerExtraRoutes();
    registerCategoryRoutes();
    registerMenuScanRoutes();
    registerReportRoutes();
    m_server->setMissingHandler([](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        const nlohmann::ordered_json body = {{"success", false},
                                             {"message", "no such route: " + request.url().path().toStdString()}};
        responder.write(QByteArray::fromStdString(body.dump()), "application/json",
                        QHttpServerResponder::StatusCode::NotFound);
    });
}

void BackendStub::registerHealthRoutes()
{
    route(QStringLiteral("/health"), QHttpServerRequest::Method::Get, [this] {
        const auto &shop = m_seed.value("shop", nlohmann::ordered_json::object());
        return jsonReply({{"status", "ok"}, {"shop_name", shop.value("shop_name", "")}});
    });
}

void BackendStub::registerErrorReportRoutes()
{
    route(QStringLiteral("/api/TablorixWD/LogErrorPOS"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const QByteArray body = request.body();
              auto report =
                  nlohmann::ordered_json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
              if (report.is_discarded() || !report.is_object())
                  return jsonReply({{"success", false}, {"message", "the report is not a JSON object"}},
                                   QHttpServerResponse::StatusCode::BadRequest);
              m_errorReports.push_back(std::move(report));
              return jsonReply({{"success", true}, {"message", "Error logged"}});
          });
}

// The IP geolocation service stands in here too (its URL defaults to the stub).
void BackendStub::registerIpLocationRoutes()
{
    route(QStringLiteral("/json"), QHttpServerRequest::Method::Get,
          [this] { return jsonReply(m_seed.value("ip_location", nlohmann::ordered_json::object())); });
}

// The newest desktop build is the program's own, so a run against the stub
// offers no update; there is no installer to download.
void BackendStub::registerUpdateRoutes()
{
    route(QStringLiteral("/api/TablorixWD/GetPOSVersion"), QHttpServerRequest::Method::Get, [this] {
        const nlohmann::ordered_json entries =
            nlohmann::ordered_json::array({m_seed.value("pos_version", nlohmann::ordered_json::object())});
        return jsonReply({{"success", true}, {"data", entries.dump()}});
    });
    route(QStringLiteral("/windows-pos/tablorix-pos.exe"), QHttpServerRequest::Method::Get, [] {
        return jsonReply({{"success", false}, {"message", "no installer here"}},
                         QHttpServerResponse::StatusCode::NotFound);
    });
}

quint16 BackendStub::listenPush(quint16 port)
{
    return m_push->listen(port);
}
