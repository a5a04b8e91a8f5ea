/*
 * Draws a scrolling list of permissions with one or two check box columns, and turns taps into
 * requests instead of changing anything itself. A tap goes through addBox to one of the callbacks
 * in m_actions with the value wanted. The boxes move only when setRows brings new rows, which
 * refreshBoxes then copies into them. m_rows and m_rowWidgets run in parallel, so index i in one
 * belongs to index i in the other once setRows has finished. Every row has a layout of its own,
 * and the columns line up because applyMeasures gives them all the same side padding and cell
 * width.
 */
#include "settings/user_permission/view/permission_table.h"

#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace settings {

namespace {

struct Measures {
    int rowHeight;
    int boxColumnWidth;
    int padding;
};

// Sizes in pixels, in the order of the fields: a narrow table has rows of 48, box columns of 72
// and side padding of 12.
Measures measuresFor(bool narrow)
{
    return narrow ? Measures{48, 72, 12} : Measures{52, 110, 20};
}

// A box that never changes by itself: a tap only asks, and the state holder's
// rows set what it shows.
class AskingCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // A click calls this before clicked is emitted, so with an empty body the handlers still read
    // the state from before the tap and can ask for the opposite.
    void nextCheckState() override {}
};

QCheckBox *askingBox(const QString &accessibleName, QWidget *parent)
{
    auto *box = new AskingCheckBox(parent);
    box->setAccessibleName(accessibleName);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

// A fixed-width cell with its content centred, for a box or its caption.
QWidget *centredCell(QWidget *content, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the content also makes the cell its parent. A box therefore sits inside its cell and
    // the cell is the direct child of the row, which rebuildRows counts on.
    layout->addWidget(content, 0, Qt::AlignCenter);
    return cell;
}

}   // namespace

// The header and the all-row stay outside the scroll area, so they remain in view while the
// permissions scroll. Both must exist before the last two calls: applyMeasures compares rows with
// m_header, and refreshBoxes uses m_allView without a null check.
PermissionTable::PermissionTable(const QString &allRowLabel, bool showsExport, Actions actions, QWidget *parent)
    : QFrame(parent), m_showsExport(showsExport), m_actions(std::move(actions)), m_allRowLabel(allRowLabel)
{
    setObjectName(QStringLiteral("permissionTable"));
    setProperty("role", QStringLiteral("permissionPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    m_header = buildHeader();
    column->addWidget(m_header);
    column->addWidget(dialogparts::divider(this));
    column->addWidget(buildAllRow(allRowLabel));
    column->addWidget(dialogparts::divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("permissionRows"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget(scroll);
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);
    // Keeps a short list at the top. rebuildRows inserts before this stretch and expects it to
    // stay the last item.
    m_listColumn->addStretch(1);
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);
    applyMeasures();
    refreshBoxes();
}

QWidget *PermissionTable::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("permissionHeader"));
    auto *row = new QHBoxLayout(header);
    row->setSpacing(0);
    auto *name = new QLabel(l10n::tr("setting_permission"), header);
    AppTextStyles::semiBold(14).applyTo(name);
    // Ignoring the text's own width lets a long caption be squeezed, so it can't push the box
    // columns out of line.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(name, 1);
    const auto captionCell = [this, header, row](const char *key) {
        auto *caption = new QLabel(l10n::tr(key), header);
        AppTextStyles::semiBold(14).applyTo(caption);
        QWidget *cell = centredCell(caption, header);
        // Caption cells join the same list as the box cells, so applyMeasures gives both one width
        // and each caption stands over its boxes.
        m_boxCells.append(cell);
        row->addWidget(cell);
    };
    captionCell("setting_access");
    if (m_showsExport)
        captionCell("setting_export");
    m_fixedRows.append(header);
    return header;
}

QWidget *PermissionTable::buildAllRow(const QString &label)
{
    auto *allRow = new QWidget(this);
    allRow->setObjectName(QStringLiteral("permissionAllRow"));
    auto *row = new QHBoxLayout(allRow);
    row->setSpacing(0);
    auto *name = new QLabel(label, allRow);
    AppTextStyles::semiBold(14).applyTo(name);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(name, 1);

    // A checked column is cleared; an unchecked or mixed one is granted.
    m_allView = addBox(row, label, "setting_access", [this](QCheckBox *) {
        // Works from the flags in m_rows and not from the box. With flags true, false, true the
        // column is mixed, so the tap asks for true; with all three true it asks for false.
        if (m_actions.allViewsChanged)
            m_actions.allViewsChanged(groupValue(viewFlags()) != Qt::Checked);
    });
    m_allView->setObjectName(QStringLiteral("allViewBox"));
    m_allView->setTristate(true);
    if (m_showsExport) {
        m_allExport = addBox(row, label, "setting_export", [this](QCheckBox *) {
            if (m_actions.allExportsChanged)
                m_actions.allExportsChanged(groupValue(exportFlags()) != Qt::Checked);
        });
        m_allExport->setObjectName(QStringLiteral("allExportBox"));
        m_allExport->setTristate(true);
    }
    m_fixedRows.append(allRow);
    return allRow;
}

PermissionTable::RowWidgets PermissionTable::buildRow(const PermissionItemModel &item)
{
    RowWidgets widgets;
    widgets.row = new QWidget(m_list);
    auto *row = new QHBoxLayout(widgets.row);
    row->setSpacing(0);
    widgets.name = new QLabel(item.permissionName, widgets.row);
    widgets.name->setWordWrap(true);
    widgets.name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AppTextStyles::body(14).applyTo(widgets.name);
    row->addWidget(widgets.name, 1);
    // The id is copied for the callbacks, because item refers into m_rows, whose contents setRows
    // replaces while the row may live on.
    const int id = item.permissionMasterId;
    widgets.view = addBox(row, item.permissionName, "setting_access", [this, id](QCheckBox *box) {
        // The box still shows the old state here: a checked box asks for false, an unchecked one
        // for true.
        if (m_actions.viewChanged)
            m_actions.viewChanged(id, box->checkState() != Qt::Checked);
    });
    if (m_showsExport) {
        widgets.exported = addBox(row, item.permissionName, "setting_export", [this, id](QCheckBox *box) {
            if (m_actions.exportChanged)
                m_actions.exportChanged(id, box->checkState() != Qt::Checked);
        });
    }
    return widgets;
}

// The row layout must already be set on its widget, as that widget becomes the parent of the new
// cell. The accessible name joins the row's label and the column's caption, so boxes of one column
// can be told apart.
QCheckBox *PermissionTable::addBox(QHBoxLayout *row, const QString &label, const char *columnKey,
                                   std::function<void(QCheckBox *)> tapped)
{
    QWidget *parent = row->parentWidget();
    QCheckBox *box = askingBox(label + QLatin1Char(' ') + l10n::tr(columnKey), parent);
    connect(box, &QCheckBox::clicked, this, [this, box, tapped = std::move(tapped)] {
        // Read at the moment of the tap, so one connection serves both while the table is editable
        // and while it is not.
        if (m_editable)
            tapped(box);
    });
    QWidget *cell = centredCell(box, parent);
    m_boxCells.append(cell);
    row->addWidget(cell);
    return box;
}

// Yields checked when all flags are set, unchecked when none is, and partly checked otherwise: two
// set out of three gives partly checked.
Qt::CheckState PermissionTable::groupValue(const QList<bool> &flags)
{
    // Without this an empty list would count as fully granted, since zero set flags equals a size
    // of zero.
    if (flags.isEmpty())
        return Qt::Unchecked;
    const qsizetype granted = flags.count(true);
    if (granted == flags.size())
        return Qt::Checked;
    return granted == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
}

void PermissionTable::setRows(const QList<PermissionItemModel> &rows)
{
    // Rows match only with the same ids and names in the same order, so a mere reordering also
    // rebuilds. Keeping the widgets when just the flags differ also keeps the box that was tapped.
    bool sameRows = rows.size() == m_rows.size();
    for (qsizetype index = 0; sameRows && index < rows.size(); ++index)
        sameRows = rows.at(index).permissionMasterId == m_rows.at(index).permissionMasterId
                   && rows.at(index).permissionName == m_rows.at(index).permissionName;
    // Has to come before rebuildRows and refreshBoxes, which both read m_rows.
    m_rows = rows;
    if (!sameRows)
        rebuildRows();
    refreshBoxes();
}

void PermissionTable::rebuildRows()
{
    // Each row's cells leave m_boxCells before the row is deleted; otherwise applyMeasures would
    // later set the width of destroyed widgets. The name label is among the children too, but
    // removing it from a list it isn't in does nothing.
    for (const RowWidgets &widgets : std::as_const(m_rowWidgets)) {
        for (QWidget *cell : widgets.row->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            m_boxCells.removeAll(cell);
        delete widgets.row;
    }
    m_rowWidgets.clear();
    // Leaves the trailing stretch in place.
    while (m_listColumn->count() > 1) {
        // The deleted rows have already dropped out of the layout, so what is taken here are the
        // dividers between them. takeAt hands over the item, so it is deleted along with its
        // widget.
        QLayoutItem *item = m_listColumn->takeAt(0);
        delete item->widget();
        delete item;
    }
    // Shown at once (a layout would show them a turn later), so the rows of
    // a table that just came take taps straight away.
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        // A divider goes before each row but the first, so three rows get two dividers.
        if (index > 0) {
            QFrame *divider = dialogparts::divider(m_list);
            m_listColumn->insertWidget(m_listColumn->count() - 1, divider);
            divider->show();
        }
        RowWidgets widgets = buildRow(m_rows.at(index));
        // The position count() - 1 is that of the stretch, so the row lands just above it and
        // after the rows added so far.
        m_listColumn->insertWidget(m_listColumn->count() - 1, widgets.row);
        widgets.row->show();
        m_rowWidgets.append(widgets);
    }
    // New rows have no padding, minimum height or cell width of their own until this runs.
    applyMeasures();
}

// Setting a state from code doesn't emit clicked, so this never calls back into the actions.
// m_rowWidgets must match m_rows by now, as the index of one is used in the other.
void PermissionTable::refreshBoxes()
{
    m_allView->setCheckState(groupValue(viewFlags()));
    if (m_allExport)
        m_allExport->setCheckState(groupValue(exportFlags()));
    for (qsizetype index = 0; index < m_rowWidgets.size(); ++index) {
        const PermissionItemModel &item = m_rows.at(index);
        m_rowWidgets.at(index).view->setChecked(item.canView);
        if (m_rowWidgets.at(index).exported)
            m_rowWidgets.at(index).exported->setChecked(item.canExport);
    }
}

void PermissionTable::setNarrow(bool narrow)
{
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    applyMeasures();
}

void PermissionTable::setEditable(bool editable)
{
    m_editable = editable;
    m_allView->setEnabled(editable);
    if (m_allExport)
        m_allExport->setEnabled(editable);
    for (const RowWidgets &widgets : std::as_const(m_rowWidgets)) {
        widgets.view->setEnabled(editable);
        if (widgets.exported)
            widgets.exported->setEnabled(editable);
    }
}

// Run after every rebuild and every change of width class; it sets all sizes afresh, so running it
// again does no harm.
void PermissionTable::applyMeasures()
{
    const Measures measures = measuresFor(m_narrow);
    for (QWidget *row : std::as_const(m_fixedRows)) {
        row->layout()->setContentsMargins(measures.padding, 0, measures.padding, 0);
        // The header is 4 pixels lower than the all-row: 48 against 52 when wide, 44 against 48
        // when narrow.
        row->setMinimumHeight(row == m_header ? measures.rowHeight - 4 : measures.rowHeight);
    }
    for (const RowWidgets &widgets : std::as_const(m_rowWidgets)) {
        widgets.row->layout()->setContentsMargins(measures.padding, 6, measures.padding, 6);
        widgets.row->setMinimumHeight(measures.rowHeight);
        // Room for two lines of a wrapped name and 2 pixels to spare; a longer name is cut off
        // instead of making the row taller.
        widgets.name->setMaximumHeight(2 * widgets.name->fontMetrics().lineSpacing() + 2);
    }
    for (QWidget *cell : std::as_const(m_boxCells))
        cell->setFixedWidth(measures.boxColumnWidth);
}

QList<bool> PermissionTable::viewFlags() const
{
    QList<bool> flags;
    for (const PermissionItemModel &item : m_rows)
        flags.append(item.canView);
    return flags;
}

QList<bool> PermissionTable::exportFlags() const
{
    QList<bool> flags;
    for (const PermissionItemModel &item : m_rows)
        flags.append(item.canExport);
    return flags;
}

QCheckBox *PermissionTable::viewBox(int row) const
{
    return row >= 0 && row < m_rowWidgets.size() ? m_rowWidgets.at(row).view : nullptr;
}

// Null for a row out of range, and also for a valid row when the table has no export column.
QCheckBox *PermissionTable::exportBox(int row) const
{
    return row >= 0 && row < m_rowWidgets.size() ? m_rowWidgets.at(row).exported : nullptr;
}

}   // namespace settings
