#include "shared/country/country_code_helper.h"

#include "shared/country/country_data.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace {

struct DialMap {
    QHash<QString, QStringList> dialToIso;   // calling code without "+" -> ISO codes, in order
    QHash<QString, QString> isoToDial;
};

// Built once from the table, with the codes that differ from it: shared
// codes list one country (or an order of their own), and a few codes name
// places that are not rows of the table.
DialMap buildDialMap()
{
    const QSet<QString> ownEntries = {
        "US",
        "CA",
        "PR",
        "RU",
        "KZ",
        "GB",
        "NO",
        "AU",
        "NZ",
        "RE",
        "FK",
        "GP",
        "CW",
        "NF",
        // No entry at all.
        "SJ",
        "CX",
        "CC",
        "PN",
        "YT",
        "GS",
        "BL",
        "MF",
        "AN",
        "AQ",
        "IO",
        "XK",
    };
    const QList<QPair<QString, QStringList>> explicitEntries = {
        {"1", {"US", "CA"}}, {"7", {"RU", "KZ"}}, {"44", {"GB", "JE", "GG", "IM"}},
        {"1787", {"PR"}},    {"379", {"VA"}},     {"47", {"NO"}},
        {"61", {"AU"}},      {"64", {"NZ"}},      {"262", {"RE"}},
        {"500", {"FK"}},     {"590", {"GP"}},     {"599", {"CW"}},
        {"672", {"NF"}},
    };

    DialMap map;
    for (const CountryModel &row : CountryData::countries()) {
        if (!ownEntries.contains(row.isoCode()))
            map.dialToIso.insert(row.dialCode().mid(1), {row.isoCode()});
    }
    for (const auto &[dial, isos] : explicitEntries)
        map.dialToIso.insert(dial, isos);
    for (auto it = map.dialToIso.constBegin(); it != map.dialToIso.constEnd(); ++it) {
        for (const QString &iso : it.value())
            map.isoToDial.insert(iso, it.key());
    }
    return map;
}

const DialMap &dialMap()
{
    static const DialMap map = buildDialMap();
    return map;
}

}   // namespace

std::optional<QString> CountryCodeHelper::getDialCodeFromIso(const std::optional<QString> &isoCode)
{
    if (!isoCode)
        return std::nullopt;
    const auto it = dialMap().isoToDial.constFind(isoCode->toUpper());
    if (it == dialMap().isoToDial.constEnd())
        return std::nullopt;
    return QLatin1Char('+') + *it;
}

std::optional<QString> CountryCodeHelper::getIsoFromDialCode(const std::optional<QString> &dialCode)
{
    if (!dialCode)
        return std::nullopt;
    QString key = *dialCode;
    key.remove(QLatin1Char('+'));
    key = key.trimmed();
    const auto it = dialMap().dialToIso.constFind(key);
    if (it == dialMap().dialToIso.constEnd() || it->isEmpty())
        return std::nullopt;
    return it->first();
}
