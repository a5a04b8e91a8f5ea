#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class ApiClient;

namespace settings {

// Where the web ordering page and its helps are: the storefront's base
// domain (each shop's page is its sub-domain under it), the ordering
// plug-in's page and the support address named in the e-mailed
// instructions. Settings of the installation, none built in.
struct OrderingWidgetLinks {
    QString storefrontDomain;
    QUrl pluginPage;
    QString supportEmail;

    // TABLORIX_WORDPRESS_PLUGIN_URL and TABLORIX_SUPPORT_EMAIL, else
    // "wordpress_plugin_url" and "support_email" of the settings file; the
    // domain is the server settings' storefront domain. A plug-in page that
    // is not an http(s) address and a support address that is not one
    // address are left empty.
    static OrderingWidgetLinks fromSettings();
};

// The embed code of the shop's web ordering page and the e-mailed
// instructions for the owner's web developer. One instance for the process.
class OrderingWidgetProvider : public QObject {
    Q_OBJECT

public:
    enum class Platform { AnyWebsite, WordPress };

    explicit OrderingWidgetProvider(ApiClient &client, QObject *parent = nullptr);

    // The iframe line for any web site; none for WordPress (the plug-in
    // does it) or while the shop has no sub-domain.
    static std::optional<QString> iframeCode(Platform platform, const QString &subDomain,
                                             const QString &storefrontDomain);
    // "https://" + sub-domain + "." + domain.
    static QString shopPageAddress(const QString &subDomain, const QString &storefrontDomain);
    // The translation key of the first rule the address breaks; empty when
    // it is one valid lower-case address.
    static QString emailProblem(const QString &text);

    // Asks the back end to e-mail the instructions to `email`; true when it
    // answered with status 200 (and did not refuse in its body).
    QCoro::Task<bool> sendEmailInstruction(QString email);

signals:
    void changed();

private:
    ApiClient &m_client;
};

}   // namespace settings
