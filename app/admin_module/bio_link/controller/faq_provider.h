#pragma once

#include "admin_module/bio_link/model/faq_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>

namespace biolink {

class BioLinkRepository;

// The questions and answers of the link page, their categories, the list's
// category filter and the categories ticked in the open form.
class FaqProvider : public QObject {
    Q_OBJECT

public:
    explicit FaqProvider(BioLinkRepository &repository, QObject *parent = nullptr);

    const QList<FaqCategoryModel> &categories() const { return m_categories; }
    const QList<FaqModel> &faqs() const { return m_faqs; }
    bool isLoading() const { return m_isLoading; }
    int selectedFilterCategoryId() const { return m_selectedFilterCategoryId; }
    bool isStatusBusy(int id) const { return m_selectedFaqIds.contains(id); }
    bool isDeleting() const { return m_isDeleting; }
    // In the order they were ticked.
    const QList<int> &selectedFaqCategoryIds() const { return m_selectedFaqCategoryIds; }
    bool isSaving() const { return m_isSaving; }

    // Leaves the loading flag to fetchFaqs(), which always follows.
    QCoro::Task<> fetchCategories();
    QCoro::Task<> fetchFaqs();
    QList<FaqModel> filteredFaqs() const;
    // Adds an entry whose id is 0, updates any other.
    QCoro::Task<bool> addFaq(FaqModel faq);
    QCoro::Task<> updateFaqStatus(int id, int status);
    QCoro::Task<> deleteFaq(int id);
    void setSelectedFilterCategoryId(int id);
    void setSelectedFaqCategoryIds(int id);
    void clearSelectedFaqCategoryIds();
    void setSelectedFaqIds(int id);

signals:
    void changed();

private:
    void setLoading();

    BioLinkRepository &m_repository;
    QList<FaqCategoryModel> m_categories;
    QList<FaqModel> m_faqs;
    bool m_isLoading = false;
    int m_selectedFilterCategoryId = 0;
    QSet<int> m_selectedFaqIds;
    bool m_isDeleting = false;
    QList<int> m_selectedFaqCategoryIds;
    bool m_isSaving = false;
};

}   // namespace biolink
