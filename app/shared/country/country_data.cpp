/*
 * Turns the constant arrays of countrytable into Qt values and answers lookups on them. Each array
 * is converted once, on first use, into a function-local static, so later calls share it and
 * returned row references stay valid until the program ends. The lookups by code go through
 * byIso(), which settles on one row; the tax and currency lookups then use that row's ISO code as
 * the key into maps of their own.
 */
#include "shared/country/country_data.h"

#include "shared/country/country_table.h"

#include <QHash>

namespace {

// An ISO code listed twice keeps its last text, since insert() replaces the earlier value.
QHash<QString, QString> codeTextMap(const auto &table)
{
    QHash<QString, QString> map;
    for (const countrytable::CodeText &entry : table)
        map.insert(QString::fromLatin1(entry.isoCode), QString::fromUtf8(entry.text));
    return map;
}

}   // namespace

const QList<CountryModel> &CountryData::countries()
{
    static const QList<CountryModel> rows = [] {
        QList<CountryModel> list;
        list.reserve(int(countrytable::kCountries.size()));
        for (const countrytable::CountryRow &row : countrytable::kCountries)
            list.append(CountryModel(QString::fromUtf8(row.name), QString::fromLatin1(row.isoCode),
                                     QString::fromLatin1(row.dialCode), row.minLength, row.maxLength));
        return list;
    }();
    return rows;
}

const CountryModel &CountryData::byIso(const std::optional<QString> &code)
{
    const QList<CountryModel> &rows = countries();
    if (!code || code->isEmpty())
        return rows.first();
    const QString wanted = code->trimmed().toUpper();
    for (const CountryModel &row : rows) {
        if (row.isoCode() == wanted)
            return row;
    }
    // Both spellings are compared: "91" fails as it stands but matches as "+91", while "+91"
    // matches directly.
    const QString withPlus = QLatin1Char('+') + wanted;
    for (const CountryModel &row : rows) {
        if (row.dialCode() == wanted || row.dialCode() == withPlus)
            return row;
    }
    return rows.first();
}

QString CountryData::dialCodeForIso(const std::optional<QString> &code)
{
    return byIso(code).dialCode();
}

QString CountryData::taxNameForIso(const std::optional<QString> &code)
{
    static const QHash<QString, QString> names = codeTextMap(countrytable::kTaxNames);
    return names.value(byIso(code).isoCode(), QStringLiteral("Tax"));
}

QString CountryData::taxIdLabelForIso(const std::optional<QString> &code)
{
    static const QHash<QString, QString> labels = codeTextMap(countrytable::kTaxIdLabels);
    const QString iso = byIso(code).isoCode();
    const auto label = labels.constFind(iso);
    if (label != labels.constEnd())
        return *label;
    // Without a label of its own the country gets its tax name plus " Number", so "GST" gives "GST
    // Number"; the names in noNumber give "Tax ID" instead.
    const QString taxName = taxNameForIso(iso);
    static const QStringList noNumber = {QStringLiteral("Tax"), QStringLiteral("No Tax"), QStringLiteral("No VAT"),
                                         QStringLiteral("No GST")};
    if (noNumber.contains(taxName))
        return QStringLiteral("Tax ID");
    return taxName + QLatin1String(" Number");
}

QString CountryData::currencySymbolForIso(const std::optional<QString> &code)
{
    static const QHash<QString, QString> symbols = codeTextMap(countrytable::kCurrencySymbols);
    return symbols.value(byIso(code).isoCode(), QStringLiteral("$"));
}
