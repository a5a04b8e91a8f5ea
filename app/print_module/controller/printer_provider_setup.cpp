// PrinterProvider: what the printer setup screens ask of the printers.
#include "core/utils/failure_text.h"
#include "core/utils/text_form.h"
#include "localization/app_keys.h"
#include "marlowen_printer/marlowen_printer.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/controller/star_printer_helper.h"
#include "print_module/helper/print_logger.h"
#include "print_module/model/printer_setup_rules.h"
#include "print_module/service/lan_printer_socket.h"
#include "shared/toast/custom_toast.h"

using print::PrinterConfig;

// Gives false when no connection is made within the connect limit; the send limit plays no part.
// The check goes through neither enqueuePrint nor runOnLine, so it does not wait for queued
// prints. The address is taken by value because a reference parameter could dangle while the
// coroutine is suspended.
QCoro::Task<bool> PrinterProvider::canReachLanPrinter(QString ip, quint16 port)
{
    const bool reached = co_await print::canConnectOverTcp(ip, port, lanTimeouts().connect);
    PrintLogger::log(QStringLiteral("PrinterProvider.canReachLanPrinter(): %1:%2 %3")
                         .arg(ip)
                         .arg(port)
                         .arg(reached ? "answered" : "no answer"));
    co_return reached;
}

QCoro::Task<bool> PrinterProvider::testPrint(jsonutil::Json record)
{
    const PrinterConfig printer = PrinterConfig::fromMap(record);
    const jsonutil::Json &paper = textform::at(record, "80MM");
    // Only a real boolean false selects 58 mm paper. A null or the string "false" fails
    // is_boolean(), so the test receipt is then laid out for 80 mm.
    const bool is58 = paper.is_boolean() && !paper.get<bool>();
    const QString sentTo =
        QStringLiteral("Test print sent to ") + textform::text(record, "lable", QStringLiteral("printer"));
    bool printed = false;
    try {
        // A lambda coroutine reads its captures through the closure object, so send and job are
        // named locals that live until the await on queued is over. As temporaries they could be
        // gone before the printing resumes.
        const LineAction send = [&]() -> QCoro::Task<> {
            if (print::isStarPrinter(printer.brand)) {
                StarPrinterHelper star(*this);
                printed = co_await star.printTestReceipt(buildStarDevice(printer), is58);
                if (printed)
                    CustomToast::showCustomToast(sentTo);
                co_return;
            }
            const QByteArray bytes = print::testPrintBytes(!is58);
            if (print::isMarlowenPrinter(printer.brand) && printer.type == QLatin1String("Bluetooth")) {
                // A refused connection returns without an exception, so printed stays false and
                // this toast is the only one shown.
                if (!co_await bounded(MarlowenPrinter::connect(printer.port), "connection")) {
                    CustomToast::showFailedCustomToast(l10n::tr("printer_setting_printer_connection_timed_out"));
                    co_return;
                }
                // The channel's answer is the print's outcome.
                if (!co_await bounded(MarlowenPrinter::printRawBytes(bytes), "print"))
                    throw std::runtime_error("the printer did not take the test print");
            } else {
                co_await sendBytesToPrinter(printer, bytes);
            }
            printed = true;
            CustomToast::showCustomToast(sentTo);
        };
        // Queued like every job, so it prints after what is already queued
        // for this printer; it waits on the printer's line alone.
        const PrintJob job = [&](print::PrintQueue::Turn turn) -> QCoro::Task<> {
            // The job is handed to the printer's line before the turn is passed on. Passing first
            // would let the next queued job reach the same line ahead of this one.
            auto sending = runOnLine(printer, send);
            turn.pass();
            co_await std::move(sending);
        };
        auto queued = enqueuePrint(job);
        co_await std::move(queued);
    } catch (...) {
        const QString error = failureText(std::current_exception());
        // The match relies on the wording that PrinterTransports::printBluetooth throws when the
        // adapter stays off. If that text changes, the user gets the general error toast instead.
        if (error.toLower().contains(QLatin1String("bluetooth is turned off")))
            CustomToast::showFailedCustomToast(l10n::tr("printer_setting_bluetooth_is_turned_off_please_turn_it"));
        else
            CustomToast::showFailedCustomToast(
                l10n::fillTokens(l10n::tr("printer_setting_error_printing_test_receipt"), {{"{reason}", error}}));
        printed = false;
    }
    co_return printed;
}
