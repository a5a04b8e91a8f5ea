#pragma once

#include <QFrame>

class QAbstractItemModel;
class QLabel;
class QPushButton;
class QTableView;

namespace dashboard {

// One list panel of the dashboard: its title, a "view all" link shown while
// it has rows, and the first rows of a report (or its empty text) in a table
// with a divider between rows.
class DashboardListPanel : public QFrame {
public:
    DashboardListPanel(const QString &titleKey, const QString &emptyKey, QAbstractItemModel *model, bool withHeader,
                       QWidget *parent = nullptr);

    QPushButton *viewAll() const { return m_viewAll; }
    QTableView *table() const { return m_table; }
    bool showsEmptyText() const;
    // The link follows the report's rows; the table shows the model's.
    void setHasRows(bool hasRows);
    void fitRows();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *m_viewAll = nullptr;
    QLabel *m_empty = nullptr;
    QTableView *m_table = nullptr;
};

}   // namespace dashboard
