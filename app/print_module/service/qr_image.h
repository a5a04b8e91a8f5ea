#pragma once

#include <QByteArray>
#include <QString>

namespace print {

// A 200 × 200 PNG of the QR code (level M) of the trimmed text encoded as
// a full address, black modules on a transparent background; empty bytes
// on any error.
QByteArray qrCodePng(const QString &text);

}   // namespace print
