// The kitchen sections of the seed menu: drinks go to the bar, the rest to
// the kitchen. The list travels as a JSON text in "data", as the real one does.
#include "backend_stub.h"
#include "stub_route.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

void BackendStub::registerKitchenSectionRoutes()
{
    route(QStringLiteral("/api/TablorixWD/GetCatListForkds"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &) {
              nlohmann::ordered_json rows = nlohmann::ordered_json::array();
              const auto &menu = m_seed.value("menu", nlohmann::ordered_json::object());
              const std::string shopId = m_seed.value("shop", nlohmann::ordered_json::object()).value("shop_id", "");
              for (const auto &category : menu.value("CategoryList", nlohmann::ordered_json::array())) {
                  const std::string name = category.value("CategryName", "");
                  const bool bar = name == "Drinks";
                  rows.push_back({{"section_id", bar ? "2" : "1"},
                                  {"section_name", bar ? "Bar" : "Kitchen"},
                                  {"cate_id", category.value("CategryId", 0)},
                                  {"cate_name", name},
                                  {"shop_id", shopId}});
              }
              const nlohmann::ordered_json body = {{"response_code", "1"}, {"data", rows.dump()}};
              return QHttpServerResponse("application/json", QByteArray::fromStdString(body.dump()));
          });
}
