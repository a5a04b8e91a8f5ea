#include "end_day_report_module/controller/end_day_report_provider.h"

#include "core/network/api_client.h"
#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "shared/status/holder_status.h"
#include "shared/toast/custom_toast.h"

#include <QUrlQuery>
#include <QWidget>

namespace endday {

namespace {

constexpr char kFailureText[] = "Something Went Wrong! Please Try Again";

// "2025-3-7 9:5:0" from {Year, Month, Day, Hour, Minute, Second}.
QString dateTimeText(const jsonutil::Json &parts)
{
    const auto part = [&parts](const char *key) { return QString::number(textform::integer(parts, key)); };
    return part("Year") + QLatin1Char('-') + part("Month") + QLatin1Char('-') + part("Day") + QLatin1Char(' ')
           + part("Hour") + QLatin1Char(':') + part("Minute") + QLatin1Char(':') + part("Second");
}

bool hasShop()
{
    const QString shop = AppPref::getShopId().value_or(QString()).trimmed();
    return !shop.isEmpty() && shop != QLatin1String("null");
}

}   // namespace

EndDayReportProvider::EndDayReportProvider(ApiClient *client, PrinterStatus *printer,
                                           std::function<void(QWidget *)> openDialog, QObject *parent)
    : QObject(parent), m_client(client), m_printer(printer), m_openDialog(std::move(openDialog))
{
}

void EndDayReportProvider::setFlag(bool &flag, bool on)
{
    flag = on;
    emit changed();
}

bool EndDayReportProvider::isOpeningBalanceBusy() const
{
    return m_openingBalanceLoading || m_addingOpeningBalance || m_updatingOpeningBalance;
}

QCoro::Task<> EndDayReportProvider::getOpeningBalance(QPointer<QWidget> context)
{
    setFlag(m_openingBalanceLoading, true);
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/GetPosUserOpeningBalanceData"));
    request.query.addQueryItem(QStringLiteral("pos_user_name"), AppPref::getUserName().value_or(QString()));
    request.query.addQueryItem(QStringLiteral("shop_id"), AppPref::getShopId().value_or(QString()));
    // The reply carries no response code to judge.
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client->send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        CustomToast::showFailedCustomToast(QString::fromLatin1(kFailureText));
        auto logging = ErrorLogger::logError(QStringLiteral("Error: ") + result.error().message,
                                             QStringLiteral("GetOpeningBalance"));
        co_await std::move(logging);
        setFlag(m_openingBalanceLoading, false);
        co_return;
    }
    const jsonutil::Json &data = textform::at(result.value().body, "data");
    const QString dataText =
        data.is_string() ? QString::fromStdString(data.get<std::string>()) : QString::fromStdString(data.dump());
    if (dataText == QLatin1String("[]")) {
        if (m_printer) {
            auto kicking = m_printer->drawerOpen();
            QCoro::connect(std::move(kicking), this, [] {});
        }
        if (hasShop() && context && context->isVisible() && m_openDialog)
            m_openDialog(context.data());
    } else {
        auto storing = storeSession(dataText);
        co_await std::move(storing);
    }
    setFlag(m_openingBalanceLoading, false);
}

QCoro::Task<> EndDayReportProvider::storeSession(const QString &dataText)
{
    QString error;
    const std::optional<jsonutil::Json> decoded = jsonutil::parse(dataText, &error);
    if (!decoded || !decoded->is_array() || decoded->empty() || !decoded->front().is_object()) {
        CustomToast::showFailedCustomToast(QString::fromLatin1(kFailureText));
        auto logging =
            ErrorLogger::logError(QStringLiteral("Error: the opening balance reply holds no session ") + error,
                                  QStringLiteral("GetOpeningBalance"));
        co_await std::move(logging);
        co_return;
    }
    const jsonutil::Json &session = decoded->front();
    co_await AppPref::setIsOpenBalance(QStringLiteral("true"));
    co_await AppPref::setOpenBalance(textform::text(session, "opening_balance"));
    co_await AppPref::setOpenBalanceDate(dateTimeText(textform::at(session, "opening_date_time")));
    if (const jsonutil::Json &closing = textform::at(session, "last_closing_date_time"); closing.is_object())
        co_await AppPref::setClosingBalanceDate(dateTimeText(closing));
    co_await AppPref::setOpenBalanceDateSession(textform::text(session, "session_id"));
}

}   // namespace endday
