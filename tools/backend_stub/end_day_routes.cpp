// What the stand-in answers about the cash session: the demo user's open
// session, its data a JSON text as the back end sends it.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

void BackendStub::registerEndDayRoutes()
{
    route(QStringLiteral("/api/TablorixWD/GetPosUserOpeningBalanceData"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &) {
              nlohmann::ordered_json session = m_seed.value("cash_session", nlohmann::ordered_json::object());
              session.erase("note");
              const nlohmann::ordered_json sessions =
                  session.empty() ? nlohmann::ordered_json::array() : nlohmann::ordered_json::array({session});
              return stubroutes::reply({{"data", sessions.dump()}});
          });
}
