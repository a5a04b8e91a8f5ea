#pragma once

#include "admin_module/bio_link/model/bio_link_item_model.h"
#include "admin_module/bio_link/model/bio_link_section_model.h"
#include "admin_module/bio_link/model/bio_link_testimonials_model.h"
#include "admin_module/bio_link/model/career_job_model.h"
#include "admin_module/bio_link/model/faq_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <chrono>
#include <optional>

class ApiClient;

namespace biolink {

// Every call of the link page editor, on the main endpoint and (featured
// items) the admin endpoint. Keeps no state. Reads and deletions throw when
// the server refuses (the failure text, ": " and the reply or the status);
// a refused post answers false. A lost connection and a time-out throw
// OperationFailure with their kind.
class BioLinkRepository {
public:
    explicit BioLinkRepository(ApiClient &client);

    // How long a request may wait for its reply (10 seconds).
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Sections and page colours.
    QCoro::Task<QList<BioLinkSectionModel>> getBioLinkSection();
    QCoro::Task<bool> addBioLinkSection(nlohmann::ordered_json body);
    QCoro::Task<bool> updateBioLinkSection(nlohmann::ordered_json body);
    QCoro::Task<bool> updateBioLinkSectionImage(nlohmann::ordered_json body);
    QCoro::Task<bool> updateSectionStatus(int id, int status);
    QCoro::Task<bool> deleteSection(int id);
    QCoro::Task<QList<quint32>> getColorList();
    QCoro::Task<bool> updateWebsiteColor(QString wire);

    // Featured items and feedback.
    QCoro::Task<QList<BioLinkItemModel>> getSelectedItem(bool bestSelling);
    QCoro::Task<QList<BioLinkItemModel>> getCategoryListWithItem();
    QCoro::Task<bool> deleteSelectedItem(bool bestSelling, BioLinkItemModel item);
    QCoro::Task<bool> addSelectedItems(bool bestSelling, QList<BioLinkItemModel> items);
    QCoro::Task<bool> getWebsideStatus(bool bestSelling);
    QCoro::Task<bool> updateWebsideStatus(bool bestSelling, int status);
    QCoro::Task<QList<BioLinkFeedbackModel>> getFeedback();
    QCoro::Task<bool> deleteFeedback(qint64 id);

    // Job postings, positions and applications.
    QCoro::Task<QList<CareerJobModel>> getJobRequirement();
    QCoro::Task<bool> addJobRequirement(nlohmann::ordered_json body);
    QCoro::Task<bool> updateJobRequirement(nlohmann::ordered_json body);
    QCoro::Task<bool> deleteJobRequirement(int id);
    QCoro::Task<QList<JobCategoryModel>> getJobCategories();
    QCoro::Task<bool> addJobCategory(QString name);
    QCoro::Task<bool> deleteJobCategory(int id);
    QCoro::Task<QList<BioLinkJobApplicationModel>> getJobApplication(std::optional<int> jobId);
    QCoro::Task<bool> deleteJobApplication(qint64 id);

    // Testimonials.
    QCoro::Task<QList<BioLinkTestimonialsModel>> getTestimonials();
    QCoro::Task<bool> deleteTestimonial(int id);
    QCoro::Task<bool> updateTestimonialStatus(int id, int status);
    QCoro::Task<bool> addTestimonial(nlohmann::ordered_json body);
    QCoro::Task<bool> updateTestimonial(nlohmann::ordered_json body);
    QCoro::Task<bool> updateTestimonialImage(nlohmann::ordered_json body);

    // Questions and answers.
    QCoro::Task<QList<FaqModel>> getFaqDetails();
    QCoro::Task<QList<FaqCategoryModel>> getFaqCategories();
    QCoro::Task<bool> addFaq(nlohmann::ordered_json body);
    QCoro::Task<bool> updateFaq(nlohmann::ordered_json body);
    QCoro::Task<bool> updateFaqStatus(int id, int status);
    QCoro::Task<bool> deleteFaq(int id);

    // Where uploaded files (photos, résumés) are served: the admin
    // endpoint's host and "/Testimonials_Images/".
    static QString filesBaseUrl();

private:
    enum class Base { Main, Admin };
    // The four generic requests.
    QCoro::Task<nlohmann::ordered_json> get(Base base, QString path, QUrlQuery query, QString failureText);
    QCoro::Task<nlohmann::ordered_json> getItem(QString path, QUrlQuery query);
    QCoro::Task<bool> post(Base base, QString path, QUrlQuery query, std::optional<nlohmann::ordered_json> body);
    QCoro::Task<nlohmann::ordered_json> remove(QString path, QUrlQuery query, QString failureText);
    // Whether a read or deletion's reply says "success" true.
    QCoro::Task<bool> getFlag(Base base, QString path, QUrlQuery query, QString failureText);
    QCoro::Task<bool> removeFlag(QString path, QUrlQuery query, QString failureText);
    // A read's "data" rows on the main endpoint, each by `Record::fromJson`.
    template<typename Record>
    QCoro::Task<QList<Record>> getRows(QString path, QUrlQuery query, QString failureText);

    ApiClient &m_client;
    std::chrono::milliseconds m_timeout{10000};
};

}   // namespace biolink
