#pragma once

#include "admin_module/ai_glintfold/view/glintfold_views.h"
#include "shared/table/record_table_model.h"

#include <nlohmann/json.hpp>

#include <QListView>
#include <QSize>

namespace aiglintfold {

class AiGlintfoldItemWidget;
class GlintfoldCellDelegate;

// One entry of the list: an item map of the state holder. The key tells
// apart an item listed twice.
struct GlintfoldItemRow {
    QString key;
    nlohmann::ordered_json item;

    friend bool operator==(const GlintfoldItemRow &a, const GlintfoldItemRow &b)
    {
        return a.key == b.key && a.item == b.item;
    }
};

using GlintfoldItemModel = RecordTableModel<GlintfoldItemRow>;

// The photo tool's items: one column on phone widths, two otherwise (rows
// 90 high, 10 between the columns, 5 between the rows, filled row by row).
// The rows' widgets are built as they come into view, and built anew at
// each change of the list, so that their thumbnails load again.
class AiGlintfoldItemList : public QListView {
    Q_OBJECT

public:
    static constexpr int kWideRowHeight = 90;
    static constexpr int kColumnGap = 10;
    static constexpr int kRowGap = 5;
    static constexpr int kNarrowRowHeight = 90;
    static constexpr int kNarrowRowGap = 8;

    explicit AiGlintfoldItemList(GlintfoldServices services, QWidget *parent = nullptr);

    void showItems(const QList<nlohmann::ordered_json> &items);
    void setNarrow(bool narrow);
    bool isNarrow() const { return m_narrow; }

    GlintfoldItemModel *rows() const { return m_model; }
    // The widget of a row, when it is built.
    AiGlintfoldItemWidget *rowAt(int row) const;

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    void fitCells();
    void rebuildRows();
    void queueMaterialize();
    void materialize();
    QWidget *buildRow(int row);

    GlintfoldServices m_services;
    GlintfoldItemModel *m_model;
    GlintfoldCellDelegate *m_cells;
    bool m_narrow = false;
    bool m_materializing = false;
    bool m_materializeQueued = false;
};

}   // namespace aiglintfold
