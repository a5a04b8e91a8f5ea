#pragma once

#include "ManageTable/service_management/view/editor/editor_context.h"
#include "local_database_source/models/shop/table_models.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace managetable {

// The phone editor of one service on one floor: a header with the add
// button, the selection row and a three-column grid. A long press starts a
// selection; taps extend it only once one exists. Nothing moves here.
class TableLayoutMobile : public QWidget {
    Q_OBJECT

public:
    TableLayoutMobile(EditorContext context, QList<shop::TableChild> tables, shop::ServiceModel service,
                      QWidget *parent = nullptr);

    QWidget *cell(const QString &tableId) const;
    QWidget *selectionRow() const { return m_selectionRow; }
    QCheckBox *selectAll() const { return m_selectAll; }
    QWidget *editButton() const { return m_edit; }
    QLabel *title() const { return m_title; }

    void tapTable(const QString &tableId);
    void longPressTable(const QString &tableId);
    // The menu's entries: "move", "qr" or "delete".
    QCoro::Task<> choose(QString value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void placeCells();

    EditorContext m_context;
    QList<shop::TableChild> m_tables;
    shop::ServiceModel m_service;
    QLabel *m_title = nullptr;
    QWidget *m_selectionRow = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QToolButton *m_edit = nullptr;
    QWidget *m_grid = nullptr;
    QList<QWidget *> m_cells;
};

}   // namespace managetable
