#pragma once

#include "admin_module/ai_menu_upload/model/ai_menu_scan_models.h"
#include "admin_module/ai_menu_upload/model/menu_file.h"
#include "core/utils/interval_timer.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

class ApiClient;
class QNetworkAccessManager;

namespace aimenu {

// Why a scan gave no result; `message` is the text for the user where the
// kind has none of its own.
class ScanFailure : public std::runtime_error {
public:
    enum class Kind { NoConnection, TimedOut, UnusableFile, Failed };
    ScanFailure(Kind kind, QString message);

    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

// The most the scanner takes of one file.
inline constexpr qint64 kMaxMenuFileBytes = 20ll * 1024 * 1024;

// The scan's waits and its file limit.
struct MenuScanLimits {
    std::chrono::milliseconds head{std::chrono::seconds(360)};   // sending, and the reply's head
    std::chrono::milliseconds body{std::chrono::seconds(360)};   // then the reply's body
    qint64 maxFileBytes = kMaxMenuFileBytes;
};

// The menu import's two calls: the multipart upload of the menu files to the
// menu-scanning service (the outside service "menuscan" of the API settings:
// TABLORIX_SERVICE_MENUSCAN_URL / _KEY, else the main endpoint) and the
// import of the reviewed menu into the main API. Keeps no state.
class AiMenuRepository {
public:
    static constexpr const char *kServiceName = "menuscan";
    using ScanLimits = MenuScanLimits;
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    // `timers` drives the scan's time limits; tests move them by hand.
    explicit AiMenuRepository(ApiClient &client, ScanLimits limits = ScanLimits(), IntervalTimerFactory timers = {});
    virtual ~AiMenuRepository();

    // Sends the files for shop `shopId`. Each file must hold a PNG or JPEG
    // image or a PDF document (told by its content, not its name) within the
    // size limit, else nothing is sent. Throws ScanFailure on every failure.
    virtual QCoro::Task<AiMenuScanResponseModel> getScannedMenu(QList<MenuFileRef> files, QString shopId,
                                                                Progress progress = {});
    // Imports the reviewed menu into shop `shopId`, whatever shop the scan
    // names; true exactly when the server answered 200. Never throws.
    virtual QCoro::Task<bool> addMenuObject(AiMenuScanResponseModel response, QString shopId);

private:
    ApiClient &m_client;
    ScanLimits m_limits;
    IntervalTimerFactory m_timers;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

}   // namespace aimenu
