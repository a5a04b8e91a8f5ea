#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

class BusyButton;
class CustomAdminAppbar;
class CustomMobileAppBar;
class QCheckBox;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace settings {

class GroupDiscountProvider;

// The categories and items left out of group discounts: one expandable
// card per category with a tick box for it and one per item, and a save
// bar. It runs the full load once it has been drawn.
class GroupDiscountScreen : public QWidget {
    Q_OBJECT

public:
    explicit GroupDiscountScreen(GroupDiscountProvider &provider, QWidget *parent = nullptr);

    // The tick boxes, for tests: the category's and its items' by item id.
    QCheckBox *categoryBox(int categoryId) const;
    QCheckBox *itemBox(int categoryId, int itemId) const;
    BusyButton *saveButton() const { return m_save; }
    void setExpanded(int categoryId, bool expanded);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct CategoryRow {
        int id = 0;
        QCheckBox *box = nullptr;
        QWidget *body = nullptr;
        QToolButton *arrow = nullptr;
        QHash<int, QCheckBox *> items;
    };

    void sync();
    void rebuildList();
    void syncTicks();
    void save();

    GroupDiscountProvider &m_provider;
    CustomAdminAppbar *m_adminBar = nullptr;
    CustomMobileAppBar *m_mobileBar = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_listPage = nullptr;
    QVBoxLayout *m_list = nullptr;
    BusyButton *m_save = nullptr;
    QList<CategoryRow> m_rows;
    QList<int> m_builtIds;   // the catalogue the rows were built for
    QSet<int> m_expanded;
    bool m_started = false;
};

}   // namespace settings
