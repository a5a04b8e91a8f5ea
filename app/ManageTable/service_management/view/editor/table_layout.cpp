/*
 * Lays out the tables of one service on a grid where selected ones can be edited in place. Each
 * table gets a TransformBox; its steps go through applyStep() into m_state, which holds the
 * rectangles, and placeBoxes() puts the result back on screen. When a gesture ends, or the widget
 * is destroyed, commitPositions() passes the moved rectangles to the owner's callback. The
 * selection is held by the shared editor state, and refreshSelection() mirrors it in the bar and
 * the boxes. m_tables, m_boxes and the rectangles in m_state share one index order, which must be
 * kept.
 */
#include "ManageTable/service_management/view/editor/table_layout.h"

#include "ManageTable/live_map/table_shape_widget.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/editor/editor_actions.h"
#include "ManageTable/service_management/view/editor/transform_box.h"
#include "ManageTable/service_management/view/forms/editor_controls.h"
#include "ManageTable/utils/common_functions.h"
#include "localization/app_localizations.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace managetable {

// The size comes from the caller and not from the table's stored width and height, because the
// drawing has to fill its box on screen.
TableShapeSpec tableObjectSpec(const shop::ServiceModel &service, const shop::TableChild &table, QSizeF size)
{
    TableShapeSpec spec;
    spec.shape = table.shape;
    spec.width = size.width();
    spec.height = size.height();
    spec.fillColor = QColor::fromRgba(0xFFEDF6F2);
    spec.borderColor = QColor::fromRgba(0xFF626262);
    spec.label = table.tableNumber;
    spec.seatCount = table.number;
    spec.serviceIcon = CommonFunctions::iconPngFor(service.icon);
    return spec;
}

namespace {

// One table inside its box; follows the box's size.
class TableObject : public TableShapeWidget {
public:
    // Starts at zero size; the first resize event supplies the real one.
    TableObject(const shop::ServiceModel &service, const shop::TableChild &table, QWidget *parent)
        : TableShapeWidget(tableObjectSpec(service, table, {0, 0}), parent)
    {
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // Works on a copy of the current spec so that only the size changes and the label, colours
        // and icon are kept.
        TableShapeSpec next = spec();
        next.width = width();
        next.height = height();
        setSpec(next);
    }
};

// The grid behind the tables, drawn once per size; a press on it is a tap
// on the empty canvas.
class GridArea : public QWidget {
public:
    GridArea(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The grid lines are redrawn only when the size differs from the cached pixmap's; other
        // repaints just copy it.
        if (m_grid.size() != size()) {
            m_grid = QPixmap(size());
            m_grid.fill(Qt::white);
            QPainter grid(&m_grid);
            QColor line = QColor::fromRgba(0xFF9E9E9E);
            line.setAlphaF(0.2f);
            grid.setPen(QPen(line, 0.5));
            const double step = TableLayoutState::kGridSize;
            // The bound is inclusive, so a line also falls on the far edge when the width is a
            // multiple of the step: a step of 20 on a width of 100 gives six lines, 0 to 100.
            for (double x = 0; x <= width(); x += step)
                grid.drawLine(QPointF(x, 0), QPointF(x, height()));
            for (double y = 0; y <= height(); y += step)
                grid.drawLine(QPointF(0, y), QPointF(width(), y));
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_grid);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    QPixmap m_grid;
};

}   // namespace

TableLayout::TableLayout(EditorContext context, shop::ServiceModel service, QString floorId,
                         QList<shop::TableChild> tables, Commit onPositionsCommitted, QWidget *parent)
    : QWidget(parent), m_context(context), m_service(std::move(service)), m_floorId(std::move(floorId)),
      m_tables(std::move(tables)), m_commit(std::move(onPositionsCommitted))
{
    setObjectName(QStringLiteral("table-layout-") + m_floorId);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("selectionBar"));
    auto *bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(8, 0, 8, 0);
    bar->setSpacing(10);
    m_selectAll = new QCheckBox(l10n::tr("manage_table_select_all"), m_bar);
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    m_selectAll->setFixedHeight(32);
    m_selectAll->setProperty("variant", "selectAllBox");
    // Uses clicked, which only the user triggers. The setChecked() in refreshSelection() does not
    // emit it, so mirroring the selection cannot change the selection again.
    connect(m_selectAll, &QCheckBox::clicked, this,
            [this](bool ticked) { editoractions::selectAll(m_context.editor, m_tables, ticked); });
    bar->addWidget(m_selectAll);
    QPushButton *download = CustomButton(QStringLiteral("\u2193 ") + l10n::tr("manage_table_download_qr_code"), m_bar);
    download->setObjectName(QStringLiteral("downloadQr"));
    connect(download, &QPushButton::clicked, this,
            [this] { QCoro::connect(editoractions::downloadSelectedQr(m_context, this, m_service), this, [] {}); });
    m_download = download;
    bar->addWidget(download);
    bar->addStretch(1);
    column->addWidget(m_bar);

    // Pressing the empty grid clears the editor's whole selection, not just this service's part.
    m_canvas = new GridArea([this] { QCoro::connect(m_context.editor.clearSelection(), this, [] {}); }, this);
    m_canvas->setObjectName(QStringLiteral("canvas"));
    m_canvas->setMinimumHeight(400);
    column->addWidget(m_canvas);

    for (int i = 0; i < m_tables.size(); ++i) {
        const shop::TableChild &table = m_tables.at(i);
        auto *box = new TransformBox(new TableObject(m_service, table, nullptr), m_canvas);
        box->setObjectName(QStringLiteral("box-") + table.id);
        const QString id = table.id;
        connect(box, &TransformBox::tapped, this, [this, id] { m_context.editor.toggleTableSelection(id); });
        // The index is captured by value and stays valid because neither the tables nor the boxes
        // are reordered after construction.
        connect(box, &TransformBox::rectChanged, this, [this, i](const QRectF &rect) { applyStep(i, rect); });
        connect(box, &TransformBox::gestureEnded, this, &TableLayout::commitPositions);
        m_boxes.append(box);
    }
    // The editor announces other changes too; comparing the text skips those that leave the
    // selection as it was.
    connect(&m_context.editor, &BaseProvider::changed, this, [this] {
        if (selectionText() != m_selectionText)
            refreshSelection();
    });
    refreshSelection();
}

TableLayout::~TableLayout()
{
    // Saves moves still pending when the canvas goes in the middle of a gesture. The callback must
    // therefore not depend on a parent that is already being destroyed.
    commitPositions();
}

// Searches by the object name given in the constructor and returns null for an unknown id.
TransformBox *TableLayout::box(const QString &tableId) const
{
    for (TransformBox *box : m_boxes)
        if (box->objectName() == QStringLiteral("box-") + tableId)
            return box;
    return nullptr;
}

QString TableLayout::selectionText() const
{
    // "3|a,b" means three tables selected in all, of which a and b belong to this service. The
    // total is included because refreshSelection() reads it as well.
    const QStringList selected = m_context.editor.selectedTableIds();
    return QString::number(selected.size()) + QLatin1Char('|')
           + editoractions::selectedOf(m_service, selected).join(QLatin1Char(','));
}

void TableLayout::refreshSelection()
{
    m_selectionText = selectionText();
    const QStringList selected = m_context.editor.selectedTableIds();
    // The bar shows only while at least one table of this service is selected.
    m_bar->setVisible(!editoractions::selectedOf(m_service, selected).isEmpty());
    m_selectAll->setChecked(selected.size() == m_tables.size());
    for (int i = 0; i < m_boxes.size(); ++i) {
        const bool chosen = selected.contains(m_tables.at(i).id);
        m_boxes.at(i)->setEditable(chosen);
        m_boxes.at(i)->setBorderColor(chosen ? QColor::fromRgba(0xFF2196F3) : QColor(Qt::transparent));
    }
}

void TableLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rectangles are worked out for a canvas width, so nothing is placed until there is one.
    if (width() <= 0)
        return;
    QList<CanvasTable> tables;
    for (const shop::TableChild &table : std::as_const(m_tables))
        tables.append({table.id, table.positionX, table.positionY, table.width, table.height});
    m_state.ensureRects(m_floorId, tables, width());
    placeBoxes();
}

void TableLayout::placeBoxes()
{
    const double canvasWidth = m_state.lastWidth().value_or(width());
    // Leaves one grid step free below the lowest table and never goes under 400. The minimum
    // height is rounded up, 612.3 to 613, so the canvas is not shorter than the area the boxes are
    // clamped to.
    const double height = std::max(m_state.getHighestBottomPosition() + TableLayoutState::kGridSize, 400.0);
    m_canvas->setMinimumHeight(int(std::ceil(height)));
    const QList<QRectF> &rects = m_state.rects();
    // Bounded by both lists, since the state may not hold any rectangles yet.
    for (int i = 0; i < m_boxes.size() && i < rects.size(); ++i) {
        TransformBox *box = m_boxes.at(i);
        box->setClampingRect(QRectF(0, 0, canvasWidth, height));
        box->setMinimumBoxSize(QSizeF(50, 50));
        box->setRect(rects.at(i));
        box->show();
    }
}

void TableLayout::applyStep(int index, const QRectF &rect)
{
    m_state.applyTransformation(index, rect, m_context.editor.selectedTableIds());
    // Places every box rather than just the one touched, as the step is applied with the whole
    // selection and the canvas height may change with it.
    placeBoxes();
}

void TableLayout::commitPositions()
{
    // Lets the destructor call this even when the last gesture has already been committed.
    if (!m_state.hasMoves())
        return;
    const QHash<QString, QRectF> moved = m_state.takeMovedRects();
    // The moves have been taken from the state by now, so without a callback they are dropped.
    if (!moved.isEmpty() && m_commit)
        m_commit(moved);
}

}   // namespace managetable
