/*
 * Turns requests into plain values and values into responses for the stub's route handlers, and
 * looks after a few structures in the JSON seed. Reading is lenient: missing or malformed input
 * becomes an empty string, a zero, a discarded value or an empty optional, which the caller has to
 * test for. The answers for success and refusal both pass through one function that serialises the
 * body. The seed helpers work in place on the JSON they are given, so their changes last as long
 * as that object does.
 */
#include "route_helpers.h"

#include <algorithm>

#include <QBuffer>
#include <QHttpServerRequest>
#include <QImage>
#include <QUrlQuery>

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace stubroutes {

// The buffer writes straight into png and must be open before save(). An image that cannot be
// encoded, such as a null one, leaves the bytes empty.
QByteArray pngBytes(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QHttpServerResponse reply(const nlohmann::ordered_json &body, QHttpServerResponse::StatusCode status)
{
    // dump() throws on a string that is not valid UTF-8, so text put into a body must already be
    // valid.
    return QHttpServerResponse("application/json", QByteArray::fromStdString(body.dump()), status);
}

std::string queryValue(const QHttpServerRequest &request, const char *name)
{
    // A missing name gives an empty string. Percent escapes are decoded, but QUrlQuery leaves a
    // plus sign as a plus, so a space has to arrive as %20.
    return request.query().queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).toStdString();
}

// Lets ids be compared whatever their JSON type: "12" and 12 both give "12", and null gives an
// empty string. Other values come out as their JSON text.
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
        // strtod() reads as far as it can, so "12.5kg" gives 12.5. When it reads nothing, end
        // stays at the start and the result is 0, as it is for "inf" and "nan".
        const double parsed = std::strtod(s.c_str(), &end);
        return end != s.c_str() && std::isfinite(parsed) ? parsed : 0;
    }
    return 0;
}

nlohmann::ordered_json jsonBody(const QHttpServerRequest &request)
{
    const QByteArray raw = request.body();
    // The last argument turns exceptions off, so bad JSON gives a discarded value. It is not null,
    // so callers should test for the type they need.
    return nlohmann::ordered_json::parse(raw.constData(), raw.constData() + raw.size(), nullptr, false);
}

std::string lowered(std::string value)
{
    // tolower() is undefined for negative values, which a plain char may hold for bytes above 127,
    // hence the cast.
    for (char &c : value)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return value;
}

// Repairs only what is wrong: a menu that is no object is replaced whole, while a bad CategoryList
// alone is reset and the menu's other keys stay.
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
        // The parent is visited before its SubCategory is looked up, so children that visit adds
        // or removes are taken into account. visit must not add or remove entries in the array
        // being walked.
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
    // Every entry with the id goes, and the rest keep their order. The entries must be objects,
    // since value() throws on others.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&id](const nlohmann::ordered_json &entry) {
                                  return text(entry.value("id", nlohmann::ordered_json())) == id;
                              }),
               list.end());
}

bool isSeededShop(const nlohmann::ordered_json &seed, const std::string &shopId)
{
    // The empty test matters when the seed has no shop id: both sides would then be empty and a
    // request without an id would match.
    return !shopId.empty()
           && shopId
                  == text(
                      seed.value("shop", nlohmann::ordered_json::object()).value("shop_id", nlohmann::ordered_json()));
}

namespace {

std::string dispositionValue(const QByteArray &disposition, const QByteArray &key)
{
    const QByteArray marker = key + "=\"";
    qsizetype at = 0;
    // "name=" must not be found inside "filename=".
    while ((at = disposition.indexOf(marker, at)) >= 0) {
        // In filename="a.png"; name="file" the first hit for name follows an "e", so the search
        // moves on to the second, which follows a space.
        if (at == 0 || disposition.at(at - 1) == ' ' || disposition.at(at - 1) == ';')
            break;
        at += marker.size();
    }
    if (at < 0)
        return {};
    const qsizetype start = at + marker.size();
    const qsizetype end = disposition.indexOf('"', start);
    return end < 0 ? std::string() : disposition.mid(start, end - start).toStdString();
}

}   // namespace

// An empty optional means the request is not a complete multipart form; an empty list means a
// well-formed one without parts.
std::optional<QList<FormPart>> formParts(const QHttpServerRequest &request)
{
    QByteArray contentType;
    for (const auto &[name, value] : request.headers())
        if (name.compare("content-type", Qt::CaseInsensitive) == 0)
            contentType = value;
    const qsizetype boundaryAt = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || boundaryAt < 0)
        return std::nullopt;
    QByteArray boundary = contentType.mid(boundaryAt + 9);
    if (const qsizetype semicolon = boundary.indexOf(';'); semicolon >= 0)
        boundary.truncate(semicolon);
    boundary = boundary.trimmed();
    if (boundary.size() >= 2 && boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray body = request.body();
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    if (boundary.isEmpty() || at < 0)
        return std::nullopt;
    QList<FormPart> parts;
    at += delimiter.size();
    // Here at stands just behind a delimiter, where two dashes mark the closing one. A body cut
    // short has neither dashes nor headers there and returns below, so the loop ends.
    while (body.mid(at, 2) != "--") {
        if (body.mid(at, 2) == "\r\n")
            at += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        if (headersEnd < 0)
            return std::nullopt;
        // The line break before a delimiter belongs to the delimiter, so it is part of the search
        // and stays out of the part's body, which keeps binary files exact to the byte.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersEnd + 4);
        if (next < 0)
            return std::nullopt;
        FormPart part;
        for (const QByteArray &line : body.mid(at, headersEnd - at).split('\n')) {
            const QByteArray header = line.trimmed();
            if (header.toLower().startsWith("content-disposition:")) {
                part.name = dispositionValue(header, "name");
                part.fileName = dispositionValue(header, "filename");
            }
        }
        part.body = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(std::move(part));
        // Steps over that line break, 2 bytes, and the delimiter, back to the position the loop
        // expects.
        at = next + 2 + delimiter.size();
    }
    return parts;
}

}   // namespace stubroutes
