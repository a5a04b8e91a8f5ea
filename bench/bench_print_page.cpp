// A 576-dot bill page of 60 item lines: laid out into a PDF, rendered back
// and rasterised into ESC/POS bytes, as one dispatch does. Goal: under 50 ms.
#include "core/prefs/app_pref.h"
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

using namespace printpage;

namespace {

NodePtr billPage()
{
    TextStyle body;
    TextStyle bold;
    bold.bold = true;
    TextStyle title = bold;
    title.size = 14;
    TextStyle small;
    small.size = 8;
    TextOptions right;
    right.align = Align::Right;
    TextOptions clipped;
    clipped.maxLines = 4;
    QList<NodePtr> blocks{center(text(QStringLiteral("The Copper Kettle"), title)),
                          center(text(QStringLiteral("12 Harbour Road, Portside"), small)), divider(),
                          center(text(QStringLiteral("Invoice No: 10421"), bold)), divider(),
                          row({flex(text(QStringLiteral("Item"), bold)), fixed(25, text(QStringLiteral("Qty"), bold, right)),
                               fixed(40, text(QStringLiteral("Rate"), bold, right)),
                               fixed(45, text(QStringLiteral("Amount"), bold, right))}),
                          divider()};
    for (int i = 0; i < 60; ++i) {
        blocks.append(box(row({flex(text(QStringLiteral("Chicken tikka wrap %1").arg(i + 1), bold, clipped)),
                               fixed(25, text(QString::number(i % 3 + 1), body, right)),
                               fixed(40, text(QStringLiteral("6.50"), body, right)),
                               fixed(45, text(QString::number((i % 3 + 1) * 6.5, 'f', 2), body, right))}),
                          BoxStyle{0, 1, 0, 1, 0, 0, 0, std::nullopt, false}));
        if (i % 4 == 0)
            blocks.append(text(QStringLiteral(" Extra cheese, no onion"), small));
    }
    blocks.append(divider());
    blocks.append(row({flex(text(QStringLiteral("Net Total:"), title)), autoCell(text(QStringLiteral("$ 780.00"), title))}));
    blocks.append(center(text(QStringLiteral("Thank You Visit Again"), bold)));
    return column(blocks);
}

} // namespace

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

    constexpr int runs = 40;
    QList<double> layout, raster;
    qsizetype bytes = 0;
    for (int i = 0; i < runs + 3; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QByteArray pdf = renderPdf(billPage(), rollPage(true), Theme{});
        const double laidOut = clock.nsecsElapsed() / 1e6;
        const QByteArray escPos = QCoro::waitFor(print::PdfRasterizer::toEscPosBytes(pdf, false, false));
        const double total = clock.nsecsElapsed() / 1e6;
        bytes = escPos.size();
        if (i < 3)
            continue; // warm-up: fonts and the PDF renderer load once
        layout.append(laidOut);
        raster.append(total);
    }
    std::sort(layout.begin(), layout.end());
    std::sort(raster.begin(), raster.end());
    QTextStream out(stdout);
    out << "bill page of 60 lines, 576 dots, " << bytes << " bytes of ESC/POS\n";
    out << "layout and PDF: median " << QString::number(layout.at(runs / 2), 'f', 1) << " ms\n";
    out << "layout, render and rasterise: median " << QString::number(raster.at(runs / 2), 'f', 1) << " ms, worst "
        << QString::number(raster.last(), 'f', 1) << " ms (goal under 50 ms)\n";
    return 0;
}
