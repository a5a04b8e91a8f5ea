#pragma once

#include "print_module/service/print_plugin.h"

#include <QImage>

// The plug-in's side of the print interfaces, over Qt PDF, ZXing's writer,
// libqrencode and Qt Bluetooth.
namespace print_backend {

int pdfPageCount(const QByteArray &pdf);
QImage renderPdfPage(const QByteArray &pdf, int index, int widthPx);
print::BarcodeModules code128(const QString &payload);
print::BarcodeModules qr(const QByteArray &utf8, int level);
print::BleAdapter *makeBleAdapter();

}   // namespace print_backend
