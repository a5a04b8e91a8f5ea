// The customer bill of 60 item lines as one dispatch prints it: built
// (billDocument), laid out and drawn at 576 dots, rasterised and cut into
// raster bands. Goal: at most 50 ms on one core (taskset -c 0). The way
// through a PDF (buildBillPdf, rendered) is timed beside it, for the preview.
#include "bench_timing.h"
#include "core/prefs/app_pref.h"
#include "print_module/controller/bill_layout.h"
#include "print_module/helper/printing_method_helper.h"
#include "print_module/labels/print_labels.h"
#include "print_module/service/pdf_rasterizer.h"
#include "print_module/service/print_page.h"
#include "print_module/service/print_plugin.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>

#include <algorithm>
#include <ctime>

namespace {

print::BillInputs billOf60Lines()
{
    PrintingObj data;
    data.orderId = QStringLiteral("10421");
    data.tableNo = QStringLiteral("T12");
    data.orderDetails.deliveryMethod = QStringLiteral("Dine In");
    data.orderDetails.paymentMethod = QStringLiteral("Cash");
    double subtotal = 0;
    for (int i = 0; i < 60; ++i) {
        orders::OrderItemModel item;
        item.orderItemId = 100 + i;
        item.orderItemName = QStringLiteral("Chicken tikka wrap %1").arg(i + 1);
        item.orderItemQty = i % 3 + 1;
        item.orderItemPrice = 6.5;
        item.itemCartSubTotal = item.orderItemQty * 6.5;
        if (i % 4 == 0)
            item.itemNotes = QStringLiteral("Extra cheese, no onion");
        subtotal += item.itemCartSubTotal;
        data.items.append(item);
    }
    orders::OrderTaxModel tax;
    tax.taxName = QStringLiteral("GST");
    tax.taxPercentage = 5;
    tax.taxAmount = subtotal * 0.05;
    data.taxes = {tax};
    data.orderDetails.subtotalAmount = subtotal;
    data.orderDetails.totalAmount = subtotal + tax.taxAmount;

    print::BillInputs in;
    in.items = data.items;
    in.taxes = data.taxes;
    in.primaryLabels = printlabels::labelsFor(QStringLiteral("en"));
    in.order = OrderInfo::of(data, data.orderId, true);
    in.netTotal = PrintingMethodHelper::getRoundOffValue(in.order.total);
    in.settings = print::PrintSettings::fromPrefs(QStringLiteral("80MM"));
    in.shop.shopName = QStringLiteral("The Copper Kettle");
    in.shop.shopAddress = QStringLiteral("12 Harbour Road, Portside");
    return in;
}

// Processor time of the whole process: with one worker thread and the bench
// pinned to one core, the work of one dispatch whatever else the machine runs.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The app's code is linked in here, away from the plug-ins beside app.so.
    print::printPlugin().setFile(QStringLiteral(TABLORIX_DATA_DIR "/printing.so"));
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QTemporaryDir dir;
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    const print::BillInputs bill = billOf60Lines();

    const int runs = bench::sized(30, 2);
    QList<double> total, totalCpu;
    // The steps one by one, to show where the time goes.
    QList<double> build, draw, raster, viaPdf;
    qsizetype bytes = 0;
    int rows = 0;
    for (int i = 0; i < runs + 3; ++i) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = cpuMs();
        const QByteArray escPos =
            QCoro::waitFor(print::PdfRasterizer::toEscPosBytes(print::billDocument(bill), false, false));
        const double all = clock.nsecsElapsed() / 1e6;
        const double allCpu = cpuMs() - cpuStart;
        bytes = escPos.size();

        double at = cpuMs();
        const auto step = [&at](QList<double> &into) {
            const double now = cpuMs();
            into.append(now - at);
            at = now;
        };
        const printpage::Document document = print::billDocument(bill);
        step(build);
        const QImage page = document.image(576);
        step(draw);
        const QByteArray bands = print::PdfRasterizer::rasterImage(page);
        step(raster);
        const QImage rendered = printpage::renderPdfPage(print::buildBillPdf(bill), 0, 576);
        step(viaPdf);
        rows = page.height();
        if (rendered.height() != rows)
            qWarning("the drawn page is %d rows, the PDF's %d", rows, rendered.height());
        if (i < 3) {
            for (QList<double> *list : {&build, &draw, &raster, &viaPdf})
                list->removeLast();
            continue;   // warm-up: fonts and the PDF renderer load once
        }
        total.append(all);
        totalCpu.append(allCpu);
    }
    QTextStream out(stdout);
    out << "bill of 60 lines, 576 dots x " << rows << " rows, " << bytes << " bytes of ESC/POS\n";
    out << "steps (median processor time): billDocument " << QString::number(median(build), 'f', 1)
        << " ms, lay out and draw " << QString::number(median(draw), 'f', 1) << " ms, rasterise and band "
        << QString::number(median(raster), 'f', 1) << " ms; through a PDF (buildBillPdf and render) "
        << QString::number(median(viaPdf), 'f', 1) << " ms\n";
    out << "build, draw, rasterise and band: median " << QString::number(median(total), 'f', 1) << " ms ("
        << QString::number(median(totalCpu), 'f', 1) << " ms of processor time), worst "
        << QString::number(*std::max_element(total.cbegin(), total.cend()), 'f', 1) << " ms (goal at most 50 ms)\n";
    return 0;
}
