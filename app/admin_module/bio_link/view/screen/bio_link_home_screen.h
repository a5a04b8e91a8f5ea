#pragma once

#include <QList>
#include <QWidget>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QPushButton;
class QStackedWidget;

namespace biolink {

class BioLinkProvider;

// One entry of the editor's sidebar.
struct BioLinkPageEntry {
    QString label;   // the key of its translated text
    QString icon;    // an asset path
};
const QList<BioLinkPageEntry> &bioLinkPages();
// A new page of the list at `index`.
QWidget *makeBioLinkPage(int index, QWidget *parent);

// The list of the editor's eight pages.
class BioLinkSideBar : public QWidget {
public:
    BioLinkSideBar(BioLinkProvider &provider, QWidget *parent);
    void refresh(bool narrow);
    QList<QPushButton *> entries() const { return m_entries; }

private:
    BioLinkProvider &m_provider;
    QList<QPushButton *> m_entries;
    bool m_narrow = false;
};

// The link page editor: the sidebar and, on wide windows, the chosen page
// beside it; on narrow windows a tap opens the page as a screen of its own.
class BioLinkHomeScreen : public QWidget {
public:
    explicit BioLinkHomeScreen(BioLinkProvider &provider, QWidget *parent = nullptr);
    BioLinkSideBar *sideBar() const { return m_sideBar; }
    QWidget *shownPage() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fit();
    void open(int index);

    BioLinkProvider &m_provider;
    CustomAdminAppbar *m_adminBar;
    CustomMobileAppBar *m_mobileBar;
    BioLinkSideBar *m_sideBar;
    QWidget *m_divider;
    QStackedWidget *m_pages;
    QList<QWidget *> m_made;
    bool m_narrow = false;
    bool m_loadedCategories = false;
};

}   // namespace biolink
