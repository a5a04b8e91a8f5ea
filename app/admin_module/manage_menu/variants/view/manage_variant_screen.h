#pragma once

#include "admin_module/manage_menu/variants/model/manage_variant_model.h"
#include "admin_module/manage_menu/variants/view/variant_rows.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QLabel;
class QStackedLayout;
class QTableView;
class QTimer;

namespace managemenu {
class ManageMenuButton;
class ManageMenuSearchField;
}   // namespace managemenu

namespace managevariant {

class ManageVariantProvider;
class VariantFormPanel;

// The variants tab: the search box and the outlet's variant masters, as a
// table beside the add-or-rename panel on wide windows and as cards with an
// add button on phones, where editing opens a dialog. Everything comes from
// the shared variant state; the tab holds only the search text. Built anew
// for each visit: it clears the search and the selection and loads again.
class ManageVariantScreen : public QWidget {
    Q_OBJECT

public:
    explicit ManageVariantScreen(ManageVariantProvider &provider, QWidget *parent = nullptr);
    ~ManageVariantScreen() override;

    // For tests and screenshots.
    const QList<ManageVariantModel> &shownVariants() const;
    QRect controlRect(int row, VariantControl control) const;
    bool isNarrow() const { return m_narrow; }
    bool isLoaderShown() const;
    // The text shown in place of the list, empty while the list shows.
    QString emptyText() const;
    managemenu::ManageMenuSearchField *searchField() const { return m_search; }
    managemenu::ManageMenuButton *addButton() const { return m_add; }
    QTableView *listView() const { return m_view; }
    VariantFormPanel *formPanel() const { return m_panel; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();
    void spreadColumns();
    void pressed(int row, int control);
    void addVariant();
    static QCoro::Task<> confirmDelete(QPointer<ManageVariantScreen> screen, ManageVariantModel variant);

    ManageVariantProvider &m_provider;
    managemenu::ManageMenuSearchField *m_search = nullptr;
    managemenu::ManageMenuButton *m_add = nullptr;
    VariantTableModel *m_model = nullptr;
    QWidget *m_header = nullptr;
    QTableView *m_view = nullptr;
    QWidget *m_tableFrame = nullptr;
    QLabel *m_empty = nullptr;
    QStackedLayout *m_listPages = nullptr;
    QStackedLayout *m_pages = nullptr;
    VariantFormPanel *m_panel = nullptr;
    QTimer *m_spin = nullptr;
    bool m_narrow = false;
    bool m_opened = false;
};

}   // namespace managevariant
