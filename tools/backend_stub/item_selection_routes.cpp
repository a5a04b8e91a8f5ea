// The admin call of the item-selection screen: the shop's web menu with its
// sizes, whose "data" is the category list as a JSON text. It is made from
// the counter's menu, so that what the back office picks (a deal's items) is
// what the counter sells, under the same ids.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

namespace {

using json = nlohmann::ordered_json;

// The value is trimmed and parsed whole as decimal text, so " 12 " gives 12, while "12a", an empty
// text or a number beyond long long gives 0. A 0 in the reply can therefore mean that no usable id
// was there.
long long idOf(const json &value)
{
    bool ok = false;
    const long long id = QString::fromStdString(stubroutes::text(value)).trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

// The category comes along because the item repeats its id and name. The menu's own spelling,
// CategryId, is read and CategoryID is written, so the two keys must not be evened out.
json selectionItem(const json &item, const json &category)
{
    json sizes = json::array();
    for (const json &size : item.value("SizeListWidget", json::array()))
        if (size.is_object())
            sizes.push_back({{"SizeId", idOf(size.value("SizeId", json()))},
                             {"SizeName", stubroutes::text(size.value("SizeName", json()))},
                             {"Price", stubroutes::number(size.value("Price", json()))}});
    return {{"ItemId", idOf(item.value("ItemId", json()))},
            {"ItemName", stubroutes::text(item.value("ItemName", json()))},
            {"Price", stubroutes::number(item.value("Price", json()))},
            {"ItemSizeId", idOf(item.value("SizeId", json()))},
            {"CategoryID", idOf(category.value("CategryId", json()))},
            {"CategoryName", stubroutes::text(category.value("CategryName", json()))},
            {"SizeList", std::move(sizes)}};
}

}   // namespace

void BackendStub::registerItemSelectionRoutes()
{
    route(QStringLiteral("/api/TablorixRMS/GetItemGroupAddDealWD"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json list = json::array();
              json categories = counterMenu().value("CategoryList", json::array());
              // Another shop id skips the walk and still gets a success reply, with "[]" as its
              // data.
              if (stubroutes::isSeededShop(m_seed, stubroutes::queryValue(request, "shopId")))
                  stubroutes::eachCategory(categories, [&list](json &category) {
                      json items = json::array();
                      for (const json &item : category.value("ItemListWidget", json::array()))
                          if (item.is_object())
                              items.push_back(selectionItem(item, category));
                      // This return leaves the callback for one category, not the walk: a category
                      // without items is left out and the others still follow.
                      if (items.empty())
                          return;
                      list.push_back({{"CategoryID", idOf(category.value("CategryId", json()))},
                                      {"CategoryName", stubroutes::text(category.value("CategryName", json()))},
                                      {"ItemList", std::move(items)}});
                  });
              // The list is dumped into a string first and the body is dumped around it, so the
              // client has to parse twice: the reply, then the text in "data".
              const json body = {{"success", true}, {"data", list.dump()}};
              return QHttpServerResponse("application/json", QByteArray::fromStdString(body.dump()));
          });
}
