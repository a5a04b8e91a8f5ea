#pragma once

#include "admin_module/bio_link/shared/widget/bio_link_page.h"

#include <QString>

class QVBoxLayout;

namespace biolink {

class BioLinkItemProvider;
class BioLinkReorderColumn;
class BioLinkStatusSwitch;

// The chooser of a featured list: every category of the menu with its items.
class BioLinkAllItemWidget : public QWidget {
public:
    BioLinkAllItemWidget(BioLinkItemProvider &provider, const QString &listType, QWidget *parent);
    void refresh();

private:
    BioLinkItemProvider &m_provider;
    QString m_listType;
    QWidget *m_count;
    QVBoxLayout *m_categories;
    QSet<QString> m_open;
};

// A featured list (best selling or recommended): the chooser and the
// chosen items in order, with the switch that shows it on the website.
class BioLinkItemWidget : public BioLinkPage {
public:
    BioLinkItemWidget(BioLinkItemProvider &provider, QString listType, QWidget *parent);

    // "Save": at least 4 items.
    QCoro::Task<> save();

protected:
    void load() override;
    void refresh() override;

private:
    void update();
    QWidget *selectedColumn();

    BioLinkItemProvider &m_provider;
    QString m_listType;
    BioLinkAllItemWidget *m_chooser = nullptr;
    BioLinkStatusSwitch *m_visible = nullptr;
    QWidget *m_selectedTitle = nullptr;
    BioLinkReorderColumn *m_selected = nullptr;
    QWidget *m_emptySelected = nullptr;
    QWidget *m_saveRow = nullptr;
};

}   // namespace biolink
