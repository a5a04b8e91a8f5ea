#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QStackedLayout;
class QTableView;
class QTimer;
class QVBoxLayout;

namespace managemenu {

class ListLoad;
class ListLoadPages;
class ManageMenuButton;
class ManageMenuSearchField;

// What the choice and variant tabs share: the search row, the table (or its
// empty text) beside a side panel, the loader in front while the list loads,
// the failure with Retry after a failed load, the layout chosen again on
// every resize, and the first show, which empties the search and opens the
// list afresh.
class MasterListScreen : public QWidget {
    Q_OBJECT

public:
    ~MasterListScreen() override;

    // For tests and screenshots.
    bool isNarrow() const { return m_narrow; }
    bool isLoaderShown() const;
    // The text shown in place of the list, empty while the list shows.
    QString emptyText() const;
    // The failure shown in place of the list, empty while none is.
    QString failureText() const;
    ManageMenuButton *retryButton() const;
    ManageMenuSearchField *searchField() const { return m_search; }
    ManageMenuButton *addButton() const { return m_add; }
    QTableView *listView() const { return m_view; }

protected:
    explicit MasterListScreen(QWidget *parent);

    // The loader, failure and body pages at the end of `column`; the search
    // and the add button are offered once a load has succeeded.
    void addPages(QWidget *body, QVBoxLayout *column);
    // The loader while loading, the failure after a failed load, else the
    // list or, when it is empty, its text.
    void showPages(const ListLoad &load, bool empty);
    virtual void relayout() = 0;
    // Right after the first show: resets the state and loads.
    virtual void open() = 0;
    // Loads the list again (Retry).
    virtual void load() = 0;

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    ManageMenuSearchField *m_search = nullptr;
    ManageMenuButton *m_add = nullptr;
    QWidget *m_header = nullptr;
    QTableView *m_view = nullptr;
    QWidget *m_tableFrame = nullptr;
    QLabel *m_empty = nullptr;
    // The empty text, then the table.
    QStackedLayout *m_listPages = nullptr;
    // The loader, the failure, then the body.
    std::unique_ptr<ListLoadPages> m_pages;
    int m_bodyPage = 0;
    QTimer *m_spin = nullptr;
    bool m_narrow = false;

private:
    bool m_opened = false;
};

}   // namespace managemenu
