// A total sales report of 5,000 rows in its table, as the report screen makes
// it (the items button of every row included), inside a scrolling column as
// the screen holds it, then scrolled down one window height at a time; each
// step is drawn at once. Prints the time to fill the table (goal: under
// 100 ms) and the time per page of rows, median and worst (goal: under
// 16 ms), on one core (taskset -c 0).
#include "admin_module/reports_module/controller/order_item_detail.h"
#include "admin_module/reports_module/repository/report_repository.h"
#include "admin_module/reports_module/view/screens/total_sales_report_screen.h"
#include "bench_timing.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QList<reports::TotalSalesModel> ordersOf(int count)
{
    const QStringList names{QStringLiteral("Viktor Patel"), QString(), QStringLiteral("Sami Ortega"),
                            QStringLiteral("Rosa Evans")};
    const QStringList methods{QStringLiteral("Dine In"), QStringLiteral("Take Away"), QStringLiteral("Home Delivery")};
    QList<reports::TotalSalesModel> rows;
    rows.reserve(count);
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 0));
    for (int i = 0; i < count; ++i) {
        reports::TotalSalesModel row;
        row.transDate = start.addSecs(qint64(i) * 600);
        row.orderId = QString::number(100000 + i);
        if (i % 3)
            row.posOrderId = QStringLiteral("T1-") + row.orderId;
        row.name = names[i % names.size()];
        row.mobileNo = row.name.isEmpty() ? QString() : QStringLiteral("555%1").arg(i, 7, 10, QLatin1Char('0'));
        row.paymentMethod = i % 2 ? QStringLiteral("Cash") : QStringLiteral("Card");
        row.deliveryMethodName = methods[i % methods.size()];
        row.totalAmount = 5 + (i % 97) * 1.37;
        row.totalTax = row.totalAmount * 0.05;
        row.discount = i % 5 ? 0 : 1;
        rows.append(row);
    }
    return rows;
}

}   // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int kRows = bench::sized(5000, 200);
    // The shop's decimals and date pattern, from a store of its own.
    QTemporaryDir home;
    AppPref::setStoreFile(home.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    ApiClient client{ApiSettings()};
    reports::ReportRepository repository(client);
    reports::OrderItemDetail items(repository);

    QWidget window;
    window.resize(1280, 800);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget(scroll);
    auto *pageColumn = new QVBoxLayout(page);
    auto *table = reports::TotalSalesReportScreen::makeTable(items, page);
    pageColumn->addWidget(table);
    pageColumn->addStretch(1);
    scroll->setWidget(page);
    column->addWidget(scroll);
    window.show();
    bench::settle();

    const QList<reports::TotalSalesModel> rows = ordersOf(kRows);
    QElapsedTimer filling;
    filling.start();
    table->setRows(rows);
    bench::settle();
    window.repaint();
    const double fillMs = double(filling.nsecsElapsed()) / 1e6;

    QScrollBar *bar = scroll->verticalScrollBar();
    const int step = scroll->viewport()->height();
    std::vector<double> pages;
    QImage frame(scroll->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (int at = 0; at + step <= bar->maximum(); at += step) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(at + step);
        bench::settle();
        // The page drawn as the screen draws it, its buttons included.
        scroll->viewport()->render(&frame);
        pages.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    if (pages.empty()) {
        std::printf("no page to scroll\n");
        return 1;
    }
    std::vector<double> sorted = pages;
    std::sort(sorted.begin(), sorted.end());
    std::printf("report table: %d rows filled in %.1f ms (goal < 100 ms)\n", kRows, fillMs);
    std::printf("scrolled page by page (%d pages of %d px): median %.2f ms, worst %.2f ms per page (goal < 16 ms)\n",
                int(pages.size()), step, sorted[sorted.size() / 2], sorted.back());
    return 0;
}
