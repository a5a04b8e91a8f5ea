#pragma once

#include "admin_module/bio_link/model/bio_link_section_model.h"
#include "admin_module/bio_link/shared/widget/bio_link_page.h"
#include "admin_module/bio_link/shared/widget/bio_link_widgets.h"

#include <optional>

class QLabel;

namespace biolink {

class BioLinkCustomTextfield;
class BioLinkProvider;
class BioLinkReorderColumn;

// The phone-sized look of the public page: its colours and active sections.
class BioLinkPreviewWidget : public QWidget {
public:
    BioLinkPreviewWidget(BioLinkProvider &provider, QWidget *parent);
    void refresh();
    // Opens a section's link in the browser.
    static void openLink(const QString &link);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BioLinkProvider &m_provider;
    QWidget *m_box;
    QVBoxLayout *m_buttons;
};

// The add and edit dialog of one section.
class AddBiolinkSectionDialog : public BioLinkDialog {
public:
    AddBiolinkSectionDialog(BioLinkProvider &provider, std::optional<BioLinkSectionModel> section, QWidget *parent);
    QCoro::Task<> save();
    BioLinkCustomTextfield *labelField() const { return m_label; }
    BioLinkCustomTextfield *urlField() const { return m_url; }

private:
    BioLinkProvider &m_provider;
    std::optional<BioLinkSectionModel> m_section;
    BioLinkCustomTextfield *m_label;
    BioLinkCustomTextfield *m_url = nullptr;
};

// The first page: the sections for reordering, switching, editing and
// deleting, and beside them (wide windows) the preview.
class BioLinkSectionWidget : public BioLinkPage {
public:
    BioLinkSectionWidget(BioLinkProvider &provider, QWidget *parent);
    BioLinkReorderColumn *list() const { return m_list; }

protected:
    void load() override;
    void refresh() override;

private:
    void update();
    void fillList();

    BioLinkProvider &m_provider;
    BioLinkReorderColumn *m_list = nullptr;
    BioLinkPreviewWidget *m_preview = nullptr;
};

}   // namespace biolink
