/*
 * Declares an object that is read through const getters, changed through setters and coroutines,
 * and observed through one signal. Server data sits beside the form's state, with separate flags
 * for loading, saving and deleting. The form is held as texts and an optional position id, which
 * are converted to and from a posting's numeric flags. Coroutines returning bool tell whether the
 * request was accepted; the others leave their outcome in the members.
 */
#pragma once

#include "admin_module/bio_link/model/career_job_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace biolink {

class BioLinkRepository;

// The job postings, the restaurant's positions, the applications and the
// choices of the one posting form that is open.
class CareerProvider : public QObject {
    Q_OBJECT

public:
    // The repository is held by reference, so it must outlive this object and its running
    // coroutines.
    explicit CareerProvider(BioLinkRepository &repository, QObject *parent = nullptr);

    static const QStringList &experienceChoices();   // "Both", "Fresher Only", "Experienced Only"
    // These texts are also the values that the form's choices are compared with, so pass them to
    // setDocuments() and setCvOption() instead of writing the wording again.
    static QString resumeRequired() { return QStringLiteral("Resume Required"); }
    static QString coverLetterRequired() { return QStringLiteral("Cover Letter Required"); }
    static QString uploadCoverLetter() { return QStringLiteral("Upload Cover Letter File"); }
    static QString writeCoverLetter() { return QStringLiteral("Write Cover Letter"); }

    const QList<CareerJobModel> &jobList() const { return m_jobList; }
    bool isLoading() const { return m_isLoading; }
    const QList<JobCategoryModel> &jobCategories() const { return m_jobCategories; }
    // Empty while the chosen id has no match among the loaded positions, so selectedCategoryId()
    // can hold a value when this does not.
    const std::optional<JobCategoryModel> &selectedCategory() const { return m_selectedCategory; }
    std::optional<int> selectedCategoryId() const { return m_selectedCategoryId; }
    // The form's position: the chosen id, else the chosen position's.
    std::optional<int> chosenPositionId() const;
    const QString &selectedExperience() const { return m_selectedExperience; }
    // In the order the documents were ticked.
    const QStringList &selectedDocuments() const { return m_selectedDocuments; }
    bool isDeleting() const { return m_isDeleting; }
    bool isSaving() const { return m_isSaving; }
    const QString &cvOption() const { return m_cvOption; }
    const QList<BioLinkJobApplicationModel> &jobApplications() const { return m_jobApplications; }
    bool isLoadingApplications() const { return m_isLoadingApplications; }
    int selectedFilterPositionId() const { return m_selectedFilterPositionId; }
    bool isDeletingApplication() const { return m_isDeletingApplication; }

    QCoro::Task<> getJobRequirement();
    QCoro::Task<bool> addJobRequirement(nlohmann::ordered_json body);
    QCoro::Task<bool> updateJobRequirement(nlohmann::ordered_json body);
    QCoro::Task<> deleteJobRequirement(int id);
    QCoro::Task<> getJobCategories();
    QCoro::Task<bool> addJobCategory(QString name);
    QCoro::Task<bool> deleteJobCategory(int id);
    void setSelectedCategoryId(std::optional<int> id);
    void setExperience(const QString &text);
    void setCvOption(const QString &text);
    // Takes one document per call; a second call with the same text unticks it.
    void setDocuments(const QString &text);
    void initForEdit(const CareerJobModel &posting);
    void resetForm();
    // The form's choices as a posting's flags (experience, documents, cover letter).
    CareerJobModel withFormChoices(CareerJobModel posting) const;

    // Applications: all positions with none or 0, else one position's.
    QCoro::Task<> getJobApplication(std::optional<int> jobId = std::nullopt);
    QCoro::Task<bool> deleteJobApplication(qint64 id);
    void setSelectedFilterPositionId(int id);

signals:
    // Carries no detail about what changed, so listeners have to read the getters again.
    void changed();

private:
    QCoro::Task<bool> savePosting(QString name, nlohmann::ordered_json body, bool update);

    BioLinkRepository &m_repository;
    QList<CareerJobModel> m_jobList;
    bool m_isLoading = false;
    QList<JobCategoryModel> m_jobCategories;
    std::optional<JobCategoryModel> m_selectedCategory;
    std::optional<int> m_selectedCategoryId;
    // The starting values of the form's choices equal those resetForm() restores; change both
    // together.
    QString m_selectedExperience = QStringLiteral("Both");
    QStringList m_selectedDocuments;
    bool m_isDeleting = false;
    bool m_isSaving = false;
    QString m_cvOption = QStringLiteral("Upload Cover Letter File");
    QList<BioLinkJobApplicationModel> m_jobApplications;
    bool m_isLoadingApplications = false;
    // Also decides what is reloaded after an application is deleted; the initial 0 then asks for
    // all positions.
    int m_selectedFilterPositionId = 0;
    bool m_isDeletingApplication = false;
};

}   // namespace biolink
