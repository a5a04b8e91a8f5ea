/*
 * Runs the server calls for postings, positions and applications, and holds their results next to
 * the choices of the posting form. Each request is a repository coroutine wrapped in
 * runOperation(), whose operation gets a name and, where one is used, a busy flag and a callback
 * that emits changed(). Accepted changes to postings reload the posting list. For an edit,
 * initForEdit() turns a posting's flags into texts, the setters alter them, and withFormChoices()
 * turns them back into flags. getJobCategories() should finish before initForEdit(), because the
 * chosen position is looked up in the loaded list.
 */
#include "admin_module/bio_link/controller/career_provider.h"

#include "admin_module/bio_link/controller/bio_link_operation.h"
#include "admin_module/bio_link/repository/bio_link_repository.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace biolink {

namespace {

using Json = nlohmann::ordered_json;

}   // namespace

CareerProvider::CareerProvider(BioLinkRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

const QStringList &CareerProvider::experienceChoices()
{
    // The index in this list is the experience flag: 0 for both, 1 for freshers, 2 for
    // experienced. withFormChoices() writes it by index, so a new order would change what is
    // saved, and the texts must match those in initForEdit().
    static const QStringList kChoices = {QStringLiteral("Both"), QStringLiteral("Fresher Only"),
                                         QStringLiteral("Experienced Only")};
    return kChoices;
}

std::optional<int> CareerProvider::chosenPositionId() const
{
    // The id comes first because setSelectedCategoryId() keeps it even when no loaded position
    // matches.
    if (m_selectedCategoryId)
        return m_selectedCategoryId;
    if (m_selectedCategory)
        return m_selectedCategory->id;
    return std::nullopt;
}

QCoro::Task<> CareerProvider::getJobRequirement()
{
    Operation operation =
        bioLinkOperation(QStringLiteral("getJobRequirement"), this, &m_isLoading, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        // The list is replaced only once the answer is in, so the earlier postings stay readable
        // during the request and remain if it throws.
        auto reading = m_repository.getJobRequirement();
        m_jobList = co_await std::move(reading);
    });
    co_await std::move(running);
}

// The shared path of addJobRequirement() and updateJobRequirement(), where `update` picks the
// repository call. The result stays false when the operation ends before an answer is stored.
QCoro::Task<bool> CareerProvider::savePosting(QString name, Json body, bool update)
{
    bool saved = false;
    Operation operation = bioLinkOperation(name, this, &m_isSaving, [this] { emit changed(); });
    // `body` and `saved` are captured by reference. They live in this coroutine's frame, so
    // `running` must be awaited here before the frame ends.
    auto running = runOperation(std::move(operation), [this, &body, update, &saved]() -> QCoro::Task<> {
        auto sending = update ? m_repository.updateJobRequirement(std::move(body))
                              : m_repository.addJobRequirement(std::move(body));
        const bool accepted = co_await std::move(sending);
        // A refused save leaves the list as it is. After an accepted one the reload is awaited
        // inside the saving operation, so `saved` is set only when the reload has finished.
        if (accepted) {
            auto reload = getJobRequirement();
            co_await std::move(reload);
        }
        saved = accepted;
    });
    co_await std::move(running);
    co_return saved;
}

QCoro::Task<bool> CareerProvider::addJobRequirement(Json body)
{
    return savePosting(QStringLiteral("addJobRequirement"), std::move(body), false);
}

QCoro::Task<bool> CareerProvider::updateJobRequirement(Json body)
{
    return savePosting(QStringLiteral("updateJobRequirement"), std::move(body), true);
}

QCoro::Task<> CareerProvider::deleteJobRequirement(int id)
{
    Operation operation =
        bioLinkOperation(QStringLiteral("deleteJobRequirement"), this, &m_isDeleting, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this, id]() -> QCoro::Task<> {
        auto deleting = m_repository.deleteJobRequirement(id);
        // A refusal only skips the reload; the caller gets no result to tell the two apart.
        if (co_await std::move(deleting)) {
            auto reload = getJobRequirement();
            co_await std::move(reload);
        }
    });
    co_await std::move(running);
}

QCoro::Task<> CareerProvider::getJobCategories()
{
    // No busy flag and no callback are passed, so the body emits changed() itself once the list is
    // stored.
    Operation operation = bioLinkOperation(QStringLiteral("getJobCategories"), this, nullptr, {});
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto reading = m_repository.getJobCategories();
        m_jobCategories = co_await std::move(reading);
        emit changed();
    });
    co_await std::move(running);
}

QCoro::Task<bool> CareerProvider::addJobCategory(QString name)
{
    bool added = false;
    Operation operation = bioLinkOperation(QStringLiteral("addJobCategory"), this, nullptr, {});
    auto running = runOperation(std::move(operation), [this, &name, &added]() -> QCoro::Task<> {
        auto adding = m_repository.addJobCategory(name);
        const bool accepted = co_await std::move(adding);
        // The answer is used only as yes or no, so the new position and its id have to come from
        // reading the list again.
        if (accepted) {
            auto reload = getJobCategories();
            co_await std::move(reload);
        }
        added = accepted;
    });
    co_await std::move(running);
    co_return added;
}

QCoro::Task<bool> CareerProvider::deleteJobCategory(int id)
{
    bool deleted = false;
    Operation operation = bioLinkOperation(QStringLiteral("deleteJobCategory"), this, nullptr, {});
    auto running = runOperation(std::move(operation), [this, id, &deleted]() -> QCoro::Task<> {
        auto deleting = m_repository.deleteJobCategory(id);
        deleted = co_await std::move(deleting);
        if (!deleted)
            co_return;
        // The row is dropped from memory without another read. If it is also the position found
        // for the form, the id and the position are both cleared.
        m_jobCategories.removeIf([id](const JobCategoryModel &category) { return category.id == id; });
        if (m_selectedCategory && m_selectedCategory->id == id)
            setSelectedCategoryId(std::nullopt);
        emit changed();
    });
    co_await std::move(running);
    co_return deleted;
}

void CareerProvider::setSelectedCategoryId(std::optional<int> id)
{
    m_selectedCategoryId = id;
    // Reset first, so that an id without a match does not keep the earlier position. With
    // positions 3 and 5 loaded, id 5 stores the id and the position, while id 9 stores the id
    // alone.
    m_selectedCategory.reset();
    if (id) {
        const auto found = std::find_if(m_jobCategories.begin(), m_jobCategories.end(),
                                        [&id](const JobCategoryModel &category) { return category.id == *id; });
        if (found != m_jobCategories.end())
            m_selectedCategory = *found;
    }
    emit changed();
}

void CareerProvider::setExperience(const QString &text)
{
    // The text is kept as given; one outside experienceChoices() counts as 0 in withFormChoices().
    m_selectedExperience = text;
    emit changed();
}

void CareerProvider::setCvOption(const QString &text)
{
    m_cvOption = text;
    emit changed();
}

void CareerProvider::setDocuments(const QString &text)
{
    // Works as a toggle. Starting from nothing, passing the resume text, the cover letter text and
    // the resume text again leaves only the cover letter.
    QStringList documents = m_selectedDocuments;
    if (documents.contains(text))
        documents.removeAll(text);
    else
        documents.append(text);
    m_selectedDocuments = std::move(documents);
    emit changed();
}

void CareerProvider::initForEdit(const CareerJobModel &posting)
{
    // This call already emits changed(), while the other choices still hold their earlier values;
    // the emit at the end announces the complete form.
    setSelectedCategoryId(posting.categoryId);
    // Any flag other than 1 or 2 becomes "Both", which withFormChoices() writes back as 0.
    m_selectedExperience = posting.experienceFlag == 1   ? QStringLiteral("Fresher Only")
                           : posting.experienceFlag == 2 ? QStringLiteral("Experienced Only")
                                                         : QStringLiteral("Both");
    QStringList documents;
    if (posting.resumeRequiredFlag == 1)
        documents.append(resumeRequired());
    if (posting.coverLatterRequiredFlag == 1)
        documents.append(coverLetterRequired());
    m_selectedDocuments = std::move(documents);
    m_cvOption = posting.coverLetterType == 1 ? uploadCoverLetter() : writeCoverLetter();
    emit changed();
}

void CareerProvider::resetForm()
{
    // The members are cleared directly rather than through setSelectedCategoryId(), so listeners
    // get one signal for the whole reset.
    m_selectedCategoryId.reset();
    m_selectedCategory.reset();
    m_selectedExperience = QStringLiteral("Both");
    m_selectedDocuments = QStringList();
    m_cvOption = uploadCoverLetter();
    emit changed();
}

CareerJobModel CareerProvider::withFormChoices(CareerJobModel posting) const
{
    // indexOf() gives -1 for an unknown text and max() lifts that to 0, "Both". "Experienced Only"
    // is at index 2, so its flag is 2.
    posting.experienceFlag = int(std::max<qsizetype>(0, experienceChoices().indexOf(m_selectedExperience)));
    posting.resumeRequiredFlag = m_selectedDocuments.contains(resumeRequired()) ? 1 : 0;
    posting.coverLatterRequiredFlag = m_selectedDocuments.contains(coverLetterRequired()) ? 1 : 0;
    // Of the two offered texts only the upload one contains "file", giving 1 for it and 0 for the
    // written letter. A rewording must keep that difference.
    posting.coverLetterType = m_cvOption.toLower().contains(QLatin1String("file")) ? 1 : 0;
    return posting;
}

QCoro::Task<> CareerProvider::getJobApplication(std::optional<int> jobId)
{
    Operation operation = bioLinkOperation(QStringLiteral("getJobApplication"), this, &m_isLoadingApplications,
                                           [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this, jobId]() -> QCoro::Task<> {
        auto reading = m_repository.getJobApplication(jobId);
        m_jobApplications = co_await std::move(reading);
    });
    co_await std::move(running);
}

QCoro::Task<bool> CareerProvider::deleteJobApplication(qint64 id)
{
    bool deleted = false;
    Operation operation = bioLinkOperation(QStringLiteral("deleteJobApplication"), this, &m_isDeletingApplication,
                                           [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this, id, &deleted]() -> QCoro::Task<> {
        auto deleting = m_repository.deleteJobApplication(id);
        deleted = co_await std::move(deleting);
        // The filter is read after the server has answered, so a position chosen while the
        // deletion ran decides which applications are loaded.
        if (deleted) {
            // The list the filter shows, not every position's.
            auto reload = getJobApplication(m_selectedFilterPositionId);
            co_await std::move(reload);
        }
    });
    co_await std::move(running);
    co_return deleted;
}

void CareerProvider::setSelectedFilterPositionId(int id)
{
    // Only stores the filter; the caller has to run getJobApplication() to load the matching
    // applications.
    m_selectedFilterPositionId = id;
    emit changed();
}

}   // namespace biolink
