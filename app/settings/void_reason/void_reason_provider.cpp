/*
 * Holds the state behind the void reason screens, and loads and changes the reasons through the
 * server and a local store. A fetch writes the server's reply into a local box and then returns
 * what the box holds, so the offline path and the online path end in the same stored data. Changes
 * go to the server only while online, and a successful one is followed by a reload instead of a
 * local edit. The widgets learn of new state through changed. The operations are coroutines that
 * use members after a wait, so the provider has to outlive them.
 */
#include "settings/void_reason/void_reason_provider.h"

#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_provider.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

#include <algorithm>

namespace settings {

namespace {

using json = nlohmann::ordered_json;

// Reads a required integer by way of its text form. A missing, null or non-integer value throws,
// and since replies are stored only after all their entries are read, nothing of that reply
// reaches the box.
int integerOf(const json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        throw textform::MapFormError(std::string("a reason has no \"") + key + "\"");
    bool ok = false;
    const int value = textform::textOr(*found).toInt(&ok);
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

// With no shop id saved this is an empty string, which goes into the requests as it is.
QString voidReasonShopId()
{
    return AppPref::getShopId().value_or(QString());
}

}   // namespace

VoidReasonProvider::VoidReasonProvider(ApiClient &client, localdb::LocalStore &store,
                                       ConnectivityProvider *connectivity, QObject *parent)
    : QObject(parent), m_repository(client), m_store(store), m_connectivity(connectivity)
{
}

// Without a connectivity provider the state counts as online, so requests are attempted.
bool VoidReasonProvider::isOnline() const
{
    return !m_connectivity || m_connectivity->isOnline();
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

// Loads the reason types into their box and returns the box's content, not the reply itself. A
// reply whose success flag is false stores nothing, so the earlier types are returned.
QCoro::Task<QList<shop::OfflineMasterReasonDataModel>> VoidReasonProvider::getMasterReasons()
{
    openBox(m_store, shop::kMasterReasonBox);
    if (!isOnline())
        co_return storedMasterReasons();
    // Without a reply the stored copy is what there is.
    Operation operation =
        loggedOperation(this, QStringLiteral("Error fetching master reasons from API: "), std::nullopt);
    // Kept in a named local because a coroutine lambda reaches its captures through the closure
    // object, which has to live until the operation has been awaited.
    auto work = [this]() -> QCoro::Task<> {
        auto sending = m_repository.getMasterReasons();
        const ApiResult result = co_await std::move(sending);
        const json &body = requireOk(result).body;
        if (textform::strictFlag(textform::at(body, "success"), "success")) {
            const auto data = body.find("data");
            if (data == body.end() || !data->is_array())
                throw textform::MapFormError("the reason types are not a list");
            // Entries are collected first and stored together, so one malformed entry rejects the
            // whole reply instead of leaving part of it in the box.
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
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    co_return storedMasterReasons();
}

QCoro::Task<QList<shop::OfflineShopVoidReasonDataModel>> VoidReasonProvider::getAllVoidReasonForShop()
{
    openBox(m_store, shop::kShopVoidReasonBox);
    // Read once, so that the request and the filter on the stored reasons use the same shop even
    // if the saved id changes during the wait.
    const QString shopId = voidReasonShopId();
    if (!isOnline())
        co_return storedShopReasons(shopId);
    // Without a reply the stored copy is what there is.
    Operation operation =
        loggedOperation(this, QStringLiteral("Error fetching shop void reasons from API: "), std::nullopt);
    // Capturing shopId by reference holds because this coroutine's frame keeps it alive until the
    // operation has been awaited below.
    auto work = [this, &shopId]() -> QCoro::Task<> {
        auto sending = m_repository.getShopReasons(shopId);
        const ApiResult result = co_await std::move(sending);
        const json &body = requireOk(result).body;
        const auto data = body.is_object() ? body.find("data") : body.end();
        // Unlike the reason types, this list arrives as a string that itself contains JSON, so it
        // is parsed a second time. A reply without such a string stores nothing.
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
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    co_return storedShopReasons(shopId);
}

QCoro::Task<> VoidReasonProvider::fetchReasons()
{
    m_isLoading = true;
    emit changed();
    // Both loads are started before either is awaited. A QCoro task runs at once up to its first
    // suspension, so the requests overlap instead of queuing.
    auto masters = getMasterReasons();
    auto shopReasons = getAllVoidReasonForShop();
    m_masterReasons = co_await std::move(masters);
    m_shopVoidReasons = co_await std::move(shopReasons);
    m_isLoading = false;
    emit changed();
}

// Reloads the shop's reasons alone, as adding, changing or deleting one does not touch the reason
// types.
QCoro::Task<> VoidReasonProvider::fetchShopVoidReasons()
{
    m_isLoading = true;
    emit changed();
    auto loading = getAllVoidReasonForShop();
    m_shopVoidReasons = co_await std::move(loading);
    m_isLoading = false;
    emit changed();
}

// Sets the whole form state in one step with one signal. When editing is false the other arguments
// are ignored and id, text and type are cleared, so the call also serves as a reset.
void VoidReasonProvider::setEditingMode(bool editing, std::optional<int> id, const QString &reason,
                                        std::optional<int> reasonId)
{
    m_isEditing = editing;
    m_editingId = editing ? id : std::nullopt;
    m_reasonText = editing ? reason : QString();
    m_selectedReasonId = editing ? reasonId : std::nullopt;
    emit changed();
}

void VoidReasonProvider::setSelectedReasonId(std::optional<int> reasonId)
{
    m_selectedReasonId = reasonId;
    emit changed();
}

// Gives empty text for an id that is not among the loaded types, for example before they have
// arrived.
QString VoidReasonProvider::reasonTypeName(int reasonId) const
{
    for (const shop::OfflineMasterReasonDataModel &type : m_masterReasons) {
        if (type.id == reasonId)
            return type.reasonType;
    }
    return QString();
}

// Looks in the stored box for an entry of the same type whose text is equal apart from letter
// case: "Spill" and "spill" clash under one type but not under two. excludeId leaves out the entry
// being edited, which would otherwise clash with itself.
bool VoidReasonProvider::isReasonDuplicate(const QString &reason, int reasonId, std::optional<int> excludeId) const
{
    const QString boxName = QString::fromLatin1(shop::kShopVoidReasonBox);
    // With the box closed there is nothing to compare with, so the save goes ahead.
    if (!m_store.isBoxOpen(boxName))
        return false;
    const QList<shop::OfflineShopVoidReasonDataModel> stored =
        m_store.box<shop::OfflineShopVoidReasonDataModel>(boxName).values();
    return std::any_of(stored.begin(), stored.end(), [&](const shop::OfflineShopVoidReasonDataModel &entry) {
        return entry.reasonId == reasonId && entry.reason.compare(reason, Qt::CaseInsensitive) == 0
               && (!excludeId || entry.id != *excludeId);
    });
}

// Returns true when saved, false when offline or failed, and no value when a duplicate was
// refused. m_isSaving stays set through the reload, so the submit button is busy until the new
// list is in place.
QCoro::Task<std::optional<bool>> VoidReasonProvider::saveShopVoidReason(QString reason, int reasonId, bool isEditing)
{
    m_isSaving = true;
    emit changed();
    std::optional<bool> saved;
    if (isEditing) {
        // m_editingId is read before the first wait. The form asks for an update only when an id
        // is set, so it does not rely on the 0.
        auto updating = updateShopVoidReason(reason, m_editingId.value_or(0), reasonId);
        saved = co_await std::move(updating);
    } else {
        auto inserting = insertShopVoidReason(reason, reasonId);
        saved = co_await std::move(inserting);
    }
    // Compared with true because an optional that holds false still tests as set. On any other
    // outcome the form state is kept, so the user can correct it and try again.
    if (saved == true) {
        auto reloading = fetchShopVoidReasons();
        co_await std::move(reloading);
        setEditingMode(false);
    }
    m_isSaving = false;
    emit changed();
    co_return saved;
}

QCoro::Task<> VoidReasonProvider::updateShopVoidReasonStatus(int id, int status)
{
    auto sending = sendShopVoidReasonStatus(id, status);
    // Reloads only after the server has accepted the change. On failure no signal is emitted, and
    // the switch goes on showing the status it had.
    if (co_await std::move(sending)) {
        auto reloading = fetchShopVoidReasons();
        co_await std::move(reloading);
    }
}

QCoro::Task<> VoidReasonProvider::deleteShopVoidReason(int id)
{
    auto sending = sendShopVoidReasonDeletion(id);
    if (co_await std::move(sending)) {
        auto reloading = fetchShopVoidReasons();
        co_await std::move(reloading);
    }
}

QCoro::Task<std::optional<bool>> VoidReasonProvider::insertShopVoidReason(QString reason, int reasonId)
{
    if (!isOnline())
        co_return false;
    // Checked before the request is created, so a refused duplicate is not sent.
    if (isReasonDuplicate(reason, reasonId)) {
        CustomToast::showFailedCustomToast(l10n::tr("setting_this_reason_with_the_same_type_already"));
        co_return std::nullopt;
    }
    auto sending =
        sendChange(m_repository.insertReason(voidReasonShopId(), reason, reasonId), "Error inserting shop void reason");
    co_return co_await std::move(sending);
}

QCoro::Task<std::optional<bool>> VoidReasonProvider::updateShopVoidReason(QString reason, int id, int reasonId)
{
    if (!isOnline())
        co_return false;
    // Passing the id lets a reason be saved with its own text, for example when only the letter
    // case was changed.
    if (isReasonDuplicate(reason, reasonId, id)) {
        CustomToast::showFailedCustomToast(l10n::tr("setting_this_reason_with_the_same_type_already"));
        co_return std::nullopt;
    }
    auto sending = sendChange(m_repository.updateReason(voidReasonShopId(), reason, id, reasonId),
                              "Error updating shop void reason");
    co_return co_await std::move(sending);
}

QCoro::Task<bool> VoidReasonProvider::sendShopVoidReasonStatus(int id, int status)
{
    if (!isOnline())
        co_return false;
    auto sending = sendChange(m_repository.setReasonStatus(voidReasonShopId(), id, status),
                              "Error updating shop void reason status");
    co_return co_await std::move(sending);
}

QCoro::Task<bool> VoidReasonProvider::sendShopVoidReasonDeletion(int id)
{
    if (!isOnline())
        co_return false;
    auto sending = sendChange(m_repository.deleteReason(voidReasonShopId(), id), "Error deleting shop void reason");
    co_return co_await std::move(sending);
}

// Awaits a request and reduces its result to whether it succeeded, so callers need no error
// handling of their own. The failure text is used only for the log.
QCoro::Task<bool> VoidReasonProvider::sendChange(QCoro::Task<ApiResult> sending, const char *failure)
{
    const ApiResult result = co_await std::move(sending);
    if (result)
        co_return true;
    const ApiError &error = result.error();
    // Another status is a plain refusal; only a failed exchange is logged.
    if (error.kind == ApiErrorKind::ServerError)
        co_return false;
    // A timeout is logged with the failure text as its cause; other kinds bring a message of their
    // own.
    const QString cause = error.kind == ApiErrorKind::Timeout ? QString::fromLatin1(failure) : error.message;
    qDebug().noquote() << QString::fromLatin1(failure) + QStringLiteral(": ") + cause;
    co_return false;
}

}   // namespace settings
