/*
 * Declares a dialog that keeps its own list of floors, while the chosen floor and the selected
 * tables stay in the state holders behind the context.
 */
#pragma once

#include "ManageTable/service_management/view/editor/editor_context.h"
#include "local_database_source/models/shop/table_models.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>

class QPushButton;
class QVBoxLayout;

namespace managetable {

// Moves every selected table (of all services) to the floor chosen in it.
class MoveFloorDialog : public QDialog {
    Q_OBJECT

public:
    MoveFloorDialog(EditorContext context, QList<shop::OfflineFloorModel> floors, const QString &serviceType,
                    bool isMultiple, QWidget *parent = nullptr);

    // Completes when the dialog closes.
    static QCoro::Task<> show(EditorContext context, QWidget *parent, QList<shop::OfflineFloorModel> floors,
                              QString serviceType, bool isMultiple);

    QPushButton *moveButton() const { return m_move; }
    QWidget *option(const QString &floorId) const;
    QCoro::Task<> moveTables();

private:
    void refresh();

    EditorContext m_context;
    QList<shop::OfflineFloorModel> m_floors;
    QPushButton *m_move = nullptr;
    // One button per entry of m_floors, in the same order; the widgets belong to the option list,
    // not to this list.
    QList<QPushButton *> m_options;
    // Set from the start of a move until its call returns, with or without success.
    bool m_moving = false;
};

}   // namespace managetable
