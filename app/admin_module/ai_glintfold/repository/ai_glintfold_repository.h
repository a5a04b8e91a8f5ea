#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <stdexcept>

class ApiClient;
class QNetworkAccessManager;

namespace aiglintfold {

using Json = nlohmann::ordered_json;

// A photo the enhancer cannot take: the file holds no picture.
class NotAnImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The item photo tool's calls: the shop's categories and items from the main
// API as raw maps, the photo's upload to the photo-enhancement service (the
// outside service "photoenhance" of the API settings:
// TABLORIX_SERVICE_PHOTOENHANCE_URL / _KEY, else the main endpoint) and the
// save of the composed image as the item's image. Keeps no state and sets no
// time limit of its own.
class AiGlintfoldRepository {
public:
    static constexpr const char *kServiceName = "photoenhance";

    explicit AiGlintfoldRepository(ApiClient &client);
    virtual ~AiGlintfoldRepository();

    // Status 200: the reply's "data" list (else empty); any other status: an
    // empty list. Throws OperationFailure when the server cannot be reached
    // or its reply is not JSON.
    virtual QCoro::Task<QList<Json>> getCategory(QString shopId);
    // As getCategory; a "data" that is neither a list nor missing or null
    // throws.
    virtual QCoro::Task<QList<Json>> getItemData(QString shopId);
    // The enhanced image's download link. Throws NotAnImageError for a file
    // that holds no picture, std::runtime_error on every other failure.
    virtual QCoro::Task<QString> uploadImage(QString photoPath);
    // True only for status 200 with "success" the JSON value true. Never throws.
    virtual QCoro::Task<bool> itemImageUpload(Json body);

    // The link in the enhancer's reply, a path put under `serviceBase`;
    // throws std::runtime_error when there is none.
    static QString _aiMenuResponse(int status, const QByteArray &body, const QUrl &serviceBase);

private:
    QCoro::Task<QList<Json>> dataList(QString path, QString shopId, bool strict);

    ApiClient &m_client;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

}   // namespace aiglintfold
