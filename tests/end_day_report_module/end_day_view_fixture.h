#pragma once

// What the end-of-day view tests share: the English texts, a preference
// store of their own, a printer that only counts what it is asked, and a
// provider over a fake back end that records whatever reaches it.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "end_day_report_module/controller/end_day_report_provider.h"
#include "end_day_report_module/print/end_day_summary_printer.h"
#include "end_day_report_module/view/widgets/end_day_view_services.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "print_module/controller/document_printer.h"
#include "shared/status/holder_status.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace eodtest {

// No printer is saved: a print is one question and the "No Printer Found!" toast.
class CountingDocumentPrinter : public print::DocumentPrinter {
public:
    mutable int asked = 0;
    bool hasAvailablePrinters() const override
    {
        ++asked;
        return false;
    }
    PrintLabelFormat currentLabelFormat() const override
    {
        return PrintLabelFormat::forScripts(QStringLiteral("English"), std::nullopt, false);
    }
    std::optional<printpage::Theme> buildPrintTheme() const override { return std::nullopt; }
    QCoro::Task<bool> dispatchToHardware(printpage::Document, print::PrinterConfig, print::DispatchOptions) override
    {
        co_return false;
    }
    QCoro::Task<bool> printOnEvery(QList<print::PrinterConfig>, print::PageBuilder, print::DispatchOptions) override
    {
        co_return false;
    }
};

class QuietDrawer : public PrinterStatus {
public:
    bool hasSavedPrinters() const override { return false; }
    bool cashDrawerSetting() const override { return false; }
    void toggleCashDrawer(bool) override {}
    QCoro::Task<> drawerOpen() override { co_return; }
    QMetaObject::Connection onPrintersChanged(QObject *, std::function<void()>) override { return {}; }
};

// English texts and a preference store in `dir`, once per test executable run.
inline bool prepareTexts(const QTemporaryDir &dir)
{
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    if (!QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})))
        return false;
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    return QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")))
           && QCoro::waitFor(AppPref::setUserName(QStringLiteral("cashier")))
           && QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2")));
}

// The window the tests' views and toasts stand on, at a desktop width.
inline bool showHost(QWidget &host)
{
    host.resize(1280, 800);
    host.show();
    CustomToast::setHost(&host);
    return QTest::qWaitForWindowExposed(&host);
}

// A provider and a printer over a fake back end that answers nothing it is
// not told to (404), so every request it gets is recorded.
struct Backend {
    testsupport::FakeHttpServer server;
    std::unique_ptr<ApiClient> client;
    QuietDrawer drawer;
    CountingDocumentPrinter documents;
    std::unique_ptr<endday::EndDayReportProvider> provider;
    std::unique_ptr<endday::EndDaySummaryPrinter> printer;

    bool start()
    {
        if (!server.start())
            return false;
        ApiSettings settings;
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            settings.setBaseUrl(endpoint, QUrl(server.baseUrl()));
        client = std::make_unique<ApiClient>(settings);
        provider = std::make_unique<endday::EndDayReportProvider>(client.get(), &drawer);
        printer = std::make_unique<endday::EndDaySummaryPrinter>(documents);
        return true;
    }

    endday::EndDayViewServices services() const { return {provider.get(), printer.get()}; }

    static constexpr char kPaymentPath[] = "/api/TablorixRMS/EndDayReportByPaymentMethodPOSUserNew";
    static constexpr char kMethodPath[] = "/api/TablorixRMS/EndDayReportByDeliveryMethodsPOSUser";
    static constexpr char kClosePath[] = "/api/TablorixWD/SaveEndDayPOSCloseSessionDataWithMail";

    // A reply whose `data` is `payload` as a JSON text, as the back end sends it.
    static testsupport::CannedReply dataReply(const char *payload, int status = 200)
    {
        jsonutil::Json body = jsonutil::Json::object();
        body["data"] = payload;
        return testsupport::CannedReply::json(jsonutil::dumpBytes(body), status);
    }

    // The day's summaries as the back end gives them (`paymentStatus` other
    // than 200: the payment summary fails), for session 42.
    void answerFigures(int paymentStatus = 200)
    {
        QCoro::waitFor(AppPref::setOpenBalanceDateSession(QStringLiteral("42")));
        server.reply("GET", QStringLiteral("/api/tablorixrms/GetDateTimeBySession"), dataReply("[]"));
        server.reply(
            "GET", QString::fromLatin1(kPaymentPath),
            dataReply(R"({"payment_method_list": [{"payment_method": "Cash", "amount": "25.00"}]})", paymentStatus));
        server.reply("GET", QString::fromLatin1(kMethodPath), dataReply(R"([{"order_method": "Take Away"}])"));
    }

    // The figures loaded, as the screen loads them.
    bool loadFigures()
    {
        answerFigures();
        QCoro::waitFor(provider->loadEndDayFigures());
        return provider->hasFigures();
    }
};

}   // namespace eodtest
