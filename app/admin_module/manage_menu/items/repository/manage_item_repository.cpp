/*
 * Reads and changes a shop's menu items over HTTP. A call builds an ApiRequest, sends it through
 * the client, awaits the ApiResult and turns it into models, a text with a success flag, or a
 * bool. On a lost connection, reading items and saving them throw an OperationFailure, while
 * deleting, assigning and status changes report no success. A save or edit checks the picture,
 * builds the body with toJson(), encodes the picture into it on a worker thread and only then
 * posts it. Texts are taken by value, since a coroutine can outlive its caller's arguments.
 */
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"

#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "admin_module/manage_menu/items/model/item_read_rules.h"
#include "core/network/api_client.h"
#include "core/utils/lenient_json.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

namespace manageitem {

namespace {

using Json = nlohmann::ordered_json;

// For calls to the Admin endpoint. Calls to the Main endpoint start from one of the two bases
// given to the constructor.
const QString kAdminPrefix = QStringLiteral("/api/TablorixWD/");

// Used by deleteItem() alone; the other requests built here add no headers of their own.
void addDeleteHeaders(ApiRequest &request)
{
    request.headers.append({QByteArrayLiteral("request_type"), QByteArrayLiteral("api")});
    request.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    request.headers.append({QByteArrayLiteral("User-Agent"), QByteArrayLiteral("Android")});
}

// A GET with its query items in the order given. Values the program made
// itself (ids, flags) go as they are; typed or stored texts through
// queryLiteral().
ApiRequest getRequest(ApiEndpoint endpoint, const QString &path,
                      std::initializer_list<std::pair<const char *, QString>> query, SuccessRule rule)
{
    ApiRequest request = ApiRequest::get(endpoint, path);
    // A null text is swapped for one that is not null, because QUrlQuery writes a key with a null
    // value without its equals sign.
    for (const auto &[key, value] : query)
        request.query.addQueryItem(QString::fromLatin1(key), value.isNull() ? QStringLiteral("") : value);
    request.successRule = rule;
    return request;
}

QString number(qint64 value)
{
    return QString::number(value);
}

QString flagText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Strict on purpose of type: the number 1 or the text "true" gives false. getItemDetail() and
// deleteItem() read "success" this way, while saving and editing use isTrueOrOne().
bool isTrue(const Json &value)
{
    return value.is_boolean() && value.get<bool>();
}

// Accepts true, 1 and 1.0. A text such as "1" is not accepted.
bool isTrueOrOne(const Json &value)
{
    if (isTrue(value))
        return true;
    if (value.is_number_integer())
        return value.get<long long>() == 1;
    if (value.is_number_float())
        return value.get<double>() == 1.0;
    return false;
}

// Failures that a caller tells apart (lost connection, time-out) reach it
// as the client's error.
bool isTransportFailure(const ApiError &error)
{
    return error.kind == ApiErrorKind::NoConnection || error.kind == ApiErrorKind::Timeout;
}

// Only the message changes. The error's kind goes on into the OperationFailure, so a lost
// connection can still be told from other failures.
[[noreturn]] void throwWithPrefix(ApiError error, const QString &prefix)
{
    error.message = prefix + error.message;
    throw OperationFailure(std::move(error));
}

// Spaces around the number are ignored, so " 42 " gives 42. A text that is empty, not a number or
// too big for 64 bits gives 0, and the save then goes on with shop 0.
qint64 shopIdNumber(const QString &shopId)
{
    bool ok = false;
    const qint64 value = shopId.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// An OperationFailure is asked for its own message first; what() of any other exception is read as
// UTF-8.
QString describe(const std::exception &error)
{
    if (const auto *failure = dynamic_cast<const OperationFailure *>(&error))
        return failure->message();
    return QString::fromUtf8(error.what());
}

// The picked image checked before anything is sent: an unsuccessful text
// when the file is gone; a failure when it is too large to send.
std::optional<QString> checkImage(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        return l10n::tr("managemenu_could_not_read_the_selected_image");
    // A file of exactly kMaxImageBytes passes, here and in encodeWithImage().
    if (file.size() > ManageItemRepository::kMaxImageBytes)
        throw OperationFailure(l10n::tr("managemenu_image_should_not_be_more_than_3MB"));
    return std::nullopt;
}

// The worker reports its outcome as data, and bodyWithImage() turns a failure into an exception.
// The body is filled only when error is empty and tooLarge is false.
struct EncodedBody {
    Json body;
    QString error;   // not empty: the image could not be read
    bool tooLarge = false;
};

// Off the user-interface thread: the image file's bytes as base64 under
// "base64_image". Works on its own copies of the body and the path.
EncodedBody encodeWithImage(Json body, QString path)
{
    EncodedBody encoded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        encoded.error = QStringLiteral("Could not read the item image: ") + file.errorString();
        return encoded;
    }
    // The file may have grown since it was checked.
    const QByteArray bytes = file.read(ManageItemRepository::kMaxImageBytes + 1);
    // Reading at most one byte past the limit is enough to tell a file that is too large from one
    // that just fits, and it bounds the memory used however far the file has grown.
    if (bytes.size() > ManageItemRepository::kMaxImageBytes) {
        encoded.tooLarge = true;
        return encoded;
    }
    // read() gives back whatever it got before an error, so without this check a picture cut short
    // would be sent as if it were whole.
    if (file.error() != QFileDevice::NoError) {
        encoded.error = QStringLiteral("Could not read the item image: ") + file.errorString();
        return encoded;
    }
    // Replaces the value that toJson() already wrote under this key. Base64 makes 4 characters of
    // 3 bytes, so a file of 300 bytes becomes a text of 400 characters.
    body["base64_image"] = bytes.toBase64().toStdString();
    encoded.body = std::move(body);
    return encoded;
}

QCoro::Task<Json> bodyWithImage(Json body, QString path)
{
    // Body and path are moved into the task, so the worker holds no reference to this coroutine's
    // variables.
    auto encoding = QtConcurrent::run(encodeWithImage, std::move(body), std::move(path));
    EncodedBody encoded = co_await std::move(encoding);
    // Both failures are thrown, which ends postItemBody() before it has built a request.
    if (encoded.tooLarge)
        throw OperationFailure(l10n::tr("managemenu_image_should_not_be_more_than_3MB"));
    if (!encoded.error.isEmpty())
        throw OperationFailure(encoded.error);
    co_return std::move(encoded.body);
}

// The reply of a save or edit as a map, or none for a bad status or reply;
// a lost connection and a time-out are thrown.
std::optional<Json> writeReply(const ApiResult &result)
{
    if (!result.answered()) {
        if (isTransportFailure(result.error()))
            throw OperationFailure(result.error());
        return std::nullopt;
    }
    // A refusal is read for its message like an answer.
    const Json &body = result.answerBody();
    // Callers look up "message", "success" and "data" by key, so an array or a bare value is no
    // usable reply.
    if (!body.is_object())
        return std::nullopt;
    return body;
}

// Posts a save or edit body to the inventory API, the picked image encoded
// into it first when there is one; the reply as a map, or none for a bad
// status or reply (logged under `what`).
QCoro::Task<std::optional<Json>> postItemBody(ApiClient &client, QString url, Json body,
                                              std::optional<QString> imagePath, QString what)
{
    // Encoding comes before the request is made, because the request takes over the body as it
    // stands at that moment.
    if (imagePath) {
        auto encoding = bodyWithImage(std::move(body), *imagePath);
        body = co_await std::move(encoding);
    }
    ApiRequest post = ApiRequest::post(ApiEndpoint::Main, url, std::move(body));
    post.acceptingAnyReply();
    post.successRule = SuccessRule::AnyJson;
    auto sending = client.send(std::move(post));
    const ApiResult result = co_await std::move(sending);
    std::optional<Json> reply = writeReply(result);
    // A reply can be missing in two ways: the body was no object although the status was good, or
    // the result carries an error. The error is read only in the second case.
    if (!reply)
        qWarning().noquote() << what << (result ? QStringLiteral("not a JSON object") : result.error().message);
    co_return reply;
}

ItemWriteResult failed(const char *key)
{
    return ItemWriteResult{l10n::tr(key), false};
}

// The reading shared by the assigning calls: any failure gives the failure
// text; a reply without "success" counts as done.
ItemWriteResult assignResult(const ApiResult &result, const char *failureKey, const QString &successText)
{
    // A lost connection or time-out also ends here as an unsuccessful result, whereas writeReply()
    // throws it.
    if (!result.answered())
        return failed(failureKey);
    const Json &body = result.answerBody();
    // The success text is only the default, and a message from the server that is not blank takes
    // its place. A reply of {"success": false, "message": "Already assigned"} gives that text with
    // success false.
    QString message = successText;
    bool success = true;
    if (body.is_object()) {
        const QString text = textform::text(body, "message");
        if (!text.trimmed().isEmpty())
            message = text;
        // A refused result is unsuccessful whatever the flag says. Otherwise only a boolean false
        // makes it so.
        const Json &flag = textform::at(body, "success");
        if (!result || (flag.is_boolean() && !flag.get<bool>()))
            success = false;
    }
    return ItemWriteResult{message, success};
}

}   // namespace

// Each call appends a path that begins with a slash, so the bases are to be given without one at
// the end.
ManageItemRepository::ManageItemRepository(ApiClient &client, QString menuBase, QString inventoryBase)
    : m_client(client), m_menuBase(std::move(menuBase)), m_inventoryBase(std::move(inventoryBase))
{
}

// Makes a name that is unlikely to clash, from the time in milliseconds and a random number of 32
// bits. Shop 7 with a new item, time 1700000000000 and random 255 gives
// "item7_new_1700000000000_000000ff.jpg". A shop id below 0 is written as 0.
QString ManageItemRepository::newImageName(qint64 shopId, qint64 itemId)
{
    const QString item = itemId > 0 ? number(itemId) : QStringLiteral("new");
    const quint32 random = QRandomGenerator::global()->generate();
    return QStringLiteral("item%1_%2_%3_%4.jpg")
        .arg(number(shopId > 0 ? shopId : 0), item, number(QDateTime::currentMSecsSinceEpoch()),
             QStringLiteral("%1").arg(random, 8, 16, QLatin1Char('0')));
}

// Joins the items of all groups in the reply into one list, in the order the server sent them:
// groups of 3 and 2 items give 5. The grouping itself is not kept.
QCoro::Task<QList<ManageItemModel>> ManageItemRepository::getItems(QString shopId)
{
    const QString prefix = QStringLiteral("Failed to get items: ");
    ApiRequest request =
        getRequest(ApiEndpoint::Main, m_menuBase + QStringLiteral("/GetItemDetailsByShopIdMasterWithSoldOUtNew"),
                   {{"ShopId", queryLiteral(shopId)}}, SuccessRule::AnyJson);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // A failed status is thrown too: an empty list would read as a shop
    // without a menu.
    if (!result.answered()) {
        qWarning().noquote() << "Error getting items:" << result.error().message;
        throwWithPrefix(result.error(), prefix);
    }
    // A refused list ("Unknown shop") lists what it carries, which is nothing.
    const Json &body = result.answerBody();
    if (!body.is_object())
        throw OperationFailure(prefix + QStringLiteral("the reply is not a JSON object"));
    QList<ManageItemModel> items;
    // A reply whose data is not an array counts as an empty menu, not as a failure. Only a reply
    // that is no object at all is thrown.
    const Json &data = textform::at(body, "data");
    if (!data.is_array())
        co_return items;
    // One row that cannot be read gives up the whole list, so the caller does not take a part of
    // the menu for all of it. Groups and rows that are not objects are merely skipped.
    try {
        for (const Json &group : data) {
            if (!group.is_object())
                continue;
            const Json &list = textform::at(group, "item_list");
            if (!list.is_array())
                continue;
            for (const Json &row : list) {
                if (row.is_object())
                    items.append(ManageItemModel::fromJson(row));
            }
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error getting items:" << describe(error);
        throw OperationFailure(prefix + describe(error));
    }
    co_return items;
}

// Failures of the request or of reading the reply are logged and give an empty list, so the caller
// cannot tell them from a server without units. getInventoryUnits() is stricter.
QCoro::Task<QList<ItemUnitModel>> ManageItemRepository::getUnits()
{
    ApiRequest request =
        getRequest(ApiEndpoint::Admin, kAdminPrefix + QStringLiteral("GetAllUnitsOfItem"), {}, SuccessRule::AnyJson);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    QList<ItemUnitModel> units;
    // Tests the result itself and not answered(), so a refusal ends here too.
    if (!result) {
        qWarning().noquote() << "Error getting units:" << result.error().message;
        co_return units;
    }
    try {
        const Json &body = result.value().body;
        if (!body.is_object())
            co_return units;
        // A copy and not a reference, because the next step may put the parsed text in its place.
        // Text that does not parse becomes null and so leads to an empty list.
        Json data = textform::at(body, "data");
        // Some servers send the list as JSON text.
        if (data.is_string())
            data = jsonutil::parse(data.get_ref<const std::string &>()).value_or(Json());
        if (!data.is_array())
            co_return units;
        for (const Json &element : data) {
            if (!element.is_object())
                continue;
            // A unit is kept if it has a name, even without an id.
            ItemUnitModel unit = ItemUnitModel::fromJson(element);
            if (!unit.unitName.isEmpty())
                units.append(std::move(unit));
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error getting units:" << describe(error);
        // Units read before the error are dropped, so the list is either complete or empty.
        units.clear();
    }
    co_return units;
}

// An error of kind ServerError gives an empty list; any other, such as a lost connection, is
// thrown with its kind intact. An exception from reading a unit is not caught here and reaches the
// caller as well.
QCoro::Task<QList<ItemUnitModel>> ManageItemRepository::getInventoryUnits()
{
    ApiRequest request = getRequest(ApiEndpoint::Main, m_inventoryBase + QStringLiteral("/GetInventoryUnitsList"), {},
                                    SuccessRule::AnyJson);
    request.acceptingAnyReply();
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    QList<ItemUnitModel> units;
    if (!result) {
        qWarning().noquote() << "Error getting inventory units:" << result.error().message;
        if (result.error().kind == ApiErrorKind::ServerError)
            co_return units;
        throw OperationFailure(result.error());
    }
    const Json &data = textform::at(result.value().body, "data");
    if (!data.is_array())
        co_return units;
    for (const Json &element : data) {
        if (!element.is_object())
            continue;
        ItemUnitModel unit = ItemUnitModel::fromInventoryJson(element);
        // Both id and name are required here, while getUnits() asks only for the name.
        if (unit.unitId && !unit.unitName.isEmpty())
            units.append(std::move(unit));
    }
    co_return units;
}

// Gives none when the server has no such item or its reply holds no detail, and throws when the
// question could not be settled. A caller can therefore tell a missing item from a lost
// connection.
QCoro::Task<std::optional<StoreItemDetailModel>> ManageItemRepository::getItemDetail(qint64 itemId, QString shopId)
{
    ApiRequest request =
        getRequest(ApiEndpoint::Main, m_inventoryBase + QStringLiteral("/GetStoreItemWithInventoryDetails"),
                   {{"item_id", number(itemId)}, {"shop_id", queryLiteral(shopId)}}, SuccessRule::AnyJson);
    request.acceptingAnyReply();
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        qWarning().noquote() << "Error getting item detail:" << result.error().message;
        // An item the server does not know, or another status: no detail.
        if (result.error().kind == ApiErrorKind::ServerError || result.refusal())
            co_return std::nullopt;
        throw OperationFailure(result.error());
    }
    const Json &body = result.value().body;
    // The flag must be a JSON true; a 1 is not enough here, unlike in saveItem().
    if (!body.is_object() || !isTrue(textform::at(body, "success")))
        co_return std::nullopt;
    const Json &data = textform::at(body, "data");
    if (!data.is_object())
        co_return std::nullopt;
    // A detail that arrived but cannot be read is thrown and not given as none, which would look
    // like an unknown item.
    try {
        co_return StoreItemDetailModel::fromJson(data);
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error getting item detail:" << describe(error);
        throw OperationFailure(QStringLiteral("Failed to read the item: ") + describe(error));
    }
}

// Creates an item and gives back its id, or 0 with a text when it was not saved. A picture that is
// too large, a picture that cannot be encoded, a lost connection and a time-out are thrown
// instead.
QCoro::Task<ItemSaveResult> ManageItemRepository::saveItem(SaveItemInventoryRequest request, QString shopId)
{
    const qint64 shop = shopIdNumber(shopId);
    std::optional<QString> imageName;
    if (request.hasImage()) {
        if (const std::optional<QString> refusal = checkImage(*request.imagePath))
            co_return ItemSaveResult{0, *refusal, false};
        // Set only when there is a picture, so without one toJson() gets no name. The name goes in
        // the body next to the picture's bytes.
        imageName = newImageName(shop, request.itemId);
    }
    // hasImage() is asked again because a path that is set but empty counts as no picture and must
    // not reach the encoder.
    auto posting = postItemBody(m_client, m_inventoryBase + QStringLiteral("/SaveStoreItemWithInventory"),
                                request.toJson(shop, imageName), request.hasImage() ? request.imagePath : std::nullopt,
                                QStringLiteral("Error saving item:"));
    const std::optional<Json> reply = co_await std::move(posting);
    if (!reply)
        co_return ItemSaveResult{0, l10n::tr("managemenu_failed_to_add_item"), false};
    const QString message = textform::text(*reply, "message").trimmed();
    const Json &data = textform::at(*reply, "data");
    // The id may sit in an object under either key or be the data itself: {"item_id": 12} and a
    // bare 12 both hand 12 to lenient::whole().
    const Json &idValue = data.is_object() ? read::firstPresent(data, {"item_id", "itemId"}) : data;
    const qint64 itemId = lenient::whole(idValue);
    // The flag alone is not enough: without a positive id the caller would have nothing to refer
    // to the new item by.
    if (isTrueOrOne(textform::at(*reply, "success")) && itemId > 0)
        co_return ItemSaveResult{itemId, message.isEmpty() ? l10n::tr("managemenu_item_added_successfully") : message,
                                 true};
    co_return ItemSaveResult{0, message.isEmpty() ? l10n::tr("managemenu_failed_to_add_item") : message, false};
}

// The picture is decided by the image argument alone; request.imagePath is not read here. Keeping
// sends the stored name without bytes, and replacing sends a new name with the bytes of the picked
// file.
QCoro::Task<ItemWriteResult> ManageItemRepository::editItem(SaveItemInventoryRequest request, ItemImageChange image,
                                                            QString shopId)
{
    const qint64 shop = shopIdNumber(shopId);
    // RemoveItemImage has no branch below: the name stays unset and no path is passed, so the body
    // carries neither a name nor bytes.
    QString imageName;
    std::optional<QString> newImagePath;
    if (const auto *keep = std::get_if<KeepItemImage>(&image)) {
        imageName = keep->imageName;
    } else if (const auto *replace = std::get_if<ReplaceItemImage>(&image)) {
        if (const std::optional<QString> refusal = checkImage(replace->path))
            co_return ItemWriteResult{*refusal, false};
        imageName = newImageName(shop, request.itemId);
        newImagePath = replace->path;
    }
    auto posting = postItemBody(m_client, m_inventoryBase + QStringLiteral("/EditStoreItemWithInventory"),
                                request.toJson(shop, imageName), newImagePath, QStringLiteral("Error updating item:"));
    const std::optional<Json> reply = co_await std::move(posting);
    if (!reply)
        co_return failed("managemenu_failed_to_update_item");
    const QString message = textform::text(*reply, "message").trimmed();
    // No id is looked for, unlike in saveItem(), since the caller already knows the item.
    if (isTrueOrOne(textform::at(*reply, "success")))
        co_return ItemWriteResult{message.isEmpty() ? l10n::tr("managemenu_item_updated_successfully") : message, true};
    co_return ItemWriteResult{message.isEmpty() ? l10n::tr("managemenu_failed_to_update_item") : message, false};
}

QCoro::Task<ItemWriteResult> ManageItemRepository::deleteItem(qint64 itemId, QString shopId)
{
    ApiRequest request =
        getRequest(ApiEndpoint::Main, m_menuBase + QStringLiteral("/DeleteStoreItem"),
                   {{"ItemId", number(itemId)}, {"shop_id", queryLiteral(shopId)}}, SuccessRule::AnyJson);
    addDeleteHeaders(request);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // Every missing answer, a lost connection included, becomes an unsuccessful result and is not
    // thrown.
    if (!result.answered()) {
        qWarning().noquote() << "Error deleting item:" << result.error().message;
        co_return failed("managemenu_failed_to_delete_item");
    }
    const Json &body = result.answerBody();
    const bool success = body.is_object() && isTrue(textform::at(body, "success"));
    // Not trimmed here, because it is compared below with the whole text of one refusal, and that
    // match overrides the flag.
    QString message = textform::text(body, "message");
    if (message.isEmpty())
        message = success ? QStringLiteral("Item deleted successfully") : QStringLiteral("Failed to delete item");
    // The server answers this refusal with "success" true.
    if (message == QLatin1String("You can't delete this item, this item is associated with orders."))
        co_return ItemWriteResult{message, false};
    co_return ItemWriteResult{message, success};
}

namespace {

// Shared by the three status calls. Client and operation are not copied and are still used after
// the wait, so both must live until the task ends; the callers pass string literals for the
// operation.
QCoro::Task<bool> answered(ApiClient &client, ApiRequest request, const char *operation)
{
    auto sending = client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        qWarning().noquote() << "Error in" << operation << ":" << result.error().message;
        co_return false;
    }
    // The status alone would take a refusal for success: a JSON reply that
    // says "success" false is one. Any other body counts by its status.
    if (managemenu::replySaysRefused(result.value().raw)) {
        qWarning().noquote() << "Error in" << operation << ": refused by the server";
        co_return false;
    }
    co_return true;
}

}   // namespace

QCoro::Task<bool> ManageItemRepository::updateItemStatus(qint64 itemId, int status)
{
    // AnyBody fits answered(), which inspects the raw reply itself and also accepts one that is
    // not JSON.
    ApiRequest request = getRequest(ApiEndpoint::Main, m_menuBase + QStringLiteral("/ChangeStoreItemStatus"),
                                    {{"ItemId", number(itemId)}, {"status", number(status)}}, SuccessRule::AnyBody);
    auto sending = answered(m_client, std::move(request), "updateItemStatus");
    co_return co_await std::move(sending);
}

// The flag comes before the item id here, the other way round from updateItemStatus(). Both are
// integers, so swapped arguments would still compile.
QCoro::Task<bool> ManageItemRepository::updateSoldOutStatus(int flag, qint64 itemId, QString shopId)
{
    ApiRequest request = getRequest(
        ApiEndpoint::Admin, kAdminPrefix + QStringLiteral("updateSoldOutItemOnly"),
        {{"flag", number(flag)}, {"item_id", number(itemId)}, {"shop_id", queryLiteral(shopId)}}, SuccessRule::AnyBody);
    auto sending = answered(m_client, std::move(request), "updateSoldOutStatus");
    co_return co_await std::move(sending);
}

// Changes a single size of the item, which is why it needs both ids. No shop id is sent.
QCoro::Task<bool> ManageItemRepository::updateVariantSoldOut(int flag, qint64 itemId, int sizeId)
{
    ApiRequest request = getRequest(ApiEndpoint::Admin, kAdminPrefix + QStringLiteral("updateSoldOutFlagItemSize"),
                                    {{"flag", number(flag)}, {"item_id", number(itemId)}, {"size_id", number(sizeId)}},
                                    SuccessRule::AnyBody);
    auto sending = answered(m_client, std::move(request), "updateVariantSoldOut");
    co_return co_await std::move(sending);
}

QCoro::Task<ItemWriteResult> ManageItemRepository::assignVariantToItem(QString barcode, qint64 itemId, QString price,
                                                                       int sizeId)
{
    Json body = Json::object();
    // The ids go as texts here, "12" and not 12, whereas toJson() writes them as numbers.
    body["Item_Id"] = number(itemId).toStdString();
    body["Size_ID"] = number(sizeId).toStdString();
    body["price"] = jsonutil::str(price);
    body["barcode"] = jsonutil::str(barcode);
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Main, m_menuBase + QStringLiteral("/AssignVariantToItemWithBarcode"), body);
    request.acceptingAnyReply();
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    co_return assignResult(result, "managemenu_failed_to_assign_variant",
                           QStringLiteral("Variant assigned successfully"));
}

QCoro::Task<ItemWriteResult> ManageItemRepository::assignChoiceToItem(int choiceGroupId, bool mandatory, qint64 itemId,
                                                                      int maxSelections)
{
    Json body = Json::object();
    body["preference_id"] = number(choiceGroupId).toStdString();
    body["is_mandatory"] = flagText(mandatory).toStdString();
    body["item_id"] = number(itemId).toStdString();
    // The key has a capital letter here, while toJson() writes "preference_max_list". Keys are
    // case-sensitive in JSON, so the two are not interchangeable.
    body["Preference_max_list"] = number(maxSelections).toStdString();
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, m_menuBase + QStringLiteral("/AssignChoicesToItem"), body);
    request.acceptingAnyReply();
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    co_return assignResult(result, "managemenu_failed_to_assign_choice",
                           QStringLiteral("Choice assigned successfully"));
}

QCoro::Task<ItemWriteResult> ManageItemRepository::assignExtraToItem(int extraCategoryId, QString extraItemIds,
                                                                     bool mandatory, bool multipleSelection,
                                                                     qint64 itemId, int maximum, int minimum)
{
    Json body = Json::object();
    // The one number in this body; the other ids, flags and limits go as texts.
    body["item_id"] = itemId;
    body["ingredient_category_id"] = number(extraCategoryId).toStdString();
    // The ids arrive already joined in one text. toJson() builds the same key from a list, with
    // commas between the ids.
    body["ingredient_ids_assign"] = jsonutil::str(extraItemIds);
    body["is_mandatory"] = flagText(mandatory).toStdString();
    body["selection_type"] = flagText(multipleSelection).toStdString();
    // The parameters come as maximum, then minimum. Both are plain integers, so a call with the
    // two swapped would still compile.
    body["min_value"] = number(minimum).toStdString();
    body["max_value"] = number(maximum).toStdString();
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, m_menuBase + QStringLiteral("/AssignExtraToItem"), body);
    request.acceptingAnyReply();
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    co_return assignResult(result, "managemenu_failed_to_assign_extras",
                           QStringLiteral("Extras assigned successfully"));
}

// The position in the list is the whole input for the new order: the first entry gets 1, the
// second 2, the third 3. An empty list posts an empty array.
QCoro::Task<ItemWriteResult> ManageItemRepository::updateCustomizationSequence(qint64 itemId,
                                                                               QList<CustomizationSequenceModel> order)
{
    Json body = Json::array();
    int sequence = 1;
    for (const CustomizationSequenceModel &entry : order)
        body.push_back(entry.toJson(itemId, sequence++));
    // This path lies outside kAdminPrefix although it uses the same Admin endpoint, so it is
    // written out in full.
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Admin, QStringLiteral("/api/FoodItem/UpdateCustomizationSequence"), body);
    request.acceptingAnyReply();
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    co_return assignResult(result, "managemenu_failed_to_update_sequence",
                           l10n::tr("managemenu_sequence_updated_successfully"));
}

}   // namespace manageitem
