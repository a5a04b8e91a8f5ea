#pragma once

#include <QHashFunctions>
#include <QString>

// One country of the country table.
class CountryModel {
public:
    CountryModel() = default;
    CountryModel(QString name, QString isoCode, QString dialCode, int minLength, int maxLength)
        : m_name(std::move(name)), m_isoCode(std::move(isoCode)), m_dialCode(std::move(dialCode)),
          m_minLength(minLength), m_maxLength(maxLength)
    {
    }

    const QString &name() const { return m_name; }
    // Two upper-case letters.
    const QString &isoCode() const { return m_isoCode; }
    // "+" and the digits of the calling code.
    const QString &dialCode() const { return m_dialCode; }
    // Digit limits of a national number (without the calling code).
    int minLength() const { return m_minLength; }
    int maxLength() const { return m_maxLength; }

    // "CountryModel(India, IN, +91)"
    QString toString() const { return QStringLiteral("CountryModel(%1, %2, %3)").arg(m_name, m_isoCode, m_dialCode); }

    // A country is its ISO code: name and limits take no part.
    bool operator==(const CountryModel &other) const { return m_isoCode == other.m_isoCode; }

private:
    QString m_name;
    QString m_isoCode;
    QString m_dialCode;
    int m_minLength = 0;
    int m_maxLength = 0;
};

inline size_t qHash(const CountryModel &country, size_t seed = 0)
{
    return qHash(country.isoCode(), seed);
}
