#pragma once

#include "ManageTable/service_management/view/editor/editor_context.h"
#include "core/local_db/box_key.h"

#include <QList>
#include <QWidget>

#include <utility>

class QGridLayout;

namespace managetable {

// The pickup view of the editor: one row per stored pickup counter, with
// its QR code download (the storefront's take-away link under the
// counter's instructions), an edit of the instructions and a delete.
class PickupCounterList : public QWidget {
    Q_OBJECT

public:
    explicit PickupCounterList(EditorContext context, QWidget *parent = nullptr);

    int rowCount() const { return m_rows; }

    // The PDF written, empty when none was.
    QString downloadQrCode(const QString &instructions) const;
    void editCounter(localdb::BoxKey key, const QString &instructions);
    void deleteCounter(localdb::BoxKey key);

private:
    void rebuild();

    EditorContext m_context;
    QGridLayout *m_grid = nullptr;
    QList<std::pair<localdb::BoxKey, QString>> m_shown;
    int m_rows = 0;
};

// The stored pickup counters' instructions, in box order.
QStringList storedPickupCounters(localdb::LocalStore &store);
// The same with the key each is stored under.
QList<std::pair<localdb::BoxKey, QString>> storedPickupCounterEntries(localdb::LocalStore &store);

}   // namespace managetable
