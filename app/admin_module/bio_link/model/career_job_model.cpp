/*
 * Converts job postings, positions and candidates' applications between the back end's JSON and
 * records. Postings and positions are read by kind: null or absent values take defaults and
 * another kind throws. Applications are read loosely, with values of any kind taken as text and
 * dates tried in several forms, so one odd value does not fail the list. The application's
 * remaining methods build what is displayed, and they depend on coverLetterType to tell a stored
 * file from typed text.
 */
#include "admin_module/bio_link/model/career_job_model.h"

#include "core/utils/json_utils.h"
#include "admin_module/bio_link/model/bio_link_json.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace biolink {

using Json = nlohmann::ordered_json;
using wire::requireMap;

namespace {

// Null and absent both end as 0, so a caller cannot tell a missing number from a real zero.
int integerAt(const Json &row, const char *key)
{
    return wire::optionalInteger(wire::at(row, key), key).value_or(0);
}

QString textAt(const Json &row, const char *key)
{
    return wire::optionalText(wire::at(row, key), key);
}

QString anyTextAt(const Json &row, const char *key)
{
    return wire::anyText(wire::at(row, key));
}

// Takes an id sent as a number or as text: 42 and " 42 " both give 42, while null, "" and "4.5"
// give 0. It does not throw on text it cannot read, unlike integerAt.
qint64 looseInteger(const Json &row, const char *key)
{
    const Json &value = wire::at(row, key);
    if (value.is_number_integer())
        return value.get<qint64>();
    bool ok = false;
    const qint64 parsed = anyTextAt(row, key).trimmed().toLongLong(&ok);
    return ok ? parsed : 0;
}

}   // namespace

CareerJobModel CareerJobModel::fromJson(const Json &json)
{
    requireMap(json);
    CareerJobModel job;
    job.id = integerAt(json, "id");
    job.categoryId = integerAt(json, "category_id");
    job.positionName = textAt(json, "position_name");
    job.noOfPosition = integerAt(json, "no_of_position");
    job.experienceFlag = integerAt(json, "experience_flag");
    // Salaries are kept as text because they may arrive as either kind: 15000 and "15000" both
    // become "15000".
    job.startSalary = anyTextAt(json, "start_salary");
    job.endSalary = anyTextAt(json, "end_salary");
    job.skills = textAt(json, "skills");
    job.description = textAt(json, "description");
    job.resumeRequiredFlag = integerAt(json, "resume_required_flag");
    job.coverLatterRequiredFlag = integerAt(json, "cover_latter_required_flag");
    job.coverLetterType = integerAt(json, "cover_letter_type");
    return job;
}

Json CareerJobModel::toAddJson() const
{
    // Neither id nor position_name is written: the posting's title is given through category_id.
    // Salaries go out as text even when they were read as numbers.
    return Json{{"category_id", categoryId},
                {"no_of_position", noOfPosition},
                {"experience_flag", experienceFlag},
                {"start_salary", jsonutil::toStd(startSalary)},
                {"end_salary", jsonutil::toStd(endSalary)},
                {"skills", jsonutil::toStd(skills)},
                {"description", jsonutil::toStd(description)},
                {"resume_required_flag", resumeRequiredFlag},
                {"cover_latter_required_flag", coverLatterRequiredFlag},
                {"cover_letter_type", coverLetterType}};
}

Json CareerJobModel::toUpdateJson() const
{
    // The id goes in first and ordered_json keeps insertion order, so it leads the body, followed
    // by the fields in toAddJson's order. A field added to toAddJson is therefore sent by updates
    // too.
    Json body{{"id", id}};
    const Json fields = toAddJson();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        body[it.key()] = it.value();
    return body;
}

JobCategoryModel JobCategoryModel::fromJson(const Json &json)
{
    requireMap(json);
    JobCategoryModel category;
    category.id = integerAt(json, "id");
    category.positionName = textAt(json, "position_name");
    category.defaultPosition = integerAt(json, "default_position");
    return category;
}

BioLinkJobApplicationModel BioLinkJobApplicationModel::fromJson(const Json &json)
{
    requireMap(json);
    BioLinkJobApplicationModel application;
    const Json &created = textform::at(json, "created_date");
    std::optional<QString> dateText;
    // The date comes either as a map holding it under "value" or as a plain text. Any other kind
    // leaves dateText unset and the application without a date.
    if (created.is_object() && !textform::at(created, "value").is_null())
        dateText = anyTextAt(created, "value");
    else if (created.is_string())
        dateText = jsonutil::toQString(created.get<std::string>());
    if (dateText) {
        // The forms are tried in turn, and a day without a time counts from its start. A text that
        // fits none of them leaves createdDate empty instead of throwing.
        QDateTime when = QDateTime::fromString(*dateText, Qt::ISODateWithMs);
        if (!when.isValid())
            when = QDateTime::fromString(*dateText, Qt::ISODate);
        if (!when.isValid()) {
            const QDate day = QDate::fromString(*dateText, Qt::ISODate);
            if (day.isValid())
                when = day.startOfDay();
        }
        if (when.isValid())
            application.createdDate = when;
    }
    const QString first = anyTextAt(json, "name").trimmed();
    const QString last = anyTextAt(json, "last_name").trimmed();
    // The outer trim covers a missing first name: "" and "Lee" give "Lee", not " Lee". With both
    // parts empty the translated placeholder below is used, which keeps candidateName filled.
    QString name = last.isEmpty() ? first : (first + QLatin1Char(' ') + last).trimmed();
    application.candidateName = name.isEmpty() ? l10n::tr("bio_link_candidate") : name;
    application.mobileNo = anyTextAt(json, "mobile_no");
    application.emailId = anyTextAt(json, "email_id");
    application.positionName = anyTextAt(json, "position_name");
    application.resumeFile = anyTextAt(json, "resume_file");
    application.coverLetter = anyTextAt(json, "cover_letter");
    // Both numbers go through looseInteger, so a cover_letter_type sent as "1" still counts as an
    // uploaded file.
    application.applicationId = looseInteger(json, "id");
    application.coverLetterType = looseInteger(json, "cover_letter_type");
    return application;
}

QString BioLinkJobApplicationModel::formattedDate() const
{
    if (!createdDate)
        return QString();
    static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate day = createdDate->date();
    // Months count from 1 and the table from 0, so March, month 3, reads kMonths[2]. The names are
    // fixed English ones, whatever the locale. createdDate must hold a valid date, as fromJson
    // ensures, because month() is 0 for an invalid one.
    return QStringLiteral("%1 %2 %3")
        .arg(day.day())
        .arg(QLatin1String(kMonths[day.month() - 1]))
        .arg(day.year(), 4, 10, QLatin1Char('0'));
}

QString BioLinkJobApplicationModel::resumeUrl(const QString &filesBase) const
{
    // An empty resumeFile gives filesBase alone, so a result that is not empty does not prove
    // there is a résumé.
    return resumeFile.startsWith(QLatin1String("http")) ? resumeFile : filesBase + resumeFile;
}

QString BioLinkJobApplicationModel::coverLetterUrl(const QString &filesBase) const
{
    // The base is added for uploaded files alone. Typed text comes back unchanged, so
    // coverLetterIsText has to be asked before the result is used as an address.
    if (coverLetterType == 1 && !coverLetter.startsWith(QLatin1String("http")))
        return filesBase + coverLetter;
    return coverLetter;
}

bool BioLinkJobApplicationModel::coverLetterIsText() const
{
    // A letter of another type that starts with "http" counts as a link, not as text to show.
    return coverLetterType != 1 && !coverLetter.startsWith(QLatin1String("http"));
}

}   // namespace biolink
