/*
 * Sends the list, add, rename and delete requests for variants and turns the replies into models
 * or a VariantWriteResult. Add and rename share addOrUpdate, which posts a body built by the
 * model; the delete is a GET of its own. A failed list load is thrown as an OperationFailure for
 * the caller's load step to sort and report, while the writes hand failure back as a result with
 * success false and a text to show. Nothing is kept from one call to the next.
 */
#include "admin_module/manage_menu/variants/repository/manage_variant_repository.h"
#include "core/utils/app_clock.h"

#include "core/network/api_client.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"

#include <QDebug>

#include <utility>

namespace managevariant {

namespace {

// A status-200 JSON reply, accepted or refused, as the result record; the
// message is the server's when it sent one.
VariantWriteResult parseResponse(const ApiResult &reply, const QString &successText, const QString &failureText)
{
    const Json &body = reply.answerBody();
    const Json &flag = textform::at(body, "success");
    // Only a JSON true counts: "success": "true", "success": 1 or no such field at all makes the
    // reply a refusal.
    const bool success = reply.ok() && body.is_object() && flag.is_boolean() && flag.get<bool>();
    const Json &messageValue = textform::at(body, "message");
    QString message;
    if (!messageValue.is_null())
        message = textform::textOf(messageValue).value_or(QString::fromStdString(messageValue.dump()));
    // Also covers a message sent as an empty string, so the toast has a text either way.
    if (message.isEmpty())
        message = success ? successText : failureText;
    return {message, success};
}

}   // namespace

ManageVariantRepository::ManageVariantRepository(ApiClient &client, QString menuBase)
    : m_client(client), m_menuBase(std::move(menuBase))
{
}

QString ManageVariantRepository::dateText(const QDate &date)
{
    // The arguments after month and day are width 2, base 10 and fill '0'; the year is written as
    // it is.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QCoro::Task<QList<ManageVariantModel>> ManageVariantRepository::getVariants(QString shopId)
{
    const QString prefix = QStringLiteral("Failed to get variants: ");
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, m_menuBase + QStringLiteral("/GetVariantList"));
    request.query.addQueryItem(QStringLiteral("ShopId"), queryLiteral(shopId));
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    QList<ManageVariantModel> variants;
    if (!result) {
        qDebug().noquote() << "Error fetching variants: " + result.error().message;
        // The error is copied whole and only its message gets the prefix, so its kind goes along
        // with the exception.
        ApiError error = result.error();
        error.message = prefix + error.message;
        throw OperationFailure(std::move(error));
    }
    const Json &body = result.value().body;
    if (!body.is_object()) {
        qDebug().noquote() << "Error fetching variants: the reply is not a JSON object";
        throw OperationFailure(prefix + QStringLiteral("the reply is not a JSON object"));
    }
    const Json &data = textform::at(body, "data");
    // An object without a "data" array gives a successful empty list, not a failure.
    if (!data.is_array())
        co_return variants;
    for (const Json &entry : data) {
        // Entries that are not objects are skipped; the others keep the server's order until the
        // provider sorts them.
        if (entry.is_object())
            variants.append(ManageVariantModel::fromJson(entry));
    }
    co_return variants;
}

QCoro::Task<VariantWriteResult> ManageVariantRepository::addOrUpdate(Json body, QString failureText,
                                                                     QString successText)
{
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, m_menuBase + QStringLiteral("/AddUpdateVariant"), body);
    request.acceptingAnyReply();
    request.successRule = SuccessRule::AnyJson;
    const QUrl url = m_client.urlFor(request);
    qDebug().noquote() << "AddUpdateVariant Request URL: " + url.path();
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // Without an answer there is no body to read, so the caller's failure text is returned and the
    // client's message goes to the log only.
    if (!result.answered()) {
        qDebug().noquote() << "Error calling AddUpdateVariant: " + result.error().message;
        co_return VariantWriteResult{failureText, false};
    }
    // A message naming an assignment is no refusal of an add or a rename:
    // taking it for one would have an accepted add tried again.
    VariantWriteResult answer = parseResponse(result, successText, failureText);
    co_return answer;
}

QCoro::Task<VariantWriteResult> ManageVariantRepository::addVariant(QString shopId, QString name)
{
    ManageVariantModel variant;
    variant.sizeName = name;
    // The shop is handed to toAddJson separately; the model's own shopId stays 0 and is not sent.
    auto sending = addOrUpdate(variant.toAddJson(shopId), QStringLiteral("Failed to add variant"),
                               QStringLiteral("Variant added successfully"));
    co_return co_await std::move(sending);
}

QCoro::Task<VariantWriteResult> ManageVariantRepository::updateVariant(int sizeId, QString name)
{
    ManageVariantModel variant;
    variant.sizeId = sizeId;
    variant.sizeName = name;
    // Only the id and the new name are filled in, as toUpdateJson reads nothing else from the
    // model; the date is the app clock's today.
    auto sending =
        addOrUpdate(variant.toUpdateJson(dateText(appclock::today())), QStringLiteral("Failed to update variant"),
                    QStringLiteral("Variant updated successfully"));
    co_return co_await std::move(sending);
}

QCoro::Task<VariantWriteResult> ManageVariantRepository::deleteVariant(int sizeId)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, m_menuBase + QStringLiteral("/DeleteVariant"));
    request.query.addQueryItem(QStringLiteral("Id"), QString::number(sizeId));
    request.successRule = SuccessRule::AnyJson;
    qDebug().noquote() << "Delete Variant Request URL: " + m_client.urlFor(request).path();
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.answered()) {
        // A server error gets a fixed English text and no log line here; every other unanswered
        // case is logged and gets the translated text.
        if (result.error().kind == ApiErrorKind::ServerError)
            co_return VariantWriteResult{QStringLiteral("Failed to delete variant"), false};
        qDebug().noquote() << "Error deleting variant: " + result.error().message;
        co_return VariantWriteResult{l10n::tr("managemenu_failed_to_delete_variant"), false};
    }
    VariantWriteResult answer = parseResponse(result, QStringLiteral("Variant deleted successfully"),
                                              QStringLiteral("Failed to delete variant"));
    // The server may say success while refusing a variant that items use.
    if (answer.message.toLower().contains(QLatin1String("assigned")))
        answer = VariantWriteResult{QString::fromLatin1(kAssignedRefusal), false};
    // With "success": true and the message "Already Assigned", the lower-cased text contains
    // "assigned", so the caller gets kAssignedRefusal with success false and the provider keeps
    // the entry.
    co_return answer;
}

}   // namespace managevariant
