#pragma once

#include <QString>

// A phone number as a form took it: the digits typed (without the calling
// code) and the chosen country.
class AppPhoneNumber {
public:
    AppPhoneNumber() = default;
    AppPhoneNumber(QString number, QString isoCode, QString dialCode)
        : m_number(std::move(number)), m_isoCode(std::move(isoCode)), m_dialCode(std::move(dialCode))
    {
    }

    const QString &number() const { return m_number; }
    const QString &isoCode() const { return m_isoCode; }
    const QString &dialCode() const { return m_dialCode; }   // with "+"

    // "AppPhoneNumber(+91 9876543210 [IN])"
    QString toString() const
    {
        return QStringLiteral("AppPhoneNumber(%1 %2 [%3])").arg(m_dialCode, m_number, m_isoCode);
    }

    bool operator==(const AppPhoneNumber &other) const = default;

private:
    QString m_number;
    QString m_isoCode;
    QString m_dialCode;
};
