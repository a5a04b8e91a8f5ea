#pragma once

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "marlowen_printer/marlowen_printer.h"
#include "print_module/helper/print_logger.h"
#include "support/test_print_log.h"
#include "print_module/service/print_page.h"
#include "shared/toast/custom_toast.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <exception>
#include <memory>

// The failure text of a task, empty when it succeeded. QCoro::waitFor
// never returns from a task that throws, so the tests wait for this.
template<typename T>
QCoro::Task<QString> failureOf(QCoro::Task<T> task)
{
    try {
        co_await task;
    } catch (const std::exception &e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return QString();
}

// The print tests' common start: the preferences, a print log of their own
// in `dir`, and toasts shown over `host`.
inline void startPrintTests(const QTemporaryDir &dir, QWidget &host)
{
    QCoro::waitFor(AppPref::init());
    testsupport::printLog().folder = dir.filePath(QStringLiteral("logs"));
    CustomToast::setHost(&host);
}

// The registry's client of the Marlowen plug-in in the print tests: the
// test's fake while one is given, else the channel client the program has.
class MarlowenSlot final : public MarlowenPrinterPlatform {
public:
    std::unique_ptr<MarlowenPrinterPlatform> current = std::make_unique<MethodChannelMarlowenPrinter>();

    QCoro::Task<bool> connect(QString address) override { return current->connect(std::move(address)); }
    QCoro::Task<bool> printRawBytes(QByteArray bytes) override { return current->printRawBytes(std::move(bytes)); }
    QCoro::Task<std::optional<QString>> resolveAddress(QString address) override
    {
        return current->resolveAddress(std::move(address));
    }
    QCoro::Task<> disconnect() override { return current->disconnect(); }
};

// Puts `fake` behind the registry's Marlowen client; null gives the channel
// client again.
inline void useMarlowen(std::unique_ptr<MarlowenPrinterPlatform> fake)
{
    auto *slot = dynamic_cast<MarlowenSlot *>(getIt().find<MarlowenPrinterPlatform>());
    if (!slot)
        slot = static_cast<MarlowenSlot *>(
            &getIt().registerInstance<MarlowenPrinterPlatform>(std::make_unique<MarlowenSlot>()));
    slot->current = fake ? std::move(fake) : std::make_unique<MethodChannelMarlowenPrinter>();
}

// A small one-page bill-like document for the printing tests.
inline QByteArray samplePage(int lines = 3, bool is80mm = true)
{
    using namespace printpage;
    QList<NodePtr> rows;
    for (int i = 0; i < lines; ++i)
        rows.append(
            row({flex(text(QStringLiteral("Item %1").arg(i), {})), fixed(45, text(QStringLiteral("1.00"), {}))}));
    return renderPdf(column(rows), rollPage(is80mm), Theme{});
}

// The stored JSON text of a LAN printer at the stand-in's port.
inline QString lanPrinterJson(quint16 port, bool is80mm, bool bill, bool kot, const QStringList &itemIds = {},
                              bool label = false)
{
    QString ids;
    for (const QString &id : itemIds)
        ids += (ids.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1Char('"') + id + QLatin1Char('"');
    return QStringLiteral(R"({"lable":"P%1","type":"LAN","id":"127.0.0.1","port":"%1","noCopies":1,)"
                          R"("kot":%2,"bill":%3,"label":%4,"80MM":%5,"categories":[%6]})")
        .arg(port)
        .arg(kot ? "true" : "false", bill ? "true" : "false", label ? "true" : "false", is80mm ? "true" : "false", ids);
}

// The preference "Remove: Onion, Spice: Hot" under an item, with group names
// printed or not: the lines printed under the item.
inline void addRemovalRows()
{
    QTest::addColumn<bool>("groupNames");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("group names off") << false << QStringList{"Remove: Onion", "Hot"};
    QTest::newRow("group names on") << true << QStringList{"Remove", "Onion", "Spice", "Hot"};
}
