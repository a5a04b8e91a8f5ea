#pragma once

#include "backend_stub.h"

#include <QHttpServer>

#include <utility>

template<typename Handler>
void BackendStub::route(const QString &path, QHttpServerRequest::Method method, Handler &&handler)
{
    const QByteArray name = method == QHttpServerRequest::Method::Post     ? QByteArray("POST")
                            : method == QHttpServerRequest::Method::Delete ? QByteArray("DELETE")
                                                                           : QByteArray("GET");
    m_routes.append(Route{name, path});
    m_server->route(path, method, std::forward<Handler>(handler));
}
