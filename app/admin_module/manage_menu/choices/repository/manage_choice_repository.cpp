/*
 * Sends the requests that read, add, rename, delete and switch choices and their options, and
 * turns the replies into models or plain results. Requests take one of three paths: getChoices()
 * parses the list and throws OperationFailure when it cannot, the writes go through sendWrite()
 * and parseResponse() and report failure in a ChoiceWriteResult, and the status and sold-out
 * switches go through sendSwitch() and give a bool. Callers therefore need error handling for the
 * read, but must check the returned value of the others.
 */
#include "admin_module/manage_menu/choices/repository/manage_choice_repository.h"

#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "core/network/api_client.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"

#include <QDebug>

#include <utility>

namespace managechoice {

namespace {

// A GET with its query items in the order given; typed texts arrive through
// typedText(), numbers as they are.
ApiRequest getRequest(ApiEndpoint endpoint, const QString &path,
                      std::initializer_list<std::pair<const char *, QString>> query, SuccessRule rule)
{
    ApiRequest request = ApiRequest::get(endpoint, path);
    // Values are added as they come, so the caller has to escape a text before passing it in.
    for (const auto &[key, value] : query)
        request.query.addQueryItem(QString::fromLatin1(key), value);
    request.successRule = rule;
    return request;
}

// A typed name as a form-encoded query value: "%" and "+" would otherwise
// reach the server as an escape and as a blank.
QString typedText(const QString &text)
{
    // The plus sign is replaced last, so the percent sign this brings in is not escaped again:
    // "A+B" becomes "A%2BB".
    return queryLiteral(text).replace(QLatin1Char('+'), QLatin1String("%2B"));
}

QString number(qint64 value)
{
    return QString::number(value);
}

// The reply of a write as the result record: only a JSON object with
// "success" true and no refusal in its message succeeds.
ChoiceWriteResult parseResponse(const ApiResult &result, const QString &successText, const QString &failureText)
{
    // Without an answer from the server there is no message to read, so the caller's failure text
    // is used.
    if (!result.answered())
        return {failureText, false};
    // A refusal is read for its message.
    const Json &body = result.answerBody();
    const Json &messageValue = textform::at(body, "message");
    QString message;
    // A message that is neither null nor readable as text is shown in its JSON form. Trimming lets
    // a blank message count as empty below.
    if (!messageValue.is_null())
        message = textform::textOf(messageValue).value_or(QString::fromStdString(messageValue.dump())).trimmed();
    const Json &flag = textform::at(body, "success");
    // The conditions must hold together, and the flag has to be a real JSON boolean: "true" or 1
    // does not count. A reply with "success" true and the message "Please remove it first" is a
    // failure that keeps this message.
    const bool success = result.ok() && body.is_object() && flag.is_boolean() && flag.get<bool>()
                         && !ManageChoiceRepository::isRefusal(message);
    if (message.isEmpty())
        message = success ? successText : failureText;
    return {message, success};
}

QCoro::Task<ChoiceWriteResult> sendWrite(ApiClient &client, ApiRequest request, QString successText,
                                         QString failureText)
{
    // Replaces whatever rule the caller put on the request, so writes are judged in one way, by
    // parseResponse().
    request.successRule = SuccessRule::AnyJson;
    // The address is taken before the request is moved into send(). Only its path is logged, which
    // leaves out the query with the typed names.
    const QUrl url = client.urlFor(request);
    qDebug().noquote() << "Choice Request URL: " + url.path();
    auto sending = client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result)
        qDebug().noquote() << "Error calling " + url.path() + ": " + result.error().message;
    // An error is parsed as well, because a refused write may still carry a body whose message the
    // user should see.
    ChoiceWriteResult answer = parseResponse(result, successText, failureText);
    co_return answer;
}

// A switch is done on status 200, unless the body says "success": false.
QCoro::Task<bool> sendSwitch(ApiClient &client, ApiRequest request, QString errorLine)
{
    // The body need not be JSON here; it is only searched for a refusal once the request itself
    // has succeeded.
    request.successRule = SuccessRule::AnyBody;
    auto sending = client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        qDebug().noquote() << errorLine + result.error().message;
        co_return false;
    }
    if (managemenu::replySaysRefused(result.value().raw)) {
        qDebug().noquote() << errorLine + QStringLiteral("refused by the server");
        co_return false;
    }
    co_return true;
}

}   // namespace

// The client is held by reference and must outlive the repository and its running requests. The
// bases are joined with paths that begin with a slash, so they should not end in one.
ManageChoiceRepository::ManageChoiceRepository(ApiClient &client, QString menuBase, QString bulkEditBase,
                                               QString adminBase)
    : m_client(client), m_menuBase(std::move(menuBase)), m_bulkEditBase(std::move(bulkEditBase)),
      m_adminBase(std::move(adminBase))
{
}

bool ManageChoiceRepository::isRefusal(const QString &message)
{
    if (message.isEmpty())
        return false;
    // Lower-casing makes the match independent of case, and a fragment may stand anywhere: "Cannot
    // delete this choice" matches "cannot". parseResponse() lets such a message overrule a
    // "success" flag that is true.
    const QString lowered = message.toLower();
    for (const char *fragment : {"assigned", "please remove", "cannot", "can not", "can't", "not allowed", "first"}) {
        if (lowered.contains(QLatin1String(fragment)))
            return true;
    }
    return false;
}

QCoro::Task<QList<ManageChoiceModel>> ManageChoiceRepository::getChoices(QString shopId)
{
    const QString prefix = QStringLiteral("Failed to get choices: ");
    ApiRequest request =
        getRequest(ApiEndpoint::Main, m_bulkEditBase + QStringLiteral("/GetChoicesWithOptionWithSoldOut"),
                   {{"ShopId", queryLiteral(shopId)}}, SuccessRule::AnyJson);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    QList<ManageChoiceModel> choices;
    if (!result) {
        qDebug().noquote() << "Error fetching choices: " + result.error().message;
        // The error is copied so that only its message gets the prefix and its other details still
        // reach the caller.
        ApiError error = result.error();
        error.message = prefix + error.message;
        throw OperationFailure(std::move(error));
    }
    const Json &body = result.value().body;
    // A reply of the wrong shape is an error, whereas an object without a "data" array counts as a
    // shop with no choices and gives an empty list.
    if (!body.is_object()) {
        qDebug().noquote() << "Error fetching choices: the reply is not a JSON object";
        throw OperationFailure(prefix + QStringLiteral("the reply is not a JSON object"));
    }
    const Json &data = textform::at(body, "data");
    if (!data.is_array())
        co_return choices;
    // The choices are nested one level down, in sections. They are joined into one list in the
    // order of the reply, and a section without a list is skipped.
    for (const Json &section : data) {
        const Json &list = textform::at(section, "choices_list");
        if (!list.is_array())
            continue;
        for (const Json &entry : list) {
            if (!entry.is_object())
                continue;
            ManageChoiceModel choice = ManageChoiceModel::fromJson(entry);
            // An id of 0 is what the model gives for a missing or unreadable id; such a choice
            // could not be addressed by the later calls, so it is dropped.
            if (choice.choiceId != 0)
                choices.append(std::move(choice));
        }
    }
    co_return choices;
}

QCoro::Task<ChoiceWriteResult> ManageChoiceRepository::addChoice(QString name, QStringList options, QString shopId)
{
    Json body = Json::object();
    body["shop_id"] = jsonutil::str(shopId);
    body["preference_name"] = jsonutil::str(name);
    // Sent as text, not as a number. A new choice starts out active.
    body["is_active"] = "1";
    Json list = Json::array();
    // Each name becomes an object of its own, so "Small" and "Large" are sent as [{"option_name":
    // "Small"}, {"option_name": "Large"}]. With no options an empty array is sent.
    for (const QString &option : std::as_const(options))
        list.push_back(Json{{"option_name", jsonutil::str(option)}});
    body["choice_options"] = std::move(list);
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, m_menuBase + QStringLiteral("/AddChoices"), body);
    request.acceptingAnyReply();
    auto sending = sendWrite(m_client, std::move(request), l10n::tr("managemenu_choice_added_successfully"),
                             l10n::tr("managemenu_failed_to_add_choice_1"));
    co_return co_await std::move(sending);
}

QCoro::Task<ChoiceWriteResult> ManageChoiceRepository::addChoiceOption(int choiceId, QString optionName)
{
    Json body = Json::object();
    // The id travels as decimal text, so 12 is sent as "12".
    body["preference_id"] = number(choiceId).toStdString();
    body["option_name"] = jsonutil::str(optionName);
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, m_menuBase + QStringLiteral("/AddChoicesOption"), body);
    request.acceptingAnyReply();
    auto sending = sendWrite(m_client, std::move(request), l10n::tr("managemenu_option_added_successfully"),
                             l10n::tr("managemenu_failed_to_add_option_1"));
    co_return co_await std::move(sending);
}

QCoro::Task<ChoiceWriteResult> ManageChoiceRepository::updateChoiceName(int choiceId, QString name)
{
    // Here the name is part of the query, so it needs typedText(); the add methods put names in a
    // JSON body, where no such escaping applies.
    ApiRequest request =
        getRequest(ApiEndpoint::Main, m_menuBase + QStringLiteral("/UpdateChoiceName"),
                   {{"choice_id", number(choiceId)}, {"choice_name", typedText(name)}}, SuccessRule::AnyJson);
    auto sending = sendWrite(m_client, std::move(request), l10n::tr("managemenu_choice_updated_successfully"),
                             l10n::tr("managemenu_failed_to_update_choice_1"));
    co_return co_await std::move(sending);
}

QCoro::Task<ChoiceWriteResult> ManageChoiceRepository::deleteChoice(int choiceId)
{
    ApiRequest request = getRequest(ApiEndpoint::Main, m_menuBase + QStringLiteral("/DeleteChoices"),
                                    {{"Id", number(choiceId)}}, SuccessRule::AnyJson);
    auto sending = sendWrite(m_client, std::move(request), l10n::tr("managemenu_choice_deleted_successfully"),
                             l10n::tr("managemenu_failed_to_delete_choice_1"));
    co_return co_await std::move(sending);
}

// Takes only the option's own id, unlike updateOptionSoldOut(), which sends the id of the choice
// as well.
QCoro::Task<ChoiceWriteResult> ManageChoiceRepository::deleteChoiceOption(int optionId)
{
    ApiRequest request = getRequest(ApiEndpoint::Main, m_menuBase + QStringLiteral("/DeleteChoiceOptionById"),
                                    {{"preference_option_id", number(optionId)}}, SuccessRule::AnyJson);
    auto sending = sendWrite(m_client, std::move(request), l10n::tr("managemenu_option_deleted_successfully"),
                             l10n::tr("managemenu_failed_to_delete_option_1"));
    co_return co_await std::move(sending);
}

// `status` is passed on unchecked. A false result covers both a failed request and a refusal in
// the body; the difference is only logged.
QCoro::Task<bool> ManageChoiceRepository::updateChoiceStatus(int choiceId, int status)
{
    ApiRequest request =
        getRequest(ApiEndpoint::Main, m_menuBase + QStringLiteral("/ChangeStoreItemChoiceNameStatus"),
                   {{"choice_id", number(choiceId)}, {"status", number(status)}}, SuccessRule::AnyBody);
    auto sending = sendSwitch(m_client, std::move(request), QStringLiteral("Error updating choice status: "));
    co_return co_await std::move(sending);
}

// Goes to the admin endpoint with the admin base, while updateChoiceStatus() uses the main one;
// the endpoint and its base have to be changed together.
QCoro::Task<bool> ManageChoiceRepository::updateChoiceSoldOut(int choiceId, int flag, QString shopId)
{
    ApiRequest request =
        getRequest(ApiEndpoint::Admin, m_adminBase + QStringLiteral("/tablorixwd/updateSoldOutPreference"),
                   {{"flag", number(flag)}, {"preference_id", number(choiceId)}, {"shop_id", queryLiteral(shopId)}},
                   SuccessRule::AnyBody);
    auto sending = sendSwitch(m_client, std::move(request), QStringLiteral("Error updating choice sold out status: "));
    co_return co_await std::move(sending);
}

// The two ids are both plain ints with the flag between them, so swapped arguments would compile;
// the order is choice, flag, option.
QCoro::Task<bool> ManageChoiceRepository::updateOptionSoldOut(int choiceId, int flag, int optionId)
{
    ApiRequest request =
        getRequest(ApiEndpoint::Admin, m_adminBase + QStringLiteral("/TablorixWD/updateSoldOutPreferenceOpions"),
                   {{"flag", number(flag)}, {"preference_id", number(choiceId)}, {"option_id", number(optionId)}},
                   SuccessRule::AnyBody);
    auto sending = sendSwitch(m_client, std::move(request), QStringLiteral("Error updating option sold out status: "));
    co_return co_await std::move(sending);
}

}   // namespace managechoice
