#pragma once

// What the report client's tests share: a fake back end for both endpoints,
// a stored shop, and running a call to its end with its failure kept.
#include "admin_module/reports_module/repository/report_repository.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "shared/operation/run_operation.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <exception>
#include <memory>
#include <optional>

namespace reporttest {

// The fake back end answering as both endpoints, a stored shop "1001" and
// the client under test with a fixed "now".
struct ReportFixture {
    QTemporaryDir dir;
    std::unique_ptr<testsupport::FakeHttpServer> server;
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<reports::ReportRepository> repository;

    static QDateTime now() { return QDateTime(QDate(2026, 3, 5), QTime(18, 30, 15)); }

    bool start()
    {
        AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        server = std::make_unique<testsupport::FakeHttpServer>();
        if (!server->start())
            return false;
        ApiSettings settings;
        settings.setBaseUrl(ApiEndpoint::Main, QUrl(server->baseUrl()));
        settings.setBaseUrl(ApiEndpoint::Admin, QUrl(server->baseUrl()));
        client = std::make_unique<ApiClient>(settings);
        repository = std::make_unique<reports::ReportRepository>(*client);
        repository->setClock(&ReportFixture::now);
        return true;
    }
};

// The query as the server read it: "key=value&..." with the values decoded.
inline QString sentQuery(const testsupport::RecordedRequest &request)
{
    QStringList items;
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
        items.append(key + QLatin1Char('=') + value);
    return items.join(QLatin1Char('&'));
}

// Runs a call to its end; a failure comes back in `failure`.
template<typename T>
std::optional<T> run(QCoro::Task<T> task, std::exception_ptr *failure = nullptr)
{
    auto guarded = [](QCoro::Task<T> running, std::exception_ptr *kept) -> QCoro::Task<std::optional<T>> {
        try {
            std::optional<T> value = co_await std::move(running);
            co_return value;
        } catch (...) {
            if (kept)
                *kept = std::current_exception();
        }
        co_return std::nullopt;
    };
    return QCoro::waitFor(guarded(std::move(task), failure));
}

// Runs a call that gives nothing to its end: whether it succeeded.
inline bool runs(QCoro::Task<> task, std::exception_ptr *failure = nullptr)
{
    auto guarded = [](QCoro::Task<> running, std::exception_ptr *kept) -> QCoro::Task<bool> {
        try {
            co_await std::move(running);
            co_return true;
        } catch (...) {
            if (kept)
                *kept = std::current_exception();
        }
        co_return false;
    };
    return QCoro::waitFor(guarded(std::move(task), failure));
}

// The failure's text, as the debug log writes it.
inline QString failureMessage(const std::exception_ptr &failure)
{
    return failure ? describeFailure(failure) : QString();
}

// A call of which only the request and the failure matter.
template<typename T>
QCoro::Task<> ignoringResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}

}   // namespace reporttest
