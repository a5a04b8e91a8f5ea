#pragma once

#include "backend_stub.h"

#include <QHttpServer>
#include <QHttpServerResponse>

#include <type_traits>
#include <utility>

namespace stubroute {

// A handler's call, taken apart so that the handler can be wrapped in one of
// the same arguments: the server reads what a route passes from them.
template<typename Call>
struct HandlerCall;

template<typename Class, typename Result, typename... Args>
struct HandlerCall<Result (Class::*)(Args...) const> {
    // Calls `handler`, then hands its reply to `keep` (a handler that
    // answers through its responder: calls `keep` with nothing).
    template<typename Handler, typename Keep>
    static auto keeping(Handler handler, Keep keep)
    {
        return [handler = std::move(handler), keep](Args... args) -> Result {
            if constexpr (std::is_void_v<Result>) {
                handler(std::forward<Args>(args)...);
                keep();
            } else {
                return keep(handler(std::forward<Args>(args)...));
            }
        };
    }
};

}   // namespace stubroute

template<typename Handler>
void BackendStub::route(const QString &path, QHttpServerRequest::Method method, Handler &&handler)
{
    const QByteArray name = method == QHttpServerRequest::Method::Post     ? QByteArray("POST")
                            : method == QHttpServerRequest::Method::Delete ? QByteArray("DELETE")
                            : method == QHttpServerRequest::Method::Put    ? QByteArray("PUT")
                                                                           : QByteArray("GET");
    m_routes.append(Route{name, path});
    using Call = stubroute::HandlerCall<decltype(&std::decay_t<Handler>::operator())>;
    // GET routes change state too (a void or refund of an order), so every
    // reply waits for its change to be kept.
    const auto keep = [this](auto &&...reply) {
        if constexpr (sizeof...(reply) == 0)
            keepBeforeWrittenReply();
        else
            return keptReply(std::move(reply)...);
    };
    m_server->route(path, method, Call::keeping(std::forward<Handler>(handler), keep));
}
