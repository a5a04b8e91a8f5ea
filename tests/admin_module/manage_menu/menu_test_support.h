#pragma once

// What the menu tests of every folder share: a menu-change notice that only
// counts, a gate that holds a stand-in's calls, the toasts as text, and the
// set-up of the list states (prefs, a closed client, a toast host) and of the
// repository tests (a client on the fake server).
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/completion_token.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"
#include "support/manual_timers.h"
#include "support/api_at.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <optional>

namespace menutest {

class CountingNotices final : public menusync::MenuSyncRepository {
public:
    CountingNotices() : MenuSyncRepository(testsupport::serverClient()) {}
    explicit CountingNotices(ApiClient &client) : MenuSyncRepository(client) {}
    int sent = 0;
    QCoro::Task<QString> socketAPIUpdateMenu() override
    {
        ++sent;
        co_return QString();
    }
};

// Held calls wait until open(); a stand-in awaits pass() before answering.
struct CallGate {
    bool hold = false;
    asyncutil::CompletionToken gate;

    void open()
    {
        hold = false;
        // Every waiting call goes on; later holds wait for a new gate.
        asyncutil::CompletionToken opened = gate;
        gate = asyncutil::CompletionToken();
        opened.complete();
    }

    QCoro::Task<> pass()
    {
        if (hold) {
            const asyncutil::CompletionToken waiting = gate;
            co_await waiting;
        }
    }
};

// Waits for `gate`, then throws `*failure` when one is set or answers what
// `*answer` holds by then.
template<class T>
QCoro::Task<T> afterGate(asyncutil::CompletionToken gate, const T *answer,
                         const std::optional<OperationFailure> *failure = nullptr)
{
    const asyncutil::CompletionToken wait = gate;
    co_await wait;
    if (failure && *failure)
        throw **failure;
    T copy = *answer;   // GCC 12 moves what co_return names
    co_return copy;
}

// The list side of a stand-in repository whose replies wait for `gate`;
// calls are written down as they are sent.
template<class Model>
struct GatedList {
    QList<Model> list;
    std::optional<OperationFailure> listFailure;
    asyncutil::CompletionToken gate = asyncutil::CompletionToken::completed();
    QStringList calls;

    QCoro::Task<QList<Model>> listed(const QString &call)
    {
        calls << call;
        return afterGate(gate, &list, &listFailure);
    }
};

// What `loading` gave, in `*list`, or the message of the failure it threw.
template<class Model>
QCoro::Task<QString> listOrFailure(QCoro::Task<QList<Model>> loading, QList<Model> *list)
{
    try {
        *list = co_await std::move(loading);
    } catch (const OperationFailure &failure) {
        const QString message = failure.message();
        co_return message;
    }
    co_return QString();
}

inline const QString kTimeout = QStringLiteral("managemenu_timeout__please_check_your_internet_connection");

inline CustomToast::Shown lastToast()
{
    return CustomToast::shown().value(0, CustomToast::Shown{CustomToast::Kind::Information, QString()});
}

inline QString lastToastMessage()
{
    return lastToast().message;
}

// "ok:Saved|fail:No connection": every toast shown, with its kind.
inline QString toasts()
{
    QStringList shown;
    for (const CustomToast::Shown &toast : CustomToast::shown()) {
        const char *kind = toast.kind == CustomToast::Kind::Success           ? "ok"
                           : toast.kind == CustomToast::Kind::DetailedFailure ? "detail"
                                                                              : "fail";
        shown << QString::fromLatin1(kind) + QLatin1Char(':') + toast.message;
    }
    return shown.join(QLatin1Char('|'));
}

// "Large,Small": the `field` of each entry, in order.
template<class Model>
QString names(const QList<Model> &list, QString Model::*field)
{
    QStringList out;
    for (const Model &entry : list)
        out << entry.*field;
    return out.join(QLatin1Char(','));
}

// Prefs in `dir` for outlet `shopId`; false when the outlet is not stored.
inline bool openPrefs(const QTemporaryDir &dir, const QString &shopId)
{
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    return QCoro::waitFor(AppPref::setShopId(shopId));
}

inline void hostToasts(QWidget &window, QSize size)
{
    window.resize(size);
    window.show();
    CustomToast::setHost(&window);
}

// The calls to `endpoints` go to `baseUrl` (a fake server's, or one that is
// off).
inline ApiSettings settingsOn(const QString &baseUrl,
                              std::initializer_list<ApiEndpoint> endpoints = {ApiEndpoint::Main, ApiEndpoint::Admin})
{
    ApiSettings settings;
    for (ApiEndpoint endpoint : endpoints)
        settings.setBaseUrl(endpoint, QUrl(baseUrl));
    return settings;
}

inline std::unique_ptr<ApiClient> clientOn(const QString &baseUrl, std::initializer_list<ApiEndpoint> endpoints = {
                                                                       ApiEndpoint::Main, ApiEndpoint::Admin})
{
    return std::make_unique<ApiClient>(settingsOn(baseUrl, endpoints));
}

// Nothing listens there: no test reaches a server.
inline std::unique_ptr<ApiClient> closedClient()
{
    return clientOn(QStringLiteral("http://127.0.0.1:9"), {ApiEndpoint::Main});
}

// The bench of a list state: prefs for outlet 77, a client whose calls go
// nowhere, a toast host, the counting notice behind a menu sync, and a clock
// the test moves.
class StateTestCase : public QObject {
protected:
    void openBench()
    {
        openPrefs(m_dir, QStringLiteral("77"));
        m_client = closedClient();
        hostToasts(m_window, QSize(400, 300));
    }
    void renewNotices()
    {
        m_notices = std::make_unique<CountingNotices>(*m_client);
        m_sync = std::make_unique<menusync::MenuSyncProvider>(*m_notices);
    }

    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<CountingNotices> m_notices;
    std::unique_ptr<menusync::MenuSyncProvider> m_sync;
    testsupport::ManualTimers m_timers;
};

}   // namespace menutest
