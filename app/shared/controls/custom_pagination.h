#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

// What the pager shows, worked out without widgets.
struct PaginationLayout {
    // Page numbers in order; 0 stands for an ellipsis "...".
    QList<int> pages;
    int first = 0;   // first entry of the page (not limited)
    int last = 0;    // last entry, within 0 .. total entries
    bool previousEnabled = false;
    bool nextEnabled = false;

    static PaginationLayout of(int currentPage, int totalPages, int totalEntries, int pageSize);
    // "Showing 1 to 50 of 120 entries"
    QString infoText(int totalEntries) const;
};

class QHBoxLayout;
class QLabel;
class QPushButton;

// The pager under the report tables: "Showing a to b of n entries", Previous,
// a window of page numbers around the current one with the first and last
// pages, and Next. Nothing at all when there are no entries.
class CustomPagination : public QWidget {
    Q_OBJECT

public:
    CustomPagination(int currentPage, int totalPages, int totalEntries, int pageSize,
                     std::function<void(int)> onPageChanged, QWidget *parent = nullptr);

    // The holder shows another page: build the pager again for it.
    void setPage(int currentPage, int totalPages, int totalEntries);

    QString infoText() const;
    // The buttons in order, "Previous" and "Next" included (for tests and screens).
    QList<QPushButton *> buttons() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    int m_currentPage;
    int m_totalPages;
    int m_totalEntries;
    int m_pageSize;
    bool m_builtMobile = false;
    std::function<void(int)> m_onPageChanged;
};
