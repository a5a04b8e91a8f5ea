/*
 * Supplies what is needed to embed the shop's page elsewhere: links read from the settings, the
 * iframe markup, the page's address, and the check and sending of an instruction e-mail. The text
 * helpers keep no state and can be used without a provider object. One address pattern serves both
 * the configured support address and the typed one. Sending does not run the check itself, so
 * emailProblem() has to be called first.
 */
#include "settings/ordering_widget/ordering_widget_provider.h"

#include "core/network/api_client.h"

#include <QDebug>
#include <QRegularExpression>

namespace settings {

namespace {

// One address in lower case: the developer's mail box, and the only form
// that goes into the query unencoded.
const QRegularExpression &addressPattern()
{
    // Compiled on first use and then shared. It has no capitals, so callers must pass text in
    // lower case. The part after the last dot needs two letters or more: an ending of .c fails,
    // .co passes.
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9._%+-]+@[a-z0-9.-]+\\.[a-z]{2,}$"));
    return pattern;
}

// The environment variable wins over the settings file, and one that holds only blanks counts as
// not set. A missing key or a value that is not a string gives an empty result.
QString settingText(const char *environment, const char *fileKey)
{
    const QString fromEnvironment = qEnvironmentVariable(environment).trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // A local copy, which keeps the iterator found below valid until the text has been read.
    const nlohmann::ordered_json file = ApiSettings::settingsFile();
    const auto found = file.find(fileKey);
    if (found == file.end() || !found->is_string())
        return {};
    return QString::fromStdString(found->get<std::string>()).trimmed();
}

}   // namespace

OrderingWidgetLinks OrderingWidgetLinks::fromSettings()
{
    OrderingWidgetLinks links;
    links.storefrontDomain = serverSettings().storefrontDomain();
    // Strict parsing refuses a malformed address instead of repairing it. A page that fails this
    // or the scheme and host check is not taken over, and pluginPage keeps its default.
    const QUrl plugin(settingText("TABLORIX_WORDPRESS_PLUGIN_URL", "wordpress_plugin_url"), QUrl::StrictMode);
    if (plugin.isValid() && (plugin.scheme() == QLatin1String("https") || plugin.scheme() == QLatin1String("http"))
        && !plugin.host().isEmpty())
        links.pluginPage = plugin;
    const QString support = settingText("TABLORIX_SUPPORT_EMAIL", "support_email");
    // Put in lower case for the check only; the address is kept with the capitals it was
    // configured with.
    if (addressPattern().match(support.toLower()).hasMatch())
        links.supportEmail = support;
    return links;
}

OrderingWidgetProvider::OrderingWidgetProvider(ApiClient &client, QObject *parent) : QObject(parent), m_client(client)
{
}

std::optional<QString> OrderingWidgetProvider::iframeCode(Platform platform, const QString &subDomain,
                                                          const QString &storefrontDomain)
{
    // An empty optional means there is no code to show: WordPress gets none here, and without a
    // sub-domain the frame would have no host to point at.
    if (platform == Platform::WordPress || subDomain.isEmpty())
        return std::nullopt;
    return QStringLiteral("<iframe src=\"https://") + subDomain + QLatin1Char('.') + storefrontDomain
           + QStringLiteral("\" name=\"myFrame\" style=\"width: 100vw; height: 100vh; overflow: auto!important; "
                            "-webkit-overflow-scrolling: touch !important;\" frameborder=\"0\" marginheight=\"0\" "
                            "marginwidth=\"0\"> </iframe>");
}

// Joins the text for display without checking it, so an empty sub-domain gives a host that begins
// with a dot.
QString OrderingWidgetProvider::shopPageAddress(const QString &subDomain, const QString &storefrontDomain)
{
    return QStringLiteral("https://") + subDomain + QLatin1Char('.') + storefrontDomain;
}

// Returns a translation key, or an empty string when the address is fine. The order decides which
// message is seen: blanks alone count as empty, a space at either end comes next, then two
// addresses with a space between them. The pattern would refuse all of these too, but with the
// general message, so it comes last.
QString OrderingWidgetProvider::emailProblem(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("setting_email_cannot_be_empty");
    if (text.trimmed() != text)
        return QStringLiteral("setting_remove_spaces_from_start_or_end");
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    if (text.split(blanks, Qt::SkipEmptyParts).size() > 1)
        return QStringLiteral("setting_please_enter_only_one_email_address");
    if (!addressPattern().match(text).hasMatch())
        return QStringLiteral("setting_enter_a_valid_email");
    return {};
}

// The address is taken by value so that it lives in the coroutine's frame during the wait, when a
// reference to the caller's string could dangle. The provider itself must also still exist when
// the reply arrives.
QCoro::Task<bool> OrderingWidgetProvider::sendEmailInstruction(QString email)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/Widget/emailsendinstruction"));
    request.query.addQueryItem(QStringLiteral("email"), queryLiteral(email));
    request.successRule = SuccessRule::AnyBody;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const bool sent = result.ok();
    if (sent)
        qDebug().noquote() << "Email instruction sent successfully";
    else if (result.error().kind == ApiErrorKind::ServerError || result.error().kind == ApiErrorKind::Rejected)
        qDebug().noquote() << "Failed to send email. Status code:" << result.error().status;
    else
        qDebug().noquote() << "Error sending email instruction:" << result.error().message;
    // Emitted after success and failure alike, and before the result is returned, so listeners run
    // before the waiting caller goes on.
    emit changed();
    co_return sent;
}

}   // namespace settings
