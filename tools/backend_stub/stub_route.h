#pragma once

#include "backend_stub.h"

#include <QHttpServer>

#include <utility>

template<typename Handler>
void BackendStub::route(const QString &path, QHttpServerRequest::Method method, Handler &&handler)
{
    m_routes.append(Route{method == QHttpServerRequest::Method::Post ? QByteArray("POST") : QByteArray("GET"), path});
    m_server->route(path, method, std::forward<Handler>(handler));
}
