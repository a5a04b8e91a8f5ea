/*
 * Loads the FAQ categories and entries, joins them in memory and sends edits of entries to the
 * server. fetchCategories() has to finish before fetchFaqs(), which counts the entries of each
 * loaded category and takes the category names from there. Both raise the same loading flag, but
 * only fetchFaqs() lowers it. After an accepted request, deleteFaq() reloads the entries,
 * updateFaqStatus() patches the one in memory and addFaq() leaves the list alone.
 */
#include "admin_module/bio_link/controller/faq_provider.h"

#include "admin_module/bio_link/controller/bio_link_operation.h"
#include "admin_module/bio_link/repository/bio_link_repository.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace biolink {

FaqProvider::FaqProvider(BioLinkRepository &repository, QObject *parent) : QObject(parent), m_repository(repository) {}

void FaqProvider::setLoading()
{
    // Returns without a signal when loading is already on, so fetchCategories() followed by
    // fetchFaqs() announces the start once.
    if (m_isLoading)
        return;
    m_isLoading = true;
    emit changed();
}

QCoro::Task<> FaqProvider::fetchCategories()
{
    setLoading();
    Operation operation = bioLinkOperation(QStringLiteral("fetchCategories"), this, nullptr, {});
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto reading = m_repository.getFaqCategories();
        m_categories = co_await std::move(reading);
        // Back to 0, all entries, since the category filtered by may not be in the new list.
        m_selectedFilterCategoryId = 0;
        emit changed();
    });
    co_await std::move(running);
}

QCoro::Task<> FaqProvider::fetchFaqs()
{
    setLoading();
    Operation operation = bioLinkOperation(QStringLiteral("fetchFaqs"), this, nullptr, {});
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto reading = m_repository.getFaqDetails();
        const QList<FaqModel> fetched = co_await std::move(reading);
        QList<FaqCategoryModel> categories;
        // Each category is rebuilt with the number of fetched entries that carry its id. Entries
        // with category ids 3, 3 and 5 give 2 for category 3, 1 for category 5 and 0 for any
        // other.
        for (const FaqCategoryModel &category : m_categories)
            categories.append(
                category.copyWith(int(std::count_if(fetched.begin(), fetched.end(), [&category](const FaqModel &faq) {
                    return faq.faqCategoryId == category.id;
                }))));
        m_categories = std::move(categories);
        QList<FaqModel> faqs;
        for (const FaqModel &faq : fetched) {
            QString name;
            // The name stays empty both for id 0, which means no category, and for an id that is
            // not among the loaded categories.
            if (faq.faqCategoryId != 0) {
                const auto found =
                    std::find_if(m_categories.begin(), m_categories.end(),
                                 [&faq](const FaqCategoryModel &c) { return c.id == faq.faqCategoryId; });
                if (found != m_categories.end())
                    name = found->faqCategory;
            }
            faqs.append(faq.copyWith(name, std::nullopt));
        }
        // Nothing is awaited between storing the new counts and the new entries, so listeners see
        // both at the same changed().
        m_faqs = std::move(faqs);
        emit changed();
    });
    co_await std::move(running);
    // Lowered after the operation rather than in its body, so a body that stops early does not
    // skip this step when runOperation() itself completes. It also ends the loading state begun by
    // fetchCategories().
    m_isLoading = false;
    emit changed();
}

QList<FaqModel> FaqProvider::filteredFaqs() const
{
    // 0 shows everything, including entries without a category, which no other filter value
    // matches.
    if (m_selectedFilterCategoryId == 0)
        return m_faqs;
    QList<FaqModel> shown;
    for (const FaqModel &faq : m_faqs)
        if (faq.faqCategoryId == m_selectedFilterCategoryId)
            shown.append(faq);
    return shown;
}

QCoro::Task<bool> FaqProvider::addFaq(FaqModel faq)
{
    bool stored = false;
    Operation operation = bioLinkOperation(QStringLiteral("addFaq"), this, &m_isSaving, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this, &faq, &stored]() -> QCoro::Task<> {
        // Only the answer is kept. The caller has to run fetchFaqs() to see the stored entry in
        // the list.
        auto sending = faq.id != 0 ? m_repository.updateFaq(faq.toJson()) : m_repository.addFaq(faq.toJson());
        stored = co_await std::move(sending);
    });
    co_await std::move(running);
    co_return stored;
}

QCoro::Task<> FaqProvider::updateFaqStatus(int id, int status)
{
    // The call toggles: here it marks the entry as busy, and the same call at the end removes the
    // mark. This relies on one update per id at a time.
    setSelectedFaqIds(id);
    Operation operation = bioLinkOperation(QStringLiteral("updateFaqStatus"), this, nullptr, {});
    auto running = runOperation(std::move(operation), [this, id, status]() -> QCoro::Task<> {
        auto sending = m_repository.updateFaqStatus(id, status);
        if (!co_await std::move(sending))
            co_return;
        // The copy is taken after the answer, so it starts from the list as it is then. A refusal
        // leaves the old status in place.
        QList<FaqModel> faqs = m_faqs;
        for (FaqModel &faq : faqs)
            if (faq.id == id)
                faq = faq.copyWith(std::nullopt, status);
        m_faqs = std::move(faqs);
        emit changed();
    });
    co_await std::move(running);
    setSelectedFaqIds(id);
}

QCoro::Task<> FaqProvider::deleteFaq(int id)
{
    Operation operation =
        bioLinkOperation(QStringLiteral("deleteFaq"), this, &m_isDeleting, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this, id]() -> QCoro::Task<> {
        auto deleting = m_repository.deleteFaq(id);
        // The reload also recounts the categories, which removing the row from memory alone would
        // not do.
        if (co_await std::move(deleting)) {
            auto reload = fetchFaqs();
            co_await std::move(reload);
        }
    });
    co_await std::move(running);
}

void FaqProvider::setSelectedFilterCategoryId(int id)
{
    m_selectedFilterCategoryId = id;
    emit changed();
}

void FaqProvider::setSelectedFaqCategoryIds(int id)
{
    // A ticked id is removed and any other goes to the end, so ticking 4, 7 and then 4 again
    // leaves only 7.
    QList<int> ids = m_selectedFaqCategoryIds;
    if (ids.contains(id))
        ids.removeAll(id);
    else
        ids.append(id);
    m_selectedFaqCategoryIds = std::move(ids);
    emit changed();
}

void FaqProvider::clearSelectedFaqCategoryIds()
{
    m_selectedFaqCategoryIds = QList<int>();
    emit changed();
}

void FaqProvider::setSelectedFaqIds(int id)
{
    // Adds the id if absent and removes it if present, so calls must come in pairs around a
    // request.
    if (m_selectedFaqIds.contains(id))
        m_selectedFaqIds.remove(id);
    else
        m_selectedFaqIds.insert(id);
    emit changed();
}

}   // namespace biolink
