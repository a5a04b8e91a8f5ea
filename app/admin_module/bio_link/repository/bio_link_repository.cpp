/*
 * Sends the link page's reads and changes to the main and admin servers and turns the replies into
 * records or a yes-or-no. The public methods mostly choose a path, a query and a failure text,
 * then hand over to a few generic requests: get, getItem, post, remove and the helpers on top of
 * them. Those share one way to build a request and read its answer, but differ in what they count
 * as success. Reads and deletions throw on refusal, while post gives false. The shop id comes from
 * the preferences for each request.
 */
#include "admin_module/bio_link/repository/bio_link_repository.h"

#include "core/network/api_client.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

#include <QDebug>

#include <stdexcept>

namespace biolink {

namespace {

using Json = nlohmann::ordered_json;

// Without a stored shop the id is "", and requests still go out with that empty value.
QString shopId()
{
    return AppPref::getShopId().value_or(QString());
}

// The key's spelling is a parameter because the services differ: most calls here use "shop_id",
// the featured items "shopId" and "ShopId".
QUrlQuery shopQuery(const char *name = "shop_id")
{
    QUrlQuery query;
    query.addQueryItem(QString::fromLatin1(name), queryLiteral(shopId()));
    return query;
}

// Gives back the query it was passed, not a copy. idQuery and statusQuery return by value, so
// their callers get a query of their own.
QUrlQuery &add(QUrlQuery &query, const char *name, qint64 value)
{
    query.addQueryItem(QString::fromLatin1(name), QString::number(value));
    return query;
}

// The shop's query with a row's id, and with its new status.
QUrlQuery idQuery(qint64 id)
{
    QUrlQuery query = shopQuery();
    return add(query, "id", id);
}

QUrlQuery statusQuery(qint64 id, int status)
{
    QUrlQuery query = idQuery(id);
    return add(query, "status", status);
}

// The status of an answer and its body; throws on a lost connection or a time-out.
struct Answer {
    int status = 0;
    QByteArray raw;
};

// Reduces a result to status and body, so the callers have one thing to check. An answered request
// counts as 200; an error the server sent keeps its own status and body. Only a lost connection
// and a time-out throw here, as an OperationFailure that carries the error.
Answer answerOf(const ApiResult &result)
{
    if (result.answered())
        return Answer{200, result.answerRaw()};
    const ApiError &error = result.error();
    if (error.kind == ApiErrorKind::NoConnection || error.kind == ApiErrorKind::Timeout)
        throw OperationFailure(error);
    return Answer{error.status, error.raw};
}

// Throws on a body that is not JSON, so callers check the status first: the body of an error
// status may be of any form.
Json decoded(const QByteArray &raw)
{
    QString why;
    std::optional<Json> json = jsonutil::parse(raw, &why);
    if (!json)
        throw std::runtime_error("FormatException: " + why.toStdString());
    return std::move(*json);
}

// Strict about the kind: 1 and "true" do not count, only the JSON value true.
bool isTrue(const Json &reply, const char *key)
{
    const Json &value = textform::at(reply, key);
    return value.is_boolean() && value.get<bool>();
}

// The reply's "data" read row by row; anything but a list gives no rows.
template<typename Record, typename Read>
QList<Record> rowsOf(const Json &reply, const char *key, Read read)
{
    QList<Record> rows;
    const Json &data = textform::at(reply, key);
    if (!data.is_array())
        return rows;
    // An exception from `read` ends the loop and loses the rows read so far, so one bad row fails
    // the whole list.
    for (const Json &row : data)
        rows.append(read(row));
    return rows;
}

// The reply of a read or deletion, which must answer 200 with "success" true.
Json successfulReply(const Answer &answer, const QString &failureText)
{
    // Gives texts such as "Failed to load feedback: 404". When the status is 200 but the flag is
    // not true, the message carries the reply itself instead.
    if (answer.status != 200)
        throw std::runtime_error(jsonutil::toStd(failureText + QLatin1String(": ") + QString::number(answer.status)));
    Json reply = decoded(answer.raw);
    if (!isTrue(reply, "success"))
        throw std::runtime_error(jsonutil::toStd(failureText) + ": " + reply.dump());
    return reply;
}

}   // namespace

BioLinkRepository::BioLinkRepository(ApiClient &client) : m_client(client) {}

QString BioLinkRepository::filesBaseUrl()
{
    // Keeps the admin server's scheme, host and port and replaces the rest. The path ends with
    // "/", which resumeUrl and coverLetterUrl need because they append the stored name directly.
    QUrl admin = serverSettings().baseUrl(ApiEndpoint::Admin);
    admin.setPath(QStringLiteral("/Testimonials_Images/"));
    admin.setQuery(QString());
    admin.setFragment(QString());
    return admin.toString();
}

// ----- the generic requests -----

namespace {

ApiRequest requestFor(QByteArray method, ApiEndpoint endpoint, const QString &path, QUrlQuery query,
                      std::chrono::milliseconds timeout)
{
    // Starts from a GET request and then overwrites the method, so POST and DELETE share the
    // setup. "Restauranttree/GetFaqCategories" becomes "/api/Restauranttree/GetFaqCategories".
    ApiRequest request = ApiRequest::get(endpoint, QStringLiteral("/api/") + path);
    request.method = std::move(method);
    request.query = std::move(query);
    request.timeout = timeout;
    // The success flags inside the body are judged in this class, since successfulReply, getItem
    // and post each have their own rule.
    request.successRule = SuccessRule::AnyBody;
    return request;
}

}   // namespace

// Throws unless the answer is 200 with "success" true, so a caller that gets a reply need not
// check the flag again. The failure text is held by value because it is used after the wait.
QCoro::Task<Json> BioLinkRepository::get(Base base, QString path, QUrlQuery query, QString failureText)
{
    auto sending = m_client.send(requestFor("GET", base == Base::Main ? ApiEndpoint::Main : ApiEndpoint::Admin, path,
                                            std::move(query), m_timeout));
    co_return successfulReply(answerOf(co_await std::move(sending)), failureText);
}

// Reads from the admin server's item services, which report success through a "SUCCESS" message,
// not a flag, so successfulReply would refuse their replies. The failure text is the same for each
// caller.
QCoro::Task<Json> BioLinkRepository::getItem(QString path, QUrlQuery query)
{
    auto sending = m_client.send(requestFor("GET", ApiEndpoint::Admin, path, std::move(query), m_timeout));
    const Answer answer = answerOf(co_await std::move(sending));
    const QString failure = QStringLiteral("Failed to fetch category list: ");
    if (answer.status != 200)
        throw std::runtime_error(jsonutil::toStd(failure + QString::number(answer.status)));
    Json reply = decoded(answer.raw);
    const Json &message = textform::at(reply, "message");
    const Json &capitalised = textform::at(reply, "Message");
    const auto isSuccess = [](const Json &value) { return value.is_string() && value.get<std::string>() == "SUCCESS"; };
    // The capitalised key counts only when "message" is null: a reply with "message" "FAILED" and
    // "Message" "SUCCESS" is refused. The comparison is exact, so "Success" does not pass either.
    if (!isSuccess(message) && !(message.is_null() && isSuccess(capitalised)))
        throw std::runtime_error(jsonutil::toStd(failure) + reply.dump());
    co_return reply;
}

// Unlike get, this gives false when the server refuses, so callers must look at the result. It
// still throws on a lost connection, a time-out or a 200 answer that is not JSON.
QCoro::Task<bool> BioLinkRepository::post(Base base, QString path, QUrlQuery query, std::optional<Json> body)
{
    ApiRequest request = requestFor("POST", base == Base::Main ? ApiEndpoint::Main : ApiEndpoint::Admin, path,
                                    std::move(query), m_timeout);
    // Without a body an empty one is sent, still labelled as JSON; these calls carry their values
    // in the query.
    if (body)
        request.body = std::move(*body);
    else
        request.rawBody = ApiRequest::RawBody{QByteArrayLiteral("application/json"), QByteArray()};
    auto sending = m_client.send(std::move(request));
    const Answer answer = answerOf(co_await std::move(sending));
    qDebug().noquote() << "response: " + QString::fromUtf8(answer.raw);
    // Leaves before decoding, so an error page that is not JSON gives false and not a parse
    // exception.
    if (answer.status != 200)
        co_return false;
    const Json reply = decoded(answer.raw);
    // Either flag is enough, and both must be JSON booleans: "status": 1 does not count as
    // success.
    co_return isTrue(reply, "success") || isTrue(reply, "status");
}

// Sends DELETE to the main server and judges the answer as get does, so a refusal throws here
// where post would give false.
QCoro::Task<Json> BioLinkRepository::remove(QString path, QUrlQuery query, QString failureText)
{
    auto sending = m_client.send(requestFor("DELETE", ApiEndpoint::Main, path, std::move(query), m_timeout));
    const Answer answer = answerOf(co_await std::move(sending));
    qDebug().noquote() << "response: " + QString::fromUtf8(answer.raw);
    co_return successfulReply(answer, failureText);
}

// get has already thrown unless "success" is true, so a finished call gives true and a refusal
// arrives as an exception. Callers need a handler, not just a test of the result.
QCoro::Task<bool> BioLinkRepository::getFlag(Base base, QString path, QUrlQuery query, QString failureText)
{
    auto reading = get(base, std::move(path), std::move(query), std::move(failureText));
    const Json reply = co_await std::move(reading);
    co_return isTrue(reply, "success");
}

// Behaves like getFlag for deletions: true or an exception.
QCoro::Task<bool> BioLinkRepository::removeFlag(QString path, QUrlQuery query, QString failureText)
{
    auto deleting = remove(std::move(path), std::move(query), std::move(failureText));
    const Json reply = co_await std::move(deleting);
    co_return isTrue(reply, "success");
}

// Works for records with a static fromJson that takes one row. The template is defined in this
// source file, so the calls that instantiate it have to be here as well. A "data" that is not a
// list gives an empty result, while a row that fromJson refuses fails the call.
template<typename Record>
QCoro::Task<QList<Record>> BioLinkRepository::getRows(QString path, QUrlQuery query, QString failureText)
{
    auto reading = get(Base::Main, std::move(path), std::move(query), std::move(failureText));
    const Json reply = co_await std::move(reading);
    co_return rowsOf<Record>(reply, "data", &Record::fromJson);
}

// ----- sections and colours -----

QCoro::Task<QList<BioLinkSectionModel>> BioLinkRepository::getBioLinkSection()
{
    // Passes the task on without being a coroutine itself. The query is built during the call, so
    // the shop is the one stored at that moment, even if it changes before the reply.
    return getRows<BioLinkSectionModel>(QStringLiteral("Restauranttree/GetRestaurantShoptree"), shopQuery(),
                                        QStringLiteral("Failed to fetch bio link section"));
}

// The body goes out as given: no shop id is added here, unlike in addTestimonial and addFaq, so
// the caller has to supply what the service needs.
QCoro::Task<bool> BioLinkRepository::addBioLinkSection(Json body)
{
    return post(Base::Main, QStringLiteral("Restauranttree/AddRestaurantShoptree"), {}, std::move(body));
}

QCoro::Task<bool> BioLinkRepository::updateBioLinkSection(Json body)
{
    return post(Base::Main, QStringLiteral("Restauranttree/UpdateRestaurantShoptree"), {}, std::move(body));
}

QCoro::Task<bool> BioLinkRepository::updateBioLinkSectionImage(Json body)
{
    return post(Base::Main, QStringLiteral("Restauranttree/UpdateRestaurantShoptreeImage"), {}, std::move(body));
}

QCoro::Task<bool> BioLinkRepository::updateSectionStatus(int id, int status)
{
    // The values travel in the query and the body stays empty. A refusal comes back as false,
    // while the testimonial and FAQ status calls throw.
    return post(Base::Main, QStringLiteral("Restauranttree/UpdateRestaurantShoptreeStatus"), statusQuery(id, status),
                std::nullopt);
}

// This deletion is a POST, not a DELETE, so it goes through post and gives false on refusal where
// removeFlag would throw.
QCoro::Task<bool> BioLinkRepository::deleteSection(int id)
{
    QUrlQuery query;
    add(query, "id", id);
    query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId()));
    return post(Base::Main, QStringLiteral("Restauranttree/DeleteRestaurantShoptree"), std::move(query), std::nullopt);
}

QCoro::Task<QList<quint32>> BioLinkRepository::getColorList()
{
    auto reading = get(Base::Main, QStringLiteral("Restauranttree/GetRestaurantWebSiteColor"), shopQuery(),
                       QStringLiteral("Failed to fetch color list"));
    const Json reply = co_await std::move(reading);
    const Json &data = textform::at(reply, "data");
    // Null means no colours were chosen and gives an empty list. A value of another kind throws,
    // and so does a text that parseColorList refuses.
    if (data.is_null())
        co_return QList<quint32>{};
    if (!data.is_string())
        throw std::runtime_error("the page colours are not a text");
    co_return parseColorList(jsonutil::toQString(data.get<std::string>()));
}

// Changes the colours through a GET request, with the text in the form colorWireForm writes, such
// as "4774FF,5084CE". Being a read to the helpers, it throws on refusal.
QCoro::Task<bool> BioLinkRepository::updateWebsiteColor(QString wire)
{
    QUrlQuery query = shopQuery();
    query.addQueryItem(QStringLiteral("website_color"), queryLiteral(wire));
    return getFlag(Base::Main, QStringLiteral("Restauranttree/ChangeWebSiteColor"), std::move(query),
                   QStringLiteral("Failed to update website color"));
}

// ----- featured items and feedback -----

QCoro::Task<QList<BioLinkItemModel>> BioLinkRepository::getSelectedItem(bool bestSelling)
{
    auto reading = getItem(bestSelling ? QStringLiteral("BestSellingItem/GetBestSellingItemByShopId")
                                       : QStringLiteral("RecommendItems/GetRecommendedItemByShopId"),
                           shopQuery("shopId"));
    const Json reply = co_await std::move(reading);
    // The list comes under "result" or "Result". The lower-case key wins unless it is null, and if
    // neither holds a list, rowsOf gives no rows.
    const char *key = textform::at(reply, "result").is_null() ? "Result" : "result";
    co_return rowsOf<BioLinkItemModel>(reply, key, &BioLinkItemModel::fromSelectItemJson);
}

QCoro::Task<QList<BioLinkItemModel>> BioLinkRepository::getCategoryListWithItem()
{
    auto reading = getItem(QStringLiteral("RecommendItems/GetCategoryListWithItemCount"), shopQuery("ShopId"));
    const Json reply = co_await std::move(reading);
    const char *key = textform::at(reply, "result").is_null() ? "Result" : "result";
    // Read once for the whole list, so the rows share one shop id. The lambda may hold it by
    // reference because rowsOf has finished with it before this function returns.
    const QString shop = shopId();
    co_return rowsOf<BioLinkItemModel>(reply, key,
                                       [&shop](const Json &row) { return BioLinkItemModel::fromJson(row, shop); });
}

// Sends the whole item as the body, not just its id, and names no shop in the query. The flag
// picks between two services that take the same form.
QCoro::Task<bool> BioLinkRepository::deleteSelectedItem(bool bestSelling, BioLinkItemModel item)
{
    return post(Base::Admin,
                bestSelling ? QStringLiteral("BestSellingItem/DeleteBestSellingItem")
                            : QStringLiteral("RecommendItems/DeleteRecommendedItem"),
                {}, item.toJson());
}

QCoro::Task<bool> BioLinkRepository::addSelectedItems(bool bestSelling, QList<BioLinkItemModel> items)
{
    // Made an array from the start, so an empty list is sent as [] and not as null.
    Json body = Json::array();
    for (const BioLinkItemModel &item : items)
        body.push_back(item.toJson());
    return post(Base::Admin,
                bestSelling ? QStringLiteral("BestSellingItem/AddBestSellingItems")
                            : QStringLiteral("RecommendItems/AddRecommendedItems"),
                {}, std::move(body));
}

QCoro::Task<bool> BioLinkRepository::getWebsideStatus(bool bestSelling)
{
    auto reading = get(Base::Main,
                       bestSelling ? QStringLiteral("RestaurantProfile/GetBestSellingItemsStatus")
                                   : QStringLiteral("RestaurantProfile/GetRecommendedItemsStatus"),
                       shopQuery(), QStringLiteral("Failed to load website status"));
    const Json reply = co_await std::move(reading);
    const Json &data = textform::at(reply, "data");
    // A shop without a status row counts as switched off instead of failing the call.
    if (!data.is_array() || data.empty())
        co_return false;
    // Compared as text, so the check does not depend on one JSON kind for the status. Later rows
    // are not looked at.
    co_return textform::anyTextAt(data.front(), "status").value_or(QString()) == QLatin1String("1");
}

// A change sent as a GET, checked twice: get throws unless "success" is true, and the message must
// then read exactly "Success". A different message gives false, so this call can fail both ways.
QCoro::Task<bool> BioLinkRepository::updateWebsideStatus(bool bestSelling, int status)
{
    QUrlQuery query = shopQuery();
    add(query, "status", status);
    auto writing = get(Base::Main,
                       bestSelling ? QStringLiteral("RestaurantProfile/UpdateBestSellingItemsStatus")
                                   : QStringLiteral("RestaurantProfile/UpdateRecommendedItemsStatus"),
                       std::move(query), QStringLiteral("Failed to update website status"));
    const Json reply = co_await std::move(writing);
    co_return ApiClient::messageText(reply) == QStringLiteral("Success");
}

QCoro::Task<QList<BioLinkFeedbackModel>> BioLinkRepository::getFeedback()
{
    return getRows<BioLinkFeedbackModel>(QStringLiteral("RestaurantProfile/GetShopFeedBack"), shopQuery(),
                                         QStringLiteral("Failed to load feedback"));
}

QCoro::Task<bool> BioLinkRepository::deleteFeedback(qint64 id)
{
    // A deletion sent as a GET, so a refusal throws as it does for removeFlag.
    return getFlag(Base::Main, QStringLiteral("RestaurantProfile/DeleteShopFeedBack"), idQuery(id),
                   QStringLiteral("Failed to delete feedback"));
}

// ----- job postings, positions and applications -----

QCoro::Task<QList<CareerJobModel>> BioLinkRepository::getJobRequirement()
{
    return getRows<CareerJobModel>(QStringLiteral("Restauranttree/GetRestaurantJobRequirement"), shopQuery(),
                                   QStringLiteral("Failed to load job requirement"));
}

// The shop goes in the query because the body from CareerJobModel::toAddJson does not name it.
QCoro::Task<bool> BioLinkRepository::addJobRequirement(Json body)
{
    return post(Base::Main, QStringLiteral("RestaurantProfile/AddShopJobRequirement"), shopQuery(), std::move(body));
}

QCoro::Task<bool> BioLinkRepository::updateJobRequirement(Json body)
{
    // The posting is identified by the "id" in the body, which toUpdateJson adds and toAddJson
    // leaves out.
    return post(Base::Main, QStringLiteral("RestaurantProfile/UpdateShopJobRequirement"), shopQuery(), std::move(body));
}

QCoro::Task<bool> BioLinkRepository::deleteJobRequirement(int id)
{
    return removeFlag(QStringLiteral("RestaurantProfile/DeleteShopJobRequirement"), idQuery(id),
                      QStringLiteral("Failed to delete job requirement"));
}

QCoro::Task<QList<JobCategoryModel>> BioLinkRepository::getJobCategories()
{
    return getRows<JobCategoryModel>(QStringLiteral("RestaurantProfile/GetShopJobCategories"), shopQuery(),
                                     QStringLiteral("Failed to load job category"));
}

// Adds the position through a GET, so the name travels in the query, and a refusal is thrown with
// the failure text.
QCoro::Task<bool> BioLinkRepository::addJobCategory(QString name)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("position_name"), queryLiteral(name));
    query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId()));
    return getFlag(Base::Main, QStringLiteral("RestaurantProfile/AddShopJobCategories"), std::move(query),
                   QStringLiteral("Failed to add job category"));
}

// Sends the id ahead of the shop, whereas idQuery puts the shop first.
QCoro::Task<bool> BioLinkRepository::deleteJobCategory(int id)
{
    QUrlQuery query;
    add(query, "id", id);
    query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId()));
    return removeFlag(QStringLiteral("RestaurantProfile/DeleteShopJobCategories"), std::move(query),
                      QStringLiteral("Failed to delete job category"));
}

QCoro::Task<QList<BioLinkJobApplicationModel>> BioLinkRepository::getJobApplication(std::optional<int> jobId)
{
    QUrlQuery query = shopQuery();
    // No job and job 0 mean the same: job_id is left out and the request covers the shop as a
    // whole. Job 7 adds "job_id=7".
    if (jobId && *jobId != 0)
        add(query, "job_id", *jobId);
    return getRows<BioLinkJobApplicationModel>(QStringLiteral("RestaurantProfile/GetRestaurantJobApply"),
                                               std::move(query), QStringLiteral("Failed to load job applications"));
}

QCoro::Task<bool> BioLinkRepository::deleteJobApplication(qint64 id)
{
    return removeFlag(QStringLiteral("RestaurantProfile/DeleteShopJobApplied"), idQuery(id),
                      QStringLiteral("Failed to delete job application"));
}

// ----- testimonials -----

QCoro::Task<QList<BioLinkTestimonialsModel>> BioLinkRepository::getTestimonials()
{
    return getRows<BioLinkTestimonialsModel>(QStringLiteral("Restauranttree/GetRestaurantTestimonials"), shopQuery(),
                                             QStringLiteral("Failed to load testimonials"));
}

QCoro::Task<bool> BioLinkRepository::deleteTestimonial(int id)
{
    return removeFlag(QStringLiteral("RestaurantProfile/DeleteShopTestimonials"), idQuery(id),
                      QStringLiteral("Failed to delete testimonial"));
}

// A change sent as a GET: it gives true or throws, so the caller should not wait for a false.
QCoro::Task<bool> BioLinkRepository::updateTestimonialStatus(int id, int status)
{
    return getFlag(Base::Main, QStringLiteral("RestaurantProfile/UpdateShopTestimonialsStatus"),
                   statusQuery(id, status), QStringLiteral("Failed to update testimonial status"));
}

QCoro::Task<bool> BioLinkRepository::addTestimonial(Json body)
{
    // Overwrites a shop_id the caller may have set. The body must be a map or null, since indexing
    // another kind by key throws.
    body["shop_id"] = jsonutil::toStd(shopId());
    return post(Base::Main, QStringLiteral("RestaurantProfile/AddShopTestimonials"), {}, std::move(body));
}

QCoro::Task<bool> BioLinkRepository::updateTestimonial(Json body)
{
    // Here the shop goes in the query and the body stays untouched, unlike when adding a
    // testimonial or changing its image.
    return post(Base::Main, QStringLiteral("RestaurantProfile/UpdateShopTestimonials"), shopQuery(), std::move(body));
}

QCoro::Task<bool> BioLinkRepository::updateTestimonialImage(Json body)
{
    // This service expects the shop in the body, so it is set here and the query stays empty.
    body["shop_id"] = jsonutil::toStd(shopId());
    return post(Base::Main, QStringLiteral("RestaurantProfile/UpdateShopTestimonialsImage"), {}, std::move(body));
}

// ----- questions and answers -----

QCoro::Task<QList<FaqModel>> BioLinkRepository::getFaqDetails()
{
    return getRows<FaqModel>(QStringLiteral("Restauranttree/GetFoodShopFaqDetails"), shopQuery(),
                             QStringLiteral("Failed to fetch FAQ details"));
}

QCoro::Task<QList<FaqCategoryModel>> BioLinkRepository::getFaqCategories()
{
    // Sent without a shop, as the one list here that does not name it. Questions refer to these
    // rows by faq_category_id.
    return getRows<FaqCategoryModel>(QStringLiteral("Restauranttree/GetFaqCategories"), QUrlQuery(),
                                     QStringLiteral("Failed to fetch FAQ categories"));
}

QCoro::Task<bool> BioLinkRepository::addFaq(Json body)
{
    // Replaces the shop_id that FaqModel::toJson wrote, a number or null, with the current shop's
    // id as text. The key is already there, so it keeps its place in the body.
    body["shop_id"] = jsonutil::toStd(shopId());
    return post(Base::Main, QStringLiteral("Restauranttree/AddFoodShopFaqDetails"), {}, std::move(body));
}

QCoro::Task<bool> BioLinkRepository::updateFaq(Json body)
{
    // The shop is set as for a new question. What marks the row to change is the "id" in the body,
    // which toJson writes when it is not 0.
    body["shop_id"] = jsonutil::toStd(shopId());
    return post(Base::Main, QStringLiteral("Restauranttree/UpdateFoodShopFaqDetails"), {}, std::move(body));
}

QCoro::Task<bool> BioLinkRepository::updateFaqStatus(int id, int status)
{
    // Sends shop_id, id and status in the query of a GET. The text of the question is not sent, so
    // it need not be loaded to switch it on or off.
    return getFlag(Base::Main, QStringLiteral("Restauranttree/UpdateFoodShopFaqStatus"), statusQuery(id, status),
                   QStringLiteral("Failed to update FAQ status"));
}

QCoro::Task<bool> BioLinkRepository::deleteFaq(int id)
{
    // Uses the DELETE request, so the result is true or an exception, and the counts kept in
    // FaqCategoryModel are left for the caller to refresh.
    return removeFlag(QStringLiteral("Restauranttree/DeleteFoodShopFaq"), idQuery(id),
                      QStringLiteral("Failed to delete FAQ"));
}

}   // namespace biolink
