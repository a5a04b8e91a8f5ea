#pragma once

#include "print_module/controller/printer_provider.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPdfDocument>
#include <QString>

// Saved printers of the Star brand take the page itself, so a provider that
// answers for the Star SDK sees every document as the printer would get it.
class PdfCapturingPrinter : public PrinterProvider {
public:
    struct Page {
        QString printer;
        QByteArray pdf;
    };
    QList<Page> pages;

    QCoro::Task<bool> sendPdfToStarPrinter(print::PrinterConfig printer, QByteArray pdfBytes) override
    {
        pages.append({printer.lable, pdfBytes});
        co_return true;
    }
    QStringList printersServed() const
    {
        QStringList names;
        for (const Page &page : pages)
            names << page.printer;
        return names;
    }
};

// The stored JSON text of a Star printer with the given roles.
inline QString capturedPrinterJson(const QString &name, bool is80mm, bool bill, bool kot, bool label,
                                   bool endDay = true)
{
    return QStringLiteral(
               R"({"lable":"%1","brand":"Star Printer","type":"LAN","id":"127.0.0.1","port":"9","noCopies":1,)"
               R"("kot":%2,"bill":%3,"label":%4,"endDay":%5,"80MM":%6,"categories":[]})")
        .arg(name, kot ? "true" : "false", bill ? "true" : "false", label ? "true" : "false", endDay ? "true" : "false",
             is80mm ? "true" : "false");
}

// Runs `read` on the loaded document.
template<typename Read>
auto withPdf(const QByteArray &pdf, Read read)
{
    QByteArray copy = pdf;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    return read(doc);
}

// The text of the first page, lines as the PDF reader gives them.
inline QString pdfTextOf(const QByteArray &pdf)
{
    return withPdf(pdf, [](QPdfDocument &doc) { return doc.getAllText(0).text(); });
}

inline QSizeF pdfPageSize(const QByteArray &pdf)
{
    return withPdf(pdf, [](QPdfDocument &doc) { return doc.pagePointSize(0); });
}
