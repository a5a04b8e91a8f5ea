#pragma once

#include "admin_module/bio_link/model/bio_link_section_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>

#include <optional>

namespace biolink {

class BioLinkRepository;

// The editor's page shown on wide windows, the link sections in page order
// and the page colours. Lives as long as the process.
class BioLinkProvider : public QObject {
    Q_OBJECT

public:
    explicit BioLinkProvider(BioLinkRepository &repository, QObject *parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    void updateSelectedIndex(int index);

    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    bool isDeleting() const { return m_isDeleting; }
    const QList<BioLinkSectionModel> &sections() const { return m_sections; }
    const QList<quint32> &colorList() const { return m_colorList; }
    bool isUpdatingStatus(int id) const { return m_updatingStatusIds.contains(id); }

    QCoro::Task<> getSection();
    QCoro::Task<bool> addBioLinkSection(nlohmann::ordered_json body);
    // The image body, when given, is sent after the text change.
    QCoro::Task<bool> updateBioLinkSection(nlohmann::ordered_json body, nlohmann::ordered_json imageBody);
    QCoro::Task<bool> updateSectionStatus(int id, int status);
    QCoro::Task<bool> deleteSection(int id);
    // `to` is the final place, counted after the section was taken out.
    QCoro::Task<> reorderSections(int from, int to);
    void reorderSectionsLocally(int from, int to);
    // Sends every section's place at once.
    QCoro::Task<> syncPositions();

    // Throws when the read fails; the colours stay as they were.
    QCoro::Task<> getColorList();
    QCoro::Task<bool> updateWebsiteColor(QList<quint32> colors);

signals:
    void changed();

private:
    BioLinkRepository &m_repository;
    int m_selectedIndex = 0;
    bool m_isLoading = false;
    QList<BioLinkSectionModel> m_sections;
    QList<quint32> m_colorList;
    bool m_isSaving = false;
    QSet<int> m_updatingStatusIds;
    bool m_isDeleting = false;
};

}   // namespace biolink
