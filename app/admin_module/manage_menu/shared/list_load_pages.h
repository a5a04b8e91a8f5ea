#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QStackedLayout;
class QWidget;

namespace managemenu {

class ListLoad;
class ManageMenuButton;

// The pages of a list tab, one shown at a time: the loader, the failure of
// the last load with a Retry button that loads again, then the tab's own
// pages (the list, its empty text). A failed load thus never reads as an
// empty list, and the controls that act on the list are offered only once
// a load has succeeded.
class ListLoadPages {
public:
    // `retry` loads the list again.
    ListLoadPages(QWidget *owner, std::function<void()> retry);

    // Goes into the tab's layout.
    QStackedLayout *layout() const { return m_pages; }
    // One of the tab's own pages; its index for show().
    int addPage(QWidget *page);
    // Enabled only while a load has succeeded and `allowed` (when given)
    // holds: the search, the add buttons.
    void guard(QWidget *control, std::function<bool()> allowed = {});

    // The loader while `load` runs, its failure after one, else `page`;
    // gives the index shown.
    int show(const ListLoad &load, int page);

    bool isLoaderShown() const;
    // The failure shown in place of the list; empty while none is.
    QString failureText() const;
    int currentPage() const;
    ManageMenuButton *retryButton() const { return m_retry; }

private:
    struct Guarded {
        QPointer<QWidget> control;
        std::function<bool()> allowed;
    };

    QStackedLayout *m_pages = nullptr;
    QLabel *m_failure = nullptr;
    ManageMenuButton *m_retry = nullptr;
    QList<Guarded> m_guarded;
};

}   // namespace managemenu
