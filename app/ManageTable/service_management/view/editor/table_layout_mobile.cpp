/*
 * Lays out the phone editing view for a service's tables and turns touches into selection changes.
 * The cells have no mouse handling of their own: eventFilter catches their events and calls
 * tapTable or longPressTable, which change the selection in the shared editor. The editor's
 * changed signal then leads to refresh, which updates the selection row and the look of the cells,
 * so no handler touches the widgets directly. Sizes flow the other way: resizeEvent calls
 * placeCells, and the resize event each cell then gets lets eventFilter fit the drawn shape. Menu
 * entries go through choose to the shared editor actions.
 */
#include "ManageTable/service_management/view/editor/table_layout_mobile.h"

#include "ManageTable/live_map/table_shape_widget.h"
#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/editor/editor_actions.h"
#include "ManageTable/service_management/view/editor/table_layout.h"
#include "ManageTable/service_management/view/forms/service_modals.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace managetable {

namespace {

constexpr int kCellGap = 16;

}   // namespace

// The tables and the service are copies taken here and the cells are built once, in table order;
// refresh relies on m_cells and m_tables sharing an index. The closing refresh is needed because
// the changed signal reports later changes, not the selection that exists already.
TableLayoutMobile::TableLayoutMobile(EditorContext context, QList<shop::TableChild> tables, shop::ServiceModel service,
                                     QWidget *parent)
    : QWidget(parent), m_context(context), m_tables(std::move(tables)), m_service(std::move(service))
{
    setObjectName(QStringLiteral("TableLayoutMobile"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("header"));
    band->setAutoFillBackground(true);
    band->setProperty("role", "serviceBand");
    auto *bandColumn = new QVBoxLayout(band);
    bandColumn->setContentsMargins(12, 10, 12, 10);
    m_title = new QLabel(editoractions::serviceTitle(m_service), band);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setProperty("role", "sectionHeading");
    bandColumn->addWidget(m_title);
    auto *add = new QPushButton(l10n::tr("manage_table_add") + QLatin1Char(' ') + m_service.childName, band);
    add->setObjectName(QStringLiteral("add"));
    // storedService is asked at each click, because m_service is a copy that this class does not
    // update after construction.
    connect(add, &QPushButton::clicked, this, [this] {
        QCoro::connect(ServiceModals::showAddModalMobile(this, m_context.editor, m_context.addState,
                                                         editoractions::storedService(m_context.store, m_service)),
                       this, [] {});
    });
    bandColumn->addWidget(add, 0, Qt::AlignLeft);
    column->addWidget(band);

    m_selectionRow = new QWidget(this);
    m_selectionRow->setObjectName(QStringLiteral("selectionRow"));
    auto *row = new QHBoxLayout(m_selectionRow);
    row->setContentsMargins(16, 0, 16, 0);
    m_selectAll = new QCheckBox(l10n::tr("manage_table_select_all"), m_selectionRow);
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    // Connected to clicked and not toggled: refresh calls setChecked, which emits toggled but not
    // clicked, so updating the tick does not change the selection again.
    connect(m_selectAll, &QCheckBox::clicked, this,
            [this](bool ticked) { editoractions::selectAll(m_context.editor, m_tables, ticked); });
    row->addWidget(m_selectAll);
    row->addStretch(1);
    m_edit = new QToolButton(m_selectionRow);
    m_edit->setObjectName(QStringLiteral("edit"));
    // If the picture yields no pixmap, a pencil character keeps the button recognisable.
    const QPixmap pencil = svgPixmap(QStringLiteral("assets/table/images/edit.svg"), QSize(18, 18), QColor(Qt::white));
    if (pencil.isNull())
        m_edit->setText(QStringLiteral("\u270E"));
    else
        m_edit->setIcon(pencil);
    m_edit->setProperty("variant", "roundAction");
    connect(m_edit, &QToolButton::clicked, this,
            [this] { QCoro::connect(editoractions::editSelected(m_context, this, m_service), this, [] {}); });
    row->addWidget(m_edit);
    auto *more = new QToolButton(m_selectionRow);
    more->setObjectName(QStringLiteral("more"));
    more->setText(QStringLiteral("\u22EE"));
    more->setProperty("variant", "roundAction");
    more->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(more);
    // The value given to each entry must match one of the strings that choose compares with.
    const auto entry = [this, menu](const QString &text, const QString &value) {
        QAction *action = menu->addAction(text);
        action->setData(value);
        connect(action, &QAction::triggered, this, [this, value] { QCoro::connect(choose(value), this, [] {}); });
        return action;
    };
    entry(QStringLiteral("\u2725 ") + l10n::tr("manage_table_move_to_section"), QStringLiteral("move"));
    entry(QStringLiteral("\u2193 ") + l10n::tr("manage_table_download_qr_code"), QStringLiteral("qr"));
    entry(QStringLiteral("\u2716 ") + l10n::tr("manage_table_delete"), QStringLiteral("delete"));
    more->setMenu(menu);
    row->addWidget(more);
    column->addWidget(m_selectionRow);

    m_grid = new QWidget(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    for (const shop::TableChild &table : std::as_const(m_tables)) {
        auto *cell = new QWidget(m_grid);
        // The id is stored in the object name. cell() looks it up by this prefix, and eventFilter
        // cuts off its five characters, so a new prefix must be changed in all three places.
        cell->setObjectName(QStringLiteral("cell-") + table.id);
        cell->setProperty("role", "layoutCell");
        // The size is zero for now; the cell's first resize event supplies the real one.
        auto *shape = new TableShapeWidget(tableObjectSpec(m_service, table, {0, 0}), cell);
        shape->setObjectName(QStringLiteral("shape"));
        // Lets presses on the drawing reach the cell, where the event filter is installed.
        shape->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->installEventFilter(this);
        m_cells.append(cell);
    }
    column->addWidget(m_grid);
    column->addStretch(1);
    connect(&m_context.editor, &BaseProvider::changed, this, &TableLayoutMobile::refresh);
    refresh();
}

QWidget *TableLayoutMobile::cell(const QString &tableId) const
{
    for (QWidget *cell : m_cells)
        if (cell->objectName() == QStringLiteral("cell-") + tableId)
            return cell;
    return nullptr;
}

// The test covers the editor's whole selection, so a table selected elsewhere also makes taps
// count here.
void TableLayoutMobile::tapTable(const QString &tableId)
{
    if (!m_context.editor.selectedTableIds().isEmpty())
        m_context.editor.toggleTableSelection(tableId);
}

// Toggles without looking at the current selection, which is how the first table gets selected and
// why tapTable can stay passive until then.
void TableLayoutMobile::longPressTable(const QString &tableId)
{
    m_context.editor.toggleTableSelection(tableId);
}

// The value is taken by copy because the coroutine may be suspended and outlive the caller's
// string. An unknown value finishes without doing anything.
QCoro::Task<> TableLayoutMobile::choose(QString value)
{
    if (value == QLatin1String("move"))
        co_await editoractions::moveSelected(m_context, this, m_service,
                                             l10n::tr("manage_table_please_select_tables_to_move"));
    else if (value == QLatin1String("qr"))
        co_await editoractions::downloadSelectedQr(m_context, this, m_service);
    else if (value == QLatin1String("delete"))
        co_await editoractions::deleteSelected(m_context, this, m_service);
}

// Tells a tap from a long press by a timer started on press, and fits the shape on resize. Press
// and release are consumed here; the other events go on to the cell.
bool TableLayoutMobile::eventFilter(QObject *watched, QEvent *event)
{
    auto *cell = qobject_cast<QWidget *>(watched);
    if (!cell || !m_cells.contains(cell))
        return QWidget::eventFilter(watched, event);
    const QString id = cell->objectName().mid(5);
    if (event->type() == QEvent::MouseButtonPress) {
        // As a named child of the cell, the timer can be found again on release and is destroyed
        // with the cell.
        auto *timer = new QTimer(cell);
        timer->setObjectName(QStringLiteral("longPress"));
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, id, timer] {
            // The selection changes at 500 ms, while the finger is still down. The mark stays on
            // the timer so that the release can see it.
            timer->setProperty("fired", true);
            longPressTable(id);
        });
        timer->start(500);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // Deleting the timer also cancels a pending long press. A release after 200 ms finds it
        // not fired and counts as a tap; after 700 ms it has fired and the tap is skipped, which
        // would otherwise toggle the table straight back.
        auto *timer = cell->findChild<QTimer *>(QStringLiteral("longPress"));
        const bool fired = timer && timer->property("fired").toBool();
        delete timer;
        if (!fired)
            tapTable(id);
        return true;
    }
    if (event->type() == QEvent::Resize) {
        if (auto *shape = cell->findChild<TableShapeWidget *>(QStringLiteral("shape"))) {
            // Leaves a 2-pixel rim of the cell free; the spec must get the same size as the
            // widget, as it carries its own width and height.
            shape->setGeometry(2, 2, cell->width() - 4, cell->height() - 4);
            TableShapeSpec spec = shape->spec();
            spec.width = shape->width();
            spec.height = shape->height();
            shape->setSpec(spec);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TableLayoutMobile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCells();
}

// Three columns need four gaps. At width 360 the side is (360 - 64) / 3 = 98 and the columns start
// at 16, 130 and 244. Four cells make (4 + 2) / 3 = 2 rows and a height of 16 + 2 * 114 = 244.
// Widths under 64 give a side of 0, not a negative one.
void TableLayoutMobile::placeCells()
{
    const int side = std::max(0, (width() - kCellGap * 4) / 3);
    const int rows = int((m_cells.size() + 2) / 3);
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells.at(i)->setGeometry(kCellGap + (i % 3) * (side + kCellGap), kCellGap + (i / 3) * (side + kCellGap), side,
                                   side);
    // The cells are placed by hand, so the column layout cannot work out the grid's height by
    // itself.
    m_grid->setFixedHeight(rows == 0 ? kCellGap : kCellGap + rows * (side + kCellGap));
}

void TableLayoutMobile::refresh()
{
    const QStringList selected = m_context.editor.selectedTableIds();
    // The row and the edit button go by this service's share of the selection: any share shows the
    // row, exactly one table shows the button.
    const qsizetype mine = editoractions::selectedOf(m_service, selected).size();
    m_selectionRow->setVisible(mine > 0);
    m_edit->setVisible(mine == 1);
    m_selectAll->setChecked(selected.size() == m_tables.size());
    for (int i = 0; i < m_cells.size(); ++i) {
        const bool chosen = selected.contains(m_tables.at(i).id);
        m_cells.at(i)->setAttribute(Qt::WA_StyledBackground, chosen);
        AppStyle::setLook(m_cells.at(i), "chosen", chosen);
    }
}

}   // namespace managetable
