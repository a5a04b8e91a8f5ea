#pragma once

// Plain HTTP requests to the back-end stand-in on 127.0.0.1, for the tests
// that check what it serves, and a program client pointed at it.
#include "core/network/api_client.h"

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <memory>
#include <nlohmann/json.hpp>

namespace stubtest {

struct Reply {
    int status = 0;
    QByteArray raw;
    nlohmann::ordered_json body;
};

// A GET, or a POST of the JSON `postBody` when given.
inline Reply send(quint16 port, const QString &path, const QByteArray *postBody = nullptr)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
    QNetworkReply *reply = nullptr;
    if (postBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        reply = manager.post(request, *postBody);
    } else {
        reply = manager.get(request);
    }
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Reply r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.raw = reply->readAll();
    r.body = nlohmann::ordered_json::parse(r.raw.toStdString(), nullptr, false);
    reply->deleteLater();
    return r;
}

inline Reply send(quint16 port, const QString &path, const nlohmann::ordered_json &body)
{
    const QByteArray bytes = QByteArray::fromStdString(body.dump());
    return send(port, path, &bytes);
}

// Main and admin calls both go to the stand-in on `port`.
inline std::unique_ptr<ApiClient> clientOn(quint16 port)
{
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        settings.setBaseUrl(endpoint, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    return std::make_unique<ApiClient>(settings);
}

}   // namespace stubtest
