#pragma once

#include "core/utils/completion_token.h"
#include "shared/navigation/navigator.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace manageitem::assignment {

// Pushes the assignment screen `make` builds around its done call and waits
// until it leaves: the chosen list after Save, none otherwise.
template<typename Value, typename Make>
QCoro::Task<std::optional<QList<Value>>> pushAndWait(Make make)
{
    struct Waiting {
        asyncutil::CompletionToken done;
        std::optional<QList<Value>> result;
    };
    auto waiting = std::make_shared<Waiting>();
    QWidget *screen = make([waiting](std::optional<QList<Value>> result) {
        waiting->result = std::move(result);
        waiting->done.complete();
    });
    navigatorKey().push(screen);
    const asyncutil::CompletionToken done = waiting->done;
    co_await done;
    std::optional<QList<Value>> result = waiting->result;
    co_return result;
}

}   // namespace manageitem::assignment
