// What the referral programme's tests share: a sandboxed preference store
// with the demo shop signed in, the English texts, a window for the toasts,
// and a reply of the referral API.
#pragma once

#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace referraltest {

// {"success": true, "data": <data>}
inline QByteArray ok(const nlohmann::ordered_json &data)
{
    return QByteArray::fromStdString(nlohmann::ordered_json{{"success", true}, {"data", data}}.dump());
}

// Runs a call to its end; the text of the failure it threw, empty when it
// succeeded (a failure must be caught inside the coroutine, not by waitFor).
template<typename T>
QString failureOf(QCoro::Task<T> task)
{
    auto guarded = [](QCoro::Task<T> running) -> QCoro::Task<QString> {
        try {
            co_await std::move(running);
        } catch (const OperationFailure &failure) {
            co_return failure.message().isEmpty() ? QStringLiteral("failed") : failure.message();
        } catch (const std::exception &failure) {
            co_return QString::fromUtf8(failure.what());
        }
        co_return QString();
    };
    return QCoro::waitFor(guarded(std::move(task)));
}

struct Sandbox {
    QTemporaryDir dir;
    QWidget window;

    // For initTestCase: fails the test when the sandbox cannot be made.
    void open()
    {
        QVERIFY(dir.isValid());
        AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QVERIFY(tablorix_test::loadEnglishTexts());
        window.resize(1280, 800);
        window.show();
        CustomToast::setHost(&window);
        CustomToast::setClock([] { return std::chrono::milliseconds(0); });
    }
};

}   // namespace referraltest
