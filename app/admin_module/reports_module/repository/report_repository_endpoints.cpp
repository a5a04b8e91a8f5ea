// The server-side name and keys of each report's query for a filter, from
// the shared report catalog.
#include "admin_module/reports_module/repository/report_repository.h"
#include "admin_module/reports_module/repository/report_wire.h"
#include "core/prefs/app_pref.h"

#include <QUrl>
#include <QUrlQuery>

namespace reports {

namespace {

using catalog::Form;
using catalog::Key;
using catalog::Role;
using catalog::Span;

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

// The form decides how a month is written: month 3 goes as "03" when the form asks for two digits
// and as "3" otherwise, while 11 is the same either way. The number is not range-checked here, so
// an unset month of 0 goes out as "00" or "0".
QString monthValue(const Form &form, int month)
{
    return form.twoDigitMonth ? QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) : QString::number(month);
}

}   // namespace

// Values are stored raw here; unpagedPath() does its own percent-encoding, so encoding them at
// this point would encode them twice in an export path.
ReportEndpoint ReportRepository::endpointOf(const catalog::Form &form,
                                            const std::function<QString(const catalog::Key &)> &valueOf)
{
    ReportEndpoint endpoint{latin(form.name), {}};
    for (const Key &key : form.sentKeys())
        endpoint.keys.append({latin(key.name), valueOf(key)});
    return endpoint;
}

ReportEndpoint ReportRepository::endpointOf(const catalog::Form &form, const KeyValues &given)
{
    const auto date = [&given](const std::optional<QDate> &day) {
        // One switch covers all the dates of a query, so a form never mixes "yyyy-MM-dd" with the
        // long form.
        return given.inDays ? reportwire::dayValue(day) : reportwire::dateValue(day);
    };
    const ReportQueryValues &values = given.values;
    return endpointOf(form, [&](const Key &key) -> QString {
        switch (key.role) {
        case Role::Shop:
            return given.shopId;
        case Role::Subject:
            return values.subject;
        case Role::Day:
            // The day comes from the KeyValues and not from the filter's own date, because
            // unpagedPath() may have put today in its place.
            return date(given.day);
        case Role::Start:
            return date(values.startDate);
        case Role::End:
            return date(values.endDate);
        case Role::Month:
            return monthValue(form, values.month);
        case Role::Year:
            return QString::number(values.year);
        case Role::Fixed:
            break;
        }
        // A fixed key ignores the filter and sends the text that the catalog holds for it.
        return latin(key.fixed);
    });
}

ReportEndpoint ReportRepository::pagedEndpoint(catalog::Report report, const ReportQueryValues &values)
{
    const catalog::Entry &entry = catalog::entry(report);
    const Form &form =
        catalog::pagedForm(report, catalog::periodSpan(values.period.toStdString(), entry.pagedThisMonthAndYear));
    // The KeyValues only refers to the filter's values, which is enough because endpointOf() reads
    // them all before it returns.
    return endpointOf(form, {values, reportwire::shopIdText(), values.date, form.inDays});
}

QString ReportRepository::unpagedPath(catalog::Report report, const ReportQueryValues &values, const QDate &today)
{
    const Form &form = catalog::unpagedForm(report, catalog::periodSpan(values.period.toStdString(), true));
    // A today or week form's day is the day picked, else today.
    const bool dayOrToday = form.span == Span::Today || form.span == Span::Week;
    const ReportEndpoint endpoint = endpointOf(form, {values, AppPref::getShopId().value_or(QString()),
                                                      dayOrToday ? values.date.value_or(today) : values.date, true});
    // Every value percent-encoded, so that a blank or an "&" in a search
    // text stays inside its value; an empty value still goes as "key=".
    QUrlQuery query;
    for (const auto &[key, value] : endpoint.keys) {
        // For example, "a&b c" becomes "a%26b%20c", so the "&" can't start a new key.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value));
        // QUrlQuery writes a null value as the bare key without "=", so a null text is replaced by
        // an empty one that is not null.
        query.addQueryItem(key, encoded.isNull() ? QStringLiteral("") : encoded);
    }
    // FullyEncoded keeps the escapes made above; the default form would turn "%20" back into a
    // blank.
    return QLatin1Char('/') + endpoint.name + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
}

}   // namespace reports
