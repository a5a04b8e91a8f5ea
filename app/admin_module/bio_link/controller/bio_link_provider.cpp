/*
 * Holds the link sections and page colours and keeps them in step with the server. Adding, editing
 * or deleting a section is followed by a reload of the whole list, while an accepted status or
 * colour change is patched into the local copy. Reordering works the other way round: the list
 * changes on screen first, then all places are sent, and a refusal fetches the server's list
 * again. The methods that return a bool give true when their whole chain of requests was accepted.
 */
#include "admin_module/bio_link/controller/bio_link_provider.h"

#include "localization/app_localizations.h"

#include "admin_module/bio_link/controller/bio_link_operation.h"
#include "admin_module/bio_link/repository/bio_link_repository.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "shared/toast/custom_toast.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <vector>

namespace biolink {

namespace {

using Json = nlohmann::ordered_json;

}   // namespace

BioLinkProvider::BioLinkProvider(BioLinkRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

void BioLinkProvider::updateSelectedIndex(int index)
{
    m_selectedIndex = index;
    emit changed();
}

QCoro::Task<> BioLinkProvider::getSection()
{
    Operation operation =
        bioLinkOperation(QStringLiteral("getSection"), this, &m_isLoading, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto reading = m_repository.getBioLinkSection();
        QList<BioLinkSectionModel> sections = co_await std::move(reading);
        // Sections with the same display position keep the order of the reply.
        std::stable_sort(sections.begin(), sections.end(),
                         [](const auto &a, const auto &b) { return a.displayPosition < b.displayPosition; });
        m_sections = std::move(sections);
    });
    co_await std::move(running);
}

QCoro::Task<bool> BioLinkProvider::addBioLinkSection(Json body)
{
    bool added = false;
    Operation operation =
        bioLinkOperation(QStringLiteral("addBioLinkSection"), this, &m_isSaving, [this] { emit changed(); });
    // The lambda refers to the body and the result in this coroutine's frame. They stay alive
    // because the operation is awaited before the method returns.
    auto running = runOperation(std::move(operation), [this, &added, &body]() -> QCoro::Task<> {
        auto adding = m_repository.addBioLinkSection(std::move(body));
        if (!co_await std::move(adding))
            co_return;
        // The reload comes before the toast, so the list has been read again by the time the
        // message appears.
        auto reload = getSection();
        co_await std::move(reload);
        CustomToast::showCustomToast(l10n::tr("bio_link_section_added_successfully"));
        added = true;
    });
    co_await std::move(running);
    co_return added;
}

QCoro::Task<bool> BioLinkProvider::updateBioLinkSection(Json body, Json imageBody)
{
    bool updated = false;
    Operation operation =
        bioLinkOperation(QStringLiteral("updateBioLinkSection"), this, &m_isSaving, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this, &updated, &body, &imageBody]() -> QCoro::Task<> {
        auto updating = m_repository.updateBioLinkSection(std::move(body));
        if (!co_await std::move(updating))
            co_return;
        // A null image body means the picture stays as it is, and the step is skipped. Since the
        // text goes first, a refused picture returns false although the text has already been
        // accepted.
        if (!imageBody.is_null()) {
            auto picturing = m_repository.updateBioLinkSectionImage(std::move(imageBody));
            if (!co_await std::move(picturing)) {
                CustomToast::showFailedCustomToast(l10n::tr("bio_link_failed_to_update_section_image"));
                co_return;
            }
        }
        auto reload = getSection();
        co_await std::move(reload);
        CustomToast::showCustomToast(l10n::tr("bio_link_section_updated_successfully"));
        updated = true;
    });
    co_await std::move(running);
    co_return updated;
}

// Tracks busy sections by id instead of with one flag, so several sections can be switched at the
// same time, each with its own busy state.
QCoro::Task<bool> BioLinkProvider::updateSectionStatus(int id, int status)
{
    bool updated = false;
    m_updatingStatusIds.insert(id);
    // Without a busy flag and callback in the operation, the signals before and after the wait are
    // sent by hand.
    emit changed();
    Operation operation = bioLinkOperation(QStringLiteral("updateSectionStatus"), this, nullptr, {});
    auto running = runOperation(std::move(operation), [this, id, status, &updated]() -> QCoro::Task<> {
        auto sending = m_repository.updateSectionStatus(id, status);
        if (!co_await std::move(sending)) {
            CustomToast::showFailedCustomToast(l10n::tr("bio_link_failed_to_update_status"));
            co_return;
        }
        // Copied after the reply, not before the request, so the change is applied to the list as
        // it is now. An id that has gone meanwhile changes nothing.
        QList<BioLinkSectionModel> sections = m_sections;
        for (BioLinkSectionModel &section : sections)
            if (section.id == id) {
                section = section.copyWith(std::nullopt, status);
                break;
            }
        m_sections = std::move(sections);
        CustomToast::showCustomToast(l10n::tr("bio_link_status_updated_successfully"));
        updated = true;
    });
    co_await std::move(running);
    m_updatingStatusIds.remove(id);
    emit changed();
    co_return updated;
}

QCoro::Task<bool> BioLinkProvider::deleteSection(int id)
{
    bool deleted = false;
    Operation operation =
        bioLinkOperation(QStringLiteral("deleteSection"), this, &m_isDeleting, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this, id, &deleted]() -> QCoro::Task<> {
        auto deleting = m_repository.deleteSection(id);
        if (!co_await std::move(deleting))
            co_return;
        // The list is read again instead of dropping the entry here, so the remaining places are
        // the server's own.
        auto reload = getSection();
        co_await std::move(reload);
        CustomToast::showCustomToast(l10n::tr("bio_link_section_deleted_successfully"));
        deleted = true;
    });
    co_await std::move(running);
    co_return deleted;
}

// Shows the move at once and then sends the places. Equal indexes end early, without a signal or a
// request.
QCoro::Task<> BioLinkProvider::reorderSections(int from, int to)
{
    if (from == to)
        co_return;
    const qsizetype before = m_sections.size();
    reorderSectionsLocally(from, to);
    // reorderSectionsLocally ignores a bad index without reporting it. The same range check here
    // keeps a move that did not happen from sending requests.
    if (from < 0 || to < 0 || from >= before || to >= before)
        co_return;
    auto syncing = syncPositions();
    co_await std::move(syncing);
}

void BioLinkProvider::reorderSectionsLocally(int from, int to)
{
    const int count = int(m_sections.size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    QList<BioLinkSectionModel> sections = m_sections;
    sections.move(from, to);
    // Display positions count from 1, unlike the list index: moving index 0 to 2 in A, B, C gives
    // B 1, C 2, A 3.
    for (int i = 0; i < count; ++i)
        sections[i] = sections[i].copyWith(i + 1, std::nullopt);
    m_sections = std::move(sections);
    emit changed();
}

QCoro::Task<> BioLinkProvider::syncPositions()
{
    if (m_sections.isEmpty())
        co_return;
    Operation operation = bioLinkOperation(QStringLiteral("syncPositions"), this, nullptr, {});
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        // Without a stored shop id an empty string is sent.
        const QString shop = AppPref::getShopId().value_or(QString());
        std::vector<QCoro::Task<bool>> sending;
        // The snapshot keeps ids, labels and places together while the requests are built. The
        // place comes from the index, not from displayPosition, so the list order is what counts.
        // A QCoro task starts when it is called, so the requests are under way before the first
        // await below.
        const QList<BioLinkSectionModel> sections = m_sections;
        for (qsizetype i = 0; i < sections.size(); ++i)
            sending.push_back(m_repository.updateBioLinkSection(Json{{"id", sections[i].id},
                                                                     {"shop_id", jsonutil::toStd(shop)},
                                                                     {"label", jsonutil::toStd(sections[i].label)},
                                                                     {"link_url", jsonutil::toStd(sections[i].linkUrl)},
                                                                     {"display_position", int(i + 1)}}));
        // Every reply is awaited, so that none outlives the wait.
        bool allAccepted = true;
        // Keeps the first exception while the loop goes on to the remaining replies. Rethrown
        // after the loop, it reaches the operation as a single failure, however many requests
        // threw.
        std::exception_ptr failure;
        for (auto &task : sending) {
            try {
                // The await has to stand left of the &&. The other way round, one refusal would
                // short-circuit the expression and the later replies would not be awaited.
                allAccepted = co_await std::move(task) && allAccepted;
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
        if (allAccepted) {
            CustomToast::showCustomToast(l10n::tr("bio_link_sections_reordered_successfully"));
            co_return;
        }
        // After a refusal some places may be stored and others not, so the list on screen is
        // replaced by what the server holds.
        auto reload = getSection();
        co_await std::move(reload);
        CustomToast::showFailedCustomToast(l10n::tr("bio_link_failed_to_update_some_sections"));
    });
    co_await std::move(running);
}

QCoro::Task<> BioLinkProvider::getColorList()
{
    auto reading = m_repository.getColorList();
    QList<quint32> colors = co_await std::move(reading);
    // Replaced after the reply, so a read that throws leaves the old colours; it does not go
    // through an operation and reaches the caller.
    m_colorList = std::move(colors);
    emit changed();
}

QCoro::Task<bool> BioLinkProvider::updateWebsiteColor(QList<quint32> colors)
{
    bool updated = false;
    emit changed();
    Operation operation = bioLinkOperation(QStringLiteral("updateWebsiteColor"), this, nullptr, {});
    auto running = runOperation(std::move(operation), [this, &colors, &updated]() -> QCoro::Task<> {
        auto sending = m_repository.updateWebsiteColor(colorWireForm(colors));
        if (!co_await std::move(sending)) {
            CustomToast::showFailedCustomToast(l10n::tr("bio_link_failed_to_update_background_colour"));
            co_return;
        }
        QList<quint32> opaque;
        // Sets the top byte to full: 0x00336699 becomes 0xFF336699. The request above is built
        // from the colours as they were passed in.
        for (quint32 color : colors)
            opaque.append(color | 0xFF000000u);
        m_colorList = std::move(opaque);
        emit changed();
        CustomToast::showCustomToast(l10n::tr("bio_link_background_colour_updated_successfully"));
        updated = true;
    });
    co_await std::move(running);
    emit changed();
    co_return updated;
}

}   // namespace biolink
