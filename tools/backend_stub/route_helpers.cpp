#include "route_helpers.h"

#include <algorithm>

#include <QHttpServerRequest>
#include <QUrlQuery>

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace stubroutes {

QHttpServerResponse reply(const nlohmann::ordered_json &body, QHttpServerResponse::StatusCode status)
{
    return QHttpServerResponse("application/json", QByteArray::fromStdString(body.dump()), status);
}

std::string queryValue(const QHttpServerRequest &request, const char *name)
{
    return request.query().queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).toStdString();
}

std::string text(const nlohmann::ordered_json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    return value.is_null() ? std::string() : value.dump();
}

double number(const nlohmann::ordered_json &value)
{
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? number : 0;
    }
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        char *end = nullptr;
        const double parsed = std::strtod(s.c_str(), &end);
        return end != s.c_str() && std::isfinite(parsed) ? parsed : 0;
    }
    return 0;
}

nlohmann::ordered_json jsonBody(const QHttpServerRequest &request)
{
    const QByteArray raw = request.body();
    return nlohmann::ordered_json::parse(raw.constData(), raw.constData() + raw.size(), nullptr, false);
}

std::string lowered(std::string value)
{
    for (char &c : value)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return value;
}

nlohmann::ordered_json &menuCategories(nlohmann::ordered_json &seed)
{
    nlohmann::ordered_json &menu = seed["menu"];
    if (!menu.is_object())
        menu = {{"CategoryList", nlohmann::ordered_json::array()}, {"DealList", nlohmann::ordered_json::array()}};
    nlohmann::ordered_json &list = menu["CategoryList"];
    if (!list.is_array())
        list = nlohmann::ordered_json::array();
    return list;
}

void eachCategory(nlohmann::ordered_json &categories, const std::function<void(nlohmann::ordered_json &)> &visit)
{
    if (!categories.is_array())
        return;
    for (nlohmann::ordered_json &category : categories) {
        if (!category.is_object())
            continue;
        visit(category);
        if (auto below = category.find("SubCategory"); below != category.end())
            eachCategory(*below, visit);
    }
}

QHttpServerResponse accepted()
{
    return reply({{"success", true}, {"message", "Success"}});
}

QHttpServerResponse refusal(const std::string &message)
{
    return reply({{"success", false}, {"message", message}}, QHttpServerResponse::StatusCode::BadRequest);
}

void eraseById(nlohmann::ordered_json &list, const std::string &id)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&id](const nlohmann::ordered_json &entry) {
                                  return text(entry.value("id", nlohmann::ordered_json())) == id;
                              }),
               list.end());
}

bool isSeededShop(const nlohmann::ordered_json &seed, const std::string &shopId)
{
    return !shopId.empty()
           && shopId
                  == text(
                      seed.value("shop", nlohmann::ordered_json::object()).value("shop_id", nlohmann::ordered_json()));
}

}   // namespace stubroutes
