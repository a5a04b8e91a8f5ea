// The admin call of the item-selection screen: the shop's web menu with its
// sizes, whose "data" is the category list as a JSON text.
#include "backend_stub.h"
#include "stub_route.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

void BackendStub::registerItemSelectionRoutes()
{
    route(QStringLiteral("/api/TablorixRMS/GetItemGroupAddDealWD"), QHttpServerRequest::Method::Get, [this] {
        const nlohmann::ordered_json list = m_seed.value("item_selection_menu", nlohmann::ordered_json::array());
        const nlohmann::ordered_json body = {{"success", true}, {"data", list.dump()}};
        return QHttpServerResponse("application/json", QByteArray::fromStdString(body.dump()));
    });
}
