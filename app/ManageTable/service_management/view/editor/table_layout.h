#pragma once

#include "ManageTable/service_management/view/editor/editor_context.h"
#include "ManageTable/service_management/view/editor/table_layout_state.h"
#include "local_database_source/models/shop/table_models.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;

namespace managetable {

class TransformBox;

// The shape of one table as the editor draws it.
struct TableShapeSpec;
TableShapeSpec tableObjectSpec(const shop::ServiceModel &service, const shop::TableChild &table, QSizeF size);

// The desktop canvas of one service on one floor: a 20-pixel grid with the
// tables as boxes that are dragged and resized while selected, and the
// selection bar. Moves go to `onPositionsCommitted` at the end of each
// gesture (and when the canvas goes).
class TableLayout : public QWidget {
    Q_OBJECT

public:
    using Commit = std::function<void(const QHash<QString, QRectF> &)>;

    TableLayout(EditorContext context, shop::ServiceModel service, QString floorId, QList<shop::TableChild> tables,
                Commit onPositionsCommitted, QWidget *parent = nullptr);
    ~TableLayout() override;

    const TableLayoutState &state() const { return m_state; }
    TransformBox *box(const QString &tableId) const;
    QWidget *canvas() const { return m_canvas; }
    QWidget *selectionBar() const { return m_bar; }
    QCheckBox *selectAll() const { return m_selectAll; }
    QWidget *downloadButton() const { return m_download; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBoxes();
    void refreshSelection();
    void applyStep(int index, const QRectF &rect);
    void commitPositions();
    QString selectionText() const;

    EditorContext m_context;
    shop::ServiceModel m_service;
    QString m_floorId;
    QList<shop::TableChild> m_tables;
    Commit m_commit;
    TableLayoutState m_state;
    QWidget *m_bar = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QWidget *m_download = nullptr;
    QWidget *m_canvas = nullptr;
    QList<TransformBox *> m_boxes;
    QString m_selectionText;
};

}   // namespace managetable
