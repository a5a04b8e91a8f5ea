#include "settings/void_reason/void_reason_provider.h"
#include "core/utils/failure_text.h"

#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "shared/operation/run_operation.h"

#include <QDebug>

namespace settings {

namespace {

using json = nlohmann::ordered_json;

int integerOf(const json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        throw textform::MapFormError(std::string("a reason has no \"") + key + "\"");
    bool ok = false;
    const int value = textform::textOf(*found).value_or(QString()).toInt(&ok);
    if (!ok)
        throw textform::MapFormError(std::string("\"") + key + "\" of a reason is not an integer");
    return value;
}

bool openBox(localdb::LocalStore &store, const char *name)
{
    const localdb::Result<localdb::Box *> opened = store.openBox(QString::fromLatin1(name));
    if (!opened)
        qWarning().noquote() << "void reasons: box" << name << "is not available:" << opened.error();
    return bool(opened);
}

}   // namespace

VoidReasonProvider::VoidReasonProvider(ApiClient &client, localdb::LocalStore &store, QObject *parent)
    : QObject(parent), m_client(client), m_store(store)
{
}

QList<shop::OfflineMasterReasonDataModel> VoidReasonProvider::storedMasterReasons() const
{
    return m_store.box<shop::OfflineMasterReasonDataModel>(QString::fromLatin1(shop::kMasterReasonBox)).values();
}

QList<shop::OfflineShopVoidReasonDataModel> VoidReasonProvider::storedShopReasons(const QString &shopId) const
{
    return shop::voidReasonsOfShop(
        m_store.box<shop::OfflineShopVoidReasonDataModel>(QString::fromLatin1(shop::kShopVoidReasonBox)).values(),
        shopId);
}

QCoro::Task<QList<shop::OfflineMasterReasonDataModel>> VoidReasonProvider::getMasterReasons()
{
    openBox(m_store, shop::kMasterReasonBox);
    std::exception_ptr failure;
    try {
        ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QString::fromLatin1("/api/MasterReason/MasterReason"));
        request.timeout = m_timeout;
        request.successRule = SuccessRule::AnyJson;
        auto sending = m_client.send(std::move(request));
        const ApiResult result = co_await std::move(sending);
        const json &body = requireOk(result).body;
        if (textform::strictFlag(textform::at(body, "success"), "success")) {
            const auto data = body.find("data");
            if (data == body.end() || !data->is_array())
                throw textform::MapFormError("the reason types are not a list");
            QList<shop::OfflineMasterReasonDataModel> reasons;
            for (const json &entry : *data) {
                if (!entry.is_object())
                    throw textform::MapFormError("a reason type is not a map");
                shop::OfflineMasterReasonDataModel reason;
                reason.id = integerOf(entry, "id");
                reason.reasonType = textform::text(entry, "reason_type");
                reasons.append(reason);
            }
            auto box = m_store.box<shop::OfflineMasterReasonDataModel>(QString::fromLatin1(shop::kMasterReasonBox));
            if (const localdb::Status stored = box.replaceAll(reasons); !stored)
                throw textform::MapFormError(stored.error().toStdString());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qDebug().noquote() << "Error fetching master reasons from API: " + failureText(failure);
    co_return storedMasterReasons();
}

QCoro::Task<QList<shop::OfflineShopVoidReasonDataModel>> VoidReasonProvider::getAllVoidReasonForShop()
{
    openBox(m_store, shop::kShopVoidReasonBox);
    const QString shopId = AppPref::getShopId().value_or(QString());
    std::exception_ptr failure;
    try {
        ApiRequest request =
            ApiRequest::get(ApiEndpoint::Web, QString::fromLatin1("/api/TablorixWD/GetAllVoidReasonForShop"));
        request.query.addQueryItem(QString::fromLatin1("shop_id"), shopId);
        request.timeout = m_timeout;
        request.successRule = SuccessRule::AnyJson;
        auto sending = m_client.send(std::move(request));
        const ApiResult result = co_await std::move(sending);
        const json &body = requireOk(result).body;
        const auto data = body.is_object() ? body.find("data") : body.end();
        if (body.is_object() && data != body.end() && data->is_string()) {
            const json list = jsonutil::parseOrDiscarded(data->get<std::string>());
            if (!list.is_array())
                throw textform::MapFormError("the shop's void reasons are not a list");
            QList<shop::OfflineShopVoidReasonDataModel> reasons;
            for (const json &entry : list) {
                if (!entry.is_object())
                    throw textform::MapFormError("a void reason is not a map");
                shop::OfflineShopVoidReasonDataModel reason;
                reason.id = integerOf(entry, "id");
                reason.shopId = integerOf(entry, "shop_id");
                reason.reason = textform::text(entry, "reason");
                reason.status = integerOf(entry, "status");
                reason.reasonId = integerOf(entry, "reason_id");
                reasons.append(reason);
            }
            const localdb::Status stored = shop::replaceById(
                m_store.box<shop::OfflineShopVoidReasonDataModel>(QString::fromLatin1(shop::kShopVoidReasonBox)),
                reasons);
            if (!stored)
                throw textform::MapFormError(stored.error().toStdString());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qDebug().noquote() << "Error fetching shop void reasons from API: " + failureText(failure);
    co_return storedShopReasons(shopId);
}

QCoro::Task<> VoidReasonProvider::fetchReasons()
{
    m_isLoading = true;
    emit changed();
    auto masters = getMasterReasons();
    auto shopReasons = getAllVoidReasonForShop();
    m_masterReasons = co_await std::move(masters);
    m_shopVoidReasons = co_await std::move(shopReasons);
    m_isLoading = false;
    emit changed();
}

}   // namespace settings
