/*
 * Moves customers between the local store and the server. Outgoing records are built by
 * toOffline(), read back from the store and posted by push(); incoming ones are parsed by
 * CustomerModel::fromJson() and written over the store by refreshFromServer(). Both
 * syncCustomers() and insertCustomer() first hold a Turn, so their reads, pushes and marks on the
 * store don't interleave across suspensions. Pushes come before the download, since the download
 * replaces the list. The file upload and the plain local read take no turn.
 */
#include "admin_module/customer_details/repository/customer_repo.h"

#include "admin_module/ai_menu_upload/repository/service_upload.h"
#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "localization/app_keys.h"

#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace customerdetails {

namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Shared by the insert and the list calls; the file upload has a path of its own on the admin
// endpoint.
const QString kBase = QStringLiteral("/api/UserMaster");
// Counted for one customer. A sync with five unsent customers sets 10 s on each request, and the
// first one to run out ends that sync.
constexpr auto kInsertTimeout = 10s;
// The list and the upload may be large; still, a dead line must end.
constexpr auto kListTimeout = 30s;

// Wording for the parts of a message that follow a prefix such as "Insert failed: ". A status of
// 502 reads "Server Error: 502"; a refusal shows the server's own message, or "refused" when that
// is empty.
QString errorText(const ApiError &error)
{
    switch (error.kind) {
    case ApiErrorKind::ServerError:
        return QStringLiteral("Server Error: %1").arg(error.status);
    case ApiErrorKind::Timeout:
        return QStringLiteral("no reply within the time limit");
    case ApiErrorKind::Rejected:
        return error.replyMessage().isEmpty() ? QStringLiteral("refused") : error.replyMessage();
    default:
        return error.message;
    }
}

// Goes by the file's ending alone, in either case: "LIST.XLSX" is a spreadsheet, and any other
// name, even one without an ending, is sent as text/csv.
QString contentTypeOf(const QString &path)
{
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
               ? QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")
               : QStringLiteral("text/csv");
}

}   // namespace

// Ends the holder's turn when the last copy goes, whichever way the call ends.
struct CustomerRepo::Turn {
    // A plain pointer, so the repository has to outlive the calls that hold a turn.
    CustomerRepo *repo;
    ~Turn() { repo->endTurn(); }
};

CustomerRepo::CustomerRepo(ApiClient &client, CustomerLocalDataSource &local) : m_client(client), m_local(local) {}

// Defined here because the header merely declares QNetworkAccessManager, and the unique_ptr to it
// needs the full type to delete it.
CustomerRepo::~CustomerRepo() = default;

// Gives the caller the store's turn, at once when it is free, else after the callers queued before
// it. The caller keeps the returned pointer in a local for its whole body; dropping it early would
// let the next caller in.
QCoro::Task<std::shared_ptr<CustomerRepo::Turn>> CustomerRepo::takeTurn()
{
    // Nothing suspends between this test and the assignment below when the turn is free, so two
    // callers on the one event loop can't both find it free.
    if (m_busy) {
        asyncutil::CompletionToken token;
        m_waiting.push_back(token);
        co_await token;
    }
    m_busy = true;
    co_return std::shared_ptr<Turn>(new Turn{this});
}

// Hands the turn to the longest waiting caller. With A running and B and C queued, A's end wakes
// B, and B's end wakes C.
void CustomerRepo::endTurn()
{
    m_busy = false;
    if (m_waiting.empty())
        return;
    // The flag goes back to true before the waiter runs. A caller arriving between now and the
    // timer then queues behind it rather than taking the turn first.
    asyncutil::CompletionToken next = m_waiting.front();
    m_waiting.pop_front();
    // Resumed from the event loop, not inside the call that is ending.
    m_busy = true;
    QTimer::singleShot(0, [next]() mutable { next.complete(); });
}

// Sends one record and hands back the raw result; judging it and marking the record are left to
// the caller. The record is taken by value, so it stays valid while the coroutine is suspended.
QCoro::Task<ApiResult> CustomerRepo::push(shop::OfflineCustomerDataModel record)
{
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Main, kBase + QStringLiteral("/InsertTablorixCustomers"), toApi(record).toJson());
    request.timeout = kInsertTimeout;
    request.successRule = SuccessRule::AnyBody;
    auto sending = m_client.send(std::move(request));
    co_return co_await std::move(sending);
}

// Stops at the first failure. Of three unsent customers with the second failing, the first stays
// marked, the third isn't sent and the list isn't downloaded; the next sync starts from the
// second.
QCoro::Task<SyncResult> CustomerRepo::syncCustomers()
{
    auto taking = takeTurn();
    const std::shared_ptr<Turn> turn = co_await std::move(taking);
    // Read after the turn is taken, so a customer that a preceding insert has already sent and
    // marked isn't in this list.
    for (const shop::OfflineCustomerDataModel &record : m_local.getUnsyncedCustomers()) {
        auto pushing = push(record);
        const ApiResult pushed = co_await std::move(pushing);
        if (!pushed.ok()) {
            const ApiError &error = pushed.error();
            // The reply's raw text is shown for a wrong status. The two-argument arg() fills both
            // places in one pass, so a "%2" inside a customer's name stays as it is.
            const QString failure =
                error.kind == ApiErrorKind::ServerError
                    ? QStringLiteral("Failed to sync customer %1: %2").arg(record.name, QString::fromUtf8(error.raw))
                    : errorText(error);
            co_return SyncResult{SyncResult::End::Failed,
                                 QStringLiteral("Sync failed while pushing local customers: ") + failure};
        }
        // Taken: never sent again, whatever the rest of the sync comes to.
        if (const localdb::Status marked = m_local.markSynced(record); !marked.ok())
            co_return SyncResult{SyncResult::End::Failed,
                                 QStringLiteral("Sync failed while pushing local customers: ") + marked.error()};
    }
    // Reached once the unsent customers are pushed and marked, or at once when there were none.
    auto refreshing = refreshFromServer();
    SyncResult result = co_await std::move(refreshing);
    co_return result;
}

// The caller must already hold the turn. Taking one here would wait for the caller's own turn to
// end, which can't happen while the caller waits for this.
QCoro::Task<SyncResult> CustomerRepo::refreshFromServer()
{
    const QString shopId = AppPref::getShopId().value_or(QString());
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, kBase + QStringLiteral("/GetTablorixCustomers"));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId));
    request.timeout = kListTimeout;
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const QString failed = QStringLiteral("Failed to fetch customers");
    if (!result.ok()) {
        const ApiError &error = result.error();
        if (error.kind == ApiErrorKind::NoConnection)
            co_return SyncResult{SyncResult::End::NoConnection, error.message};
        co_return SyncResult{SyncResult::End::Failed, failed + QStringLiteral(": ") + errorText(error)};
    }
    const Json &body = result.value().body;
    // Only a list empties the register; a reply without one changes nothing.
    const auto data = body.is_object() ? body.find("data") : body.end();
    // An empty array passes this test and goes on to the store as an empty list; a missing "data"
    // or one of another type stops here.
    if (!body.is_object() || data == body.end() || !data->is_array())
        co_return SyncResult{SyncResult::End::Failed, failed + QStringLiteral(": the reply holds no customer list")};
    // The whole list is built before the store is touched. If entry 150 of 200 can't be read, the
    // store keeps what it had instead of a partial list.
    QList<shop::OfflineCustomerDataModel> records;
    records.reserve(qsizetype(data->size()));
    for (const Json &entry : *data) {
        QString why;
        const std::optional<CustomerModel> customer = CustomerModel::fromJson(entry, &why);
        if (!customer)
            co_return SyncResult{SyncResult::End::Failed, failed + QStringLiteral(": ") + why};
        // True because the record came from the server; the next sync must not push it back.
        records.append(toOffline(*customer, true));
    }
    if (const localdb::Status stored = m_local.syncAll(records); !stored.ok())
        co_return SyncResult{SyncResult::End::Failed, failed + QStringLiteral(": ") + stored.error()};
    co_return SyncResult{};
}

// Stores first and sends second, so a customer whose push fails is still in the store as unsynced
// and goes out with the next sync.
QCoro::Task<InsertResult> CustomerRepo::insertCustomer(CustomerModel customer)
{
    auto taking = takeTurn();
    const std::shared_ptr<Turn> turn = co_await std::move(taking);
    const shop::OfflineCustomerDataModel record = toOffline(customer, false);
    const localdb::Result<bool> added = m_local.insertCustomer(record);
    if (!added.ok())
        co_return InsertResult{InsertResult::End::Failed, QStringLiteral("Insert failed: ") + added.status().error()};
    // The store declined the record without an error, so nothing is sent.
    if (!added.value())
        co_return InsertResult{InsertResult::End::Refused, {}};
    // The record as stored, so that it can be marked once the server has it.
    std::optional<shop::OfflineCustomerDataModel> stored;
    const QList<shop::OfflineCustomerDataModel> unsynced = m_local.getUnsyncedCustomers();
    // Walks from the end, so when two unsynced records share name and phone the later one is
    // taken. Without a match the record built above is sent and nothing is marked.
    for (auto it = unsynced.crbegin(); it != unsynced.crend() && !stored; ++it) {
        if (it->phoneNumber == record.phoneNumber && it->name == record.name)
            stored = *it;
    }
    auto pushing = push(stored.value_or(record));
    const ApiResult pushed = co_await std::move(pushing);
    // A wrong status reads "Server Error: <status>" here, not the sync's wording.
    if (!pushed.ok())
        co_return InsertResult{InsertResult::End::Failed,
                               QStringLiteral("Insert failed: ") + errorText(pushed.error())};
    if (stored)
        m_local.markSynced(*stored);
    // Runs under the turn taken above. By now the server has taken the customer, yet a failed
    // download still ends the insert as Failed.
    auto refreshing = refreshFromServer();
    const SyncResult refreshed = co_await std::move(refreshing);
    if (!refreshed.ok())
        co_return InsertResult{InsertResult::End::Failed, QStringLiteral("Insert failed: ") + refreshed.error};
    co_return InsertResult{};
}

QList<CustomerModel> CustomerRepo::getCustomersFromLocal() const
{
    QList<CustomerModel> customers;
    for (const shop::OfflineCustomerDataModel &record : m_local.getCustomers())
        customers.append(toApi(record));
    return customers;
}

QCoro::Task<UploadResult> CustomerRepo::uploadCsv(QString path)
{
    std::unique_ptr<QHttpMultiPart> form = serviceupload::newForm();
    serviceupload::addTextPart(*form, QStringLiteral("shop_id"), AppPref::getShopId().value_or(QString()));
    if (!serviceupload::addFilePart(*form, QStringLiteral("file"), path, contentTypeOf(path).toLatin1()))
        co_return UploadResult{false, QStringLiteral("CSV upload failed: the file cannot be read"), {}, {}};
    // Made at the first upload and kept for later ones.
    if (!m_uploads)
        m_uploads = std::make_unique<QNetworkAccessManager>();
    // The request object serves to get the address from the client; the form itself is posted
    // through m_uploads.
    QNetworkRequest request(m_client.urlFor(
        ApiRequest::post(ApiEndpoint::Admin, QStringLiteral("/contact-import/upload-contact.php"), {})));
    auto posting = serviceupload::postForm(*m_uploads, request, std::move(form),
                                           serviceupload::Limits{kListTimeout, kListTimeout});
    const serviceupload::Reply reply = co_await std::move(posting);
    if (reply.end == serviceupload::Reply::End::NoConnection)
        co_return UploadResult{false, QStringLiteral("CSV upload failed: no connection to the server"), {}, {}};
    if (reply.end == serviceupload::Reply::End::TimedOut)
        co_return UploadResult{false, QStringLiteral("CSV upload failed: no reply within the time limit"), {}, {}};
    if (reply.status != 200)
        co_return UploadResult{false, QStringLiteral("CSV upload failed: ") + QString::fromUtf8(reply.body), {}, {}};
    // Status 200 already counts as success. A body that isn't a JSON object leaves the message and
    // the rejected rows empty.
    UploadResult result{true, {}, {}, {}};
    const std::optional<Json> parsed = jsonutil::parse(reply.body);
    const Json body = parsed.value_or(Json());
    if (body.is_object()) {
        result.message = ApiClient::messageOf(body);
        const auto rejected = body.find("rejected");
        if (rejected != body.end() && rejected->is_array()) {
            for (const Json &row : *rejected) {
                // An entry that isn't an object is passed over, so the list can be shorter than
                // the server's array.
                if (!row.is_object())
                    continue;
                const auto number = row.find("row");
                const auto reason = row.find("reason");
                // The number is shown when it is a JSON integer. A row given as "7" in quotes gets
                // the label without a number, and its reason still follows after a colon.
                const QString where = number != row.end() && number->is_number_integer()
                                          ? l10n::fillTokens(l10n::tr("customer_management_import_row"),
                                                             {{"{number}", QString::number(number->get<qint64>())}})
                                          : l10n::tr("customer_management_import_a_row");
                QString line = where;
                if (reason != row.end() && reason->is_string())
                    line += QStringLiteral(": ") + QString::fromStdString(reason->get<std::string>());
                result.rejected.append(line);
            }
        }
    }
    co_return result;
}

}   // namespace customerdetails
