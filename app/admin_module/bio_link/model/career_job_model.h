#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <optional>

namespace biolink {

// One job posting of the careers section.
struct CareerJobModel {
    int id = 0;   // 0 while being created
    int categoryId = 0;
    QString positionName;
    int noOfPosition = 0;
    int experienceFlag = 0;   // 0 both, 1 freshers only, 2 experienced only
    QString startSalary;
    QString endSalary;
    QString skills;
    QString description;
    int resumeRequiredFlag = 0;
    int coverLatterRequiredFlag = 0;
    int coverLetterType = 0;   // 1 uploaded as a file, 0 written

    // Throws on a value of another kind than its own (salaries: any kind).
    static CareerJobModel fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toAddJson() const;
    nlohmann::ordered_json toUpdateJson() const;
};

// One of the restaurant's positions, which postings take their titles from.
struct JobCategoryModel {
    int id = 0;
    QString positionName;
    int defaultPosition = 0;   // not 0: one the owner cannot delete

    static JobCategoryModel fromJson(const nlohmann::ordered_json &json);
};

// One candidate's application for a position.
struct BioLinkJobApplicationModel {
    QString candidateName;   // never empty
    QString mobileNo;
    QString emailId;
    QString positionName;
    qint64 applicationId = 0;
    QString resumeFile;           // a stored file name or a full link
    QString coverLetter;          // typed text, a stored file name or a full link
    qint64 coverLetterType = 0;   // 1 an uploaded file
    std::optional<QDateTime> createdDate;

    static BioLinkJobApplicationModel fromJson(const nlohmann::ordered_json &json);
    // "7 Mar 2026"; empty without a date.
    QString formattedDate() const;
    // `filesBase` ends with "/": stored names are appended to it.
    QString resumeUrl(const QString &filesBase) const;
    QString coverLetterUrl(const QString &filesBase) const;
    // A typed cover letter is shown, not downloaded.
    bool coverLetterIsText() const;
};

}   // namespace biolink
