#pragma once

#include "ManageTable/service_management/view/editor/editor_context.h"

#include <QWidget>

class QGridLayout;

namespace managetable {

// The pickup view of the editor: one row per stored pickup counter.
class PickupCounterList : public QWidget {
    Q_OBJECT

public:
    explicit PickupCounterList(EditorContext context, QWidget *parent = nullptr);

    int rowCount() const { return m_rows; }

private:
    void rebuild();

    EditorContext m_context;
    QGridLayout *m_grid = nullptr;
    QStringList m_shown;
    int m_rows = 0;
};

// The stored pickup counters' instructions, in box order.
QStringList storedPickupCounters(localdb::LocalStore &store);

}   // namespace managetable
