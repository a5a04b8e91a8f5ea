#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

class ApiClient;
class ApiResult;

namespace settings {

// The poster routes of the admin endpoint: the list and the images.
class MarketingRepository {
public:
    explicit MarketingRepository(ApiClient &client) : m_client(client) {}

    QCoro::Task<ApiResult> getMarketingMaterials();
    // The image file `name` of the poster folder, as bytes.
    QCoro::Task<ApiResult> getImage(const QString &name);
    // Where that image is, for the image view.
    QUrl imageUrl(const QString &name) const;
    // The address prefix of the poster images.
    QString imageBaseUrl() const;

private:
    ApiClient &m_client;
};

}   // namespace settings
