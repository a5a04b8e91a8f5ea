#pragma once

#include <QString>
#include <QUrl>

namespace support {

// How the support team is reached: TABLORIX_SUPPORT_PHONE and
// TABLORIX_SUPPORT_EMAIL, else "support_phone" / "support_email" of the
// endpoints settings file, else the stand-in's demo values.
struct SupportContact {
    QString phone;   // as displayed
    QString email;

    static SupportContact fromSettings();

    // The phone's digits, for the links.
    QString phoneDigits() const;
    QUrl callLink() const;
    // The chat service's click-to-chat link with a greeting naming the shop
    // and its support pin.
    QUrl chatLink(const QString &shopName, const QString &shopId) const;
    QUrl mailLink() const;
};

}   // namespace support
