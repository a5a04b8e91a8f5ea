#include "core/network/api_settings.h"

#include "core/utils/json_utils.h"

#include <QDebug>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

// A variable that is unset, empty or only blanks gives the same empty string, which the callers
// take as "not set".
QString environment(const QString &name)
{
    return QString::fromLocal8Bit(qgetenv(name.toLatin1().constData())).trimmed();
}

QString settingsFilePath()
{
    const QString fromEnvironment = environment(QStringLiteral("TABLORIX_SETTINGS_FILE"));
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/endpoints.json");
}

// A missing key and a value of another type, such as a number, both give an empty string, so one
// wrong entry counts as not set and does not make get() throw.
QString text(const json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()).trimmed()
                                                       : QString();
}

// An address from the settings; a text that is not an http(s) URL with a host is refused.
QUrl url(const QString &value, const QString &what)
{
    if (value.isEmpty())
        return {};
    // Strict parsing makes a malformed text invalid where the tolerant mode would try to correct
    // it. The host test below also catches a forgotten scheme: "localhost:8787" parses as scheme
    // "localhost" with no host and is refused.
    const QUrl parsed(value, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()
        || (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https"))) {
        qWarning().noquote() << "settings: ignoring the address of" << what << "(not an http or https URL)";
        return {};
    }
    return parsed;
}

// A refused value comes back from url() as empty, just like an unset one, so the next source is
// still tried: with an ftp address in the variable and a good one in the file, the file's is used.
// The result is never empty.
QUrl pick(const QString &variable, const json &file, const char *fileKey)
{
    QUrl chosen = url(environment(variable), variable);
    if (chosen.isEmpty())
        chosen = url(text(file, fileKey), QString::fromLatin1(fileKey));
    return chosen.isEmpty() ? ApiSettings::standInUrl() : chosen;
}

// A push address: like url(), but websocket schemes are fine too.
QUrl pushAddress(const QString &value, const QString &what)
{
    if (value.isEmpty())
        return {};
    const QUrl parsed(value, QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || parsed.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ws")
            && scheme != QLatin1String("wss"))) {
        qWarning().noquote() << "settings: ignoring the address of" << what << "(not an http(s) or ws(s) URL)";
        return {};
    }
    return parsed;
}

// A push channel is a server of its own (the stand-in's on another port), so
// its address is not derived from the main endpoint's: with the back end set
// elsewhere and the channel not, it stays on the stand-in, and says so.
QUrl pickPush(const QString &variable, const json &file, const char *fileKey, const QUrl &main)
{
    QUrl chosen = pushAddress(environment(variable), variable);
    if (chosen.isEmpty())
        chosen = pushAddress(text(file, fileKey), QString::fromLatin1(fileKey));
    if (!chosen.isEmpty())
        return chosen;
    if (main != ApiSettings::standInUrl())
        qWarning().noquote() << "settings: the back end is" << main.toString() << "but" << variable
                             << "is not set; that push channel stays on the stand-in at"
                             << ApiSettings::pushStandInUrl().toString();
    return ApiSettings::pushStandInUrl();
}

}   // namespace

QUrl ApiSettings::pushStandInUrl()
{
    return QUrl(QStringLiteral("http://127.0.0.1:8788"));
}

QUrl ApiSettings::pushUrl(PushEndpoint endpoint) const
{
    return endpoint == PushEndpoint::OnlineOrder ? m_pushOrder : m_pushKds;
}

// The conditional yields the member itself, so the assignment lands in the chosen one. The address
// is stored without the checks that pushAddress() makes.
void ApiSettings::setPushUrl(PushEndpoint endpoint, const QUrl &url)
{
    (endpoint == PushEndpoint::OnlineOrder ? m_pushOrder : m_pushKds) = url;
}

namespace {

// Letters and digits of any script, dots and hyphens pass. A scheme, port, path or user part
// cannot, as ":", "/" and "@" are refused: "shop.example.com" passes, "example.com/x" does not.
bool isPlainHost(const QString &value)
{
    if (value.isEmpty())
        return false;
    for (const QChar c : value) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')))
            return false;
    }
    return true;
}

}   // namespace

QString ApiSettings::storefrontDomain() const
{
    QString domain = QString::fromLocal8Bit(qgetenv("TABLORIX_STOREFRONT_DOMAIN")).trimmed();
    // The file is opened and parsed only when the variable gives nothing.
    if (domain.isEmpty()) {
        const json file = settingsFile();
        const auto found = file.find("storefront_domain");
        if (found != file.end() && found->is_string())
            domain = QString::fromStdString(found->get<std::string>()).trimmed();
    }
    // The check covers both sources. Unlike in pick(), a refused variable does not lead on to the
    // file: the domain is cleared and the web endpoint's host is used.
    if (!domain.isEmpty() && !isPlainHost(domain)) {
        qWarning().noquote() << "settings: ignoring the storefront domain (not a plain host name)";
        domain.clear();
    }
    return domain.isEmpty() ? m_web.host() : domain;
}

QUrl ApiSettings::standInUrl()
{
    return QUrl(QStringLiteral("http://127.0.0.1:8787"));
}

ApiSettings ApiSettings::fromEnvironment()
{
    const json file = settingsFile();
    ApiSettings settings;
    settings.m_main = pick(QStringLiteral("TABLORIX_API_URL"), file, "api_url");
    settings.m_admin = pick(QStringLiteral("TABLORIX_ADMIN_URL"), file, "admin_url");
    settings.m_web = pick(QStringLiteral("TABLORIX_WEB_URL"), file, "web_url");
    // The main endpoint must be settled before the two push addresses, because pickPush() compares
    // with it to decide whether to warn.
    settings.m_pushOrder = pickPush(QStringLiteral("TABLORIX_PUSH_ORDER_URL"), file, "push_order_url", settings.m_main);
    settings.m_pushKds = pickPush(QStringLiteral("TABLORIX_PUSH_KDS_URL"), file, "push_kds_url", settings.m_main);

    const auto services = file.find("services");
    if (services != file.end() && services->is_object()) {
        for (auto it = services->begin(); it != services->end(); ++it) {
            if (!it.value().is_object())
                continue;
            const QString name = QString::fromStdString(it.key());
            // Names are kept in lower case, the form that service() looks up and that the
            // variables below are turned into. Of two names differing only in case, the later in
            // the file wins. An entry with a refused address is still kept for its key, and
            // service() fills in the address.
            settings.m_services.insert(name.toLower(),
                                       Service{url(text(it.value(), "url"), name), text(it.value(), "key")});
        }
    }

    // TABLORIX_SERVICE_<NAME>_URL / _KEY override the file.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString prefix = QStringLiteral("TABLORIX_SERVICE_");
    for (const QString &variable : env.keys()) {
        if (!variable.startsWith(prefix))
            continue;
        const bool isUrl = variable.endsWith(QLatin1String("_URL"));
        if (!isUrl && !variable.endsWith(QLatin1String("_KEY")))
            continue;
        // Cuts off the 17-character prefix and the 4-character ending.
        // TABLORIX_SERVICE_GEOCODING_URL has 30 characters, so 30 - 17 - 4 = 9 are taken from
        // position 17, giving "geocoding".
        const QString name = variable.mid(prefix.size(), variable.size() - prefix.size() - 4).toLower();
        if (name.isEmpty())
            continue;
        // Creates the entry when the file had none. Address and key are set separately through the
        // reference, so the order of the variables does not matter, and a blank or refused value
        // leaves what the file gave.
        Service &service = settings.m_services[name];
        const QString value = env.value(variable).trimmed();
        if (isUrl) {
            const QUrl parsed = url(value, variable);
            if (!parsed.isEmpty())
                service.url = parsed;
        } else if (!value.isEmpty()) {
            service.key = value;
        }
    }
    return settings;
}

QUrl ApiSettings::baseUrl(ApiEndpoint endpoint) const
{
    switch (endpoint) {
    case ApiEndpoint::Main:
        return m_main;
    case ApiEndpoint::Admin:
        return m_admin;
    case ApiEndpoint::Web:
        return m_web;
    case ApiEndpoint::KitchenDisplay: {
        QUrl url = m_pushKds;
        if (url.scheme() == QLatin1String("ws"))
            url.setScheme(QStringLiteral("http"));
        else if (url.scheme() == QLatin1String("wss"))
            url.setScheme(QStringLiteral("https"));
        return url;
    }
    }
    return m_main;
}

void ApiSettings::setBaseUrl(ApiEndpoint endpoint, const QUrl &url)
{
    switch (endpoint) {
    case ApiEndpoint::Main:
        m_main = url;
        break;
    case ApiEndpoint::Admin:
        m_admin = url;
        break;
    case ApiEndpoint::Web:
        m_web = url;
        break;
    case ApiEndpoint::KitchenDisplay:
        // Shares its member with the kitchen-display push channel, so this moves pushUrl() for
        // that channel too.
        m_pushKds = url;
        break;
    }
}

// An unknown name gives an empty key and the main address. The fallback goes into the returned
// copy only, so a later setBaseUrl() for the main endpoint still takes effect.
ApiSettings::Service ApiSettings::service(const QString &name) const
{
    Service result = m_services.value(name.toLower());
    // A service of its own address only where one is set: else the back
    // end serves it, so pointing the program elsewhere moves it too.
    if (result.url.isEmpty())
        result.url = m_main;
    return result;
}

// Replaces the whole entry: an empty key in `service` clears an earlier one.
void ApiSettings::setService(const QString &name, const Service &service)
{
    m_services.insert(name.toLower(), service);
}

// Reads the file anew at each call. A missing file is normal and passes silently, while an
// unreadable or malformed one is logged; in each case the caller gets an object it can search
// without checking.
nlohmann::ordered_json ApiSettings::settingsFile()
{
    QFile file(settingsFilePath());
    if (!file.exists())
        return json::object();
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "settings: cannot read" << file.fileName() << file.errorString();
        return json::object();
    }
    const QByteArray bytes = file.readAll();
    json settings = jsonutil::parseOrDiscarded(bytes);
    if (!settings.is_object()) {
        qWarning().noquote() << "settings:" << file.fileName() << "is not a JSON object; using the defaults";
        return json::object();
    }
    return settings;
}
