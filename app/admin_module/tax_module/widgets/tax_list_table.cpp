/*
 * Draws the store taxes as a table: a painted caption line over a list view whose rows a delegate
 * paints. refresh copies the provider's taxes into the model on each change, and presses on a
 * row's painted controls come back through pressed and leave as signals. The caption line and the
 * rows take their columns from rules::tableCells, and painting, presses, tooltips and the public
 * rectangles take the buttons from tableControlsOf, so what is seen and what reacts stay together.
 */
#include "admin_module/tax_module/widgets/tax_list_table.h"

#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/widgets/tax_view_rules.h"
#include "localization/app_localizations.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QHelpEvent>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

namespace tax {

namespace {

using rules::TaxRow;
using TableModel = RecordTableModel<TaxRow>;

// Positions in the list controlsIn returns; pressed relies on the same order.
enum TableControl { TableApply = 0, TableEdit = 1, TableDelete = 2 };

constexpr int kTableButtonHeight = 36;
constexpr int kTableEditWidth = 72;
constexpr int kTableDeleteSize = 34;
constexpr int kTableActionGap = 8;

struct TableControls {
    QRect apply;
    QRect edit;
    QRect remove;
};

// Apply fills the fifth column's width, while edit and delete stand as a pair in the middle of the
// sixth. The pair is 72 + 8 + 34 = 114 wide: in a column of 150 it starts 18 in, with edit at 18
// and delete at 98. All three are centred on the row's height.
TableControls tableControlsOf(const QRect &line)
{
    const std::array<QRect, 6> cells = rules::tableCells(line);
    TableControls controls;
    const int middle = line.center().y();
    controls.apply = QRect(cells[4].left(), middle - kTableButtonHeight / 2, cells[4].width(), kTableButtonHeight);
    const QRect actions = cells[5];
    const int both = kTableEditWidth + kTableActionGap + kTableDeleteSize;
    // In a column narrower than the pair the offset stops at 0, so the buttons start at the
    // column's left edge and not in the column before it.
    const int left = actions.left() + std::max(0, (actions.width() - both) / 2);
    controls.edit =
        QRect(left, middle - kTableDeleteSize / 2, std::min(kTableEditWidth, actions.width()), kTableDeleteSize);
    controls.remove = QRect(controls.edit.right() + 1 + kTableActionGap, middle - kTableDeleteSize / 2,
                            kTableDeleteSize, kTableDeleteSize);
    return controls;
}

// The caption line: light teal, bold captions over the columns, a grey line
// under it; its top corners follow the box's.
class TableHeader : public QWidget {
public:
    explicit TableHeader(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("taxTableHeader"));
        setFixedHeight(TaxListTable::kHeaderHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF band(rect());
        QPainterPath shape;
        // One less than the box's radius, because the layout's margin sets the caption line one
        // pixel inside the box.
        const double r = theme::kDialogRadius - 1;
        // Runs clockwise from the bottom left. The negative sweeps turn each arc clockwise, from
        // 180 to 90 degrees at the left corner and from 90 to 0 at the right; the bottom corners
        // stay square against the rows.
        shape.moveTo(band.left(), band.bottom() + 1);
        shape.lineTo(band.left(), band.top() + r);
        shape.arcTo(QRectF(band.left(), band.top(), 2 * r, 2 * r), 180, -90);
        shape.lineTo(band.right() + 1 - r, band.top());
        shape.arcTo(QRectF(band.right() + 1 - 2 * r, band.top(), 2 * r, 2 * r), 90, -90);
        shape.lineTo(band.right() + 1, band.bottom() + 1);
        shape.closeSubpath();
        painter.fillPath(shape, CustomColors::liteFrom(theme::color(theme::kBrandTeal)));
        painter.setPen(theme::color(theme::kGrey300));
        // Half a pixel up from the edge is the middle of the last pixel row, so the line stays one
        // pixel thick.
        painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));

        const QFont font = AppTextStyles::semiBold(14).font;
        painter.setFont(font);
        painter.setPen(theme::color(theme::kTextPrimary));
        const QFontMetrics metrics(font);
        // In the column order of tableCells; the row delegate fills the same indexes, so a column
        // moved here has to move in its paint as well.
        const QString captions[] = {l10n::tr("sr_no"),    l10n::tr("tax_name"),       l10n::tr("tax") + "(%)",
                                    l10n::tr("tax_type"), l10n::tr("apply_to_items"), l10n::tr("actions")};
        const std::array<QRect, 6> cells = rules::tableCells(rect());
        for (int column = 0; column < 6; ++column) {
            // The last caption is centred because the buttons below it are; the others start at
            // the left like their cells' texts.
            const Qt::Alignment align = column == 5 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
            painter.drawText(cells[column], align,
                             metrics.elidedText(captions[column], Qt::ElideRight, cells[column].width()));
        }
    }
};

class TableRowDelegate : public paintedrows::PaintedDelegate {
public:
    TableRowDelegate(const TaxProvider &provider, Pressed pressed, QObject *parent)
        : PaintedDelegate(std::move(pressed), parent), m_provider(provider)
    {
    }

    // The same height for each row, which setUniformItemSizes in the constructor depends on.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), TaxListTable::kRowHeight);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // An unchecked cast: the view has to show the TableModel itself, not a proxy over it.
        const auto *model = static_cast<const TableModel *>(index.model());
        const FoodShopTaxModel &tax = model->record(index.row()).tax;
        const QRect line = option.rect;
        const std::array<QRect, 6> cells = rules::tableCells(line);
        const QFont font = AppTextStyles::body(14).font;
        const QColor ink = theme::color(theme::kTextPrimary);
        painter->save();
        painter->setFont(font);
        painter->setPen(ink);
        const QFontMetrics metrics(font);
        const auto single = [&](const QRect &cell, const QString &text) {
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(text, Qt::ElideRight, cell.width()));
        };
        // The row's place counted from 1, not the tax's id, so the numbers close up after a
        // deletion.
        single(cells[0], QString::number(index.row() + 1));
        rules::paint::wrappedText(painter, cells[1].adjusted(0, 4, 0, -4), tax.taxName.value_or(QString()), font, ink,
                                  2, Qt::AlignVCenter);
        single(cells[2], rules::percentageText(tax));
        single(cells[3], rules::typeText(tax));

        const TableControls controls = tableControlsOf(line);
        // Asked of the provider at paint time and not stored in the row, which is why refresh
        // repaints the viewport.
        rules::paint::applyButton(painter, controls.apply, rules::applyStateOf(m_provider, tax).enabled);
        painter->setRenderHint(QPainter::Antialiasing);
        const QColor teal = theme::color(theme::kBrandTeal);
        painter->setPen(QPen(teal, 1));
        painter->setBrush(Qt::NoBrush);
        // Moved in by half a pixel so that the one-pixel outline lies inside the button's area.
        painter->drawRoundedRect(QRectF(controls.edit).adjusted(0.5, 0.5, -0.5, -0.5), theme::kCornerRadius,
                                 theme::kCornerRadius);
        const QFont editFont = AppTextStyles::semiBold(13).font;
        painter->setFont(editFont);
        painter->drawText(
            controls.edit, Qt::AlignCenter,
            QFontMetrics(editFont).elidedText(l10n::tr("edit"), Qt::ElideRight, controls.edit.width() - 6));
        rules::paint::picture(painter, controls.remove, QStringLiteral("assets/deleteAdditionalMenu.svg"));

        // Lines part one row from the next, so the last row goes without.
        if (index.row() + 1 < model->rowCount()) {
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(theme::color(theme::kGrey300));
            painter->drawLine(line.left(), line.bottom(), line.right(), line.bottom());
        }
        painter->restore();
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (!index.isValid() || event->type() != QEvent::ToolTip)
            return PaintedDelegate::helpEvent(event, view, option, index);
        const auto *model = static_cast<const TableModel *>(index.model());
        // Only the apply button has a tip in the table; over the rest of the row a tip still
        // showing is hidden.
        if (!tableControlsOf(option.rect).apply.contains(event->pos())) {
            QToolTip::hideText();
            return true;
        }
        // Taken from the same state that enables the button, so the tip and the button's look
        // agree.
        const rules::ApplyState state = rules::applyStateOf(m_provider, model->record(index.row()).tax);
        QToolTip::showText(event->globalPos(), l10n::tr(state.hintKey), view->viewport());
        return true;
    }

protected:
    // Lists apply even while it is disabled, leaving the check to pressed.
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &) const override
    {
        const TableControls controls = tableControlsOf(cell);
        return {controls.apply, controls.edit, controls.remove};
    }

private:
    const TaxProvider &m_provider;
};

}   // namespace

TaxListTable::TaxListTable(TaxProvider &provider, QWidget *parent) : QFrame(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("taxListTable"));
    auto *column = new QVBoxLayout(this);
    // Inside the box's outline; the rows leave its rounded foot clear.
    column->setContentsMargins(1, 1, 1, theme::kDialogRadius / 2);
    column->setSpacing(0);
    m_header = new TableHeader(this);
    column->addWidget(m_header);
    m_model = rules::rowModel(this);
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("taxTableList"));
    m_view->setModel(m_model);
    rules::setUpList(m_view);
    // Lets the view measure one row and use its height for the rest. Rows of differing heights
    // would be misplaced.
    m_view->setUniformItemSizes(true);
    // The view is the delegate's parent because setItemDelegate does not take ownership.
    m_view->setItemDelegate(new TableRowDelegate(
        provider, [this](int row, int control) { pressed(row, control); }, m_view));
    column->addWidget(m_view, 1);

    connect(&m_provider, &TaxProvider::changed, this, &TaxListTable::refresh);
    // The signal reports later changes only, so the taxes already there are loaded here.
    refresh();
}

TaxListTable::~TaxListTable() = default;

int TaxListTable::rowCount() const
{
    return m_model->rowCount();
}

void TaxListTable::refresh()
{
    m_model->replaceRecords(rules::rowsOf(m_provider.storeTaxes()));
    // The apply buttons follow the store's type, which is not in the rows.
    m_view->viewport()->update();
}

void TaxListTable::pressed(int row, int control)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Copied, because a slot that changes the provider leads to refresh, which replaces the
    // records.
    const FoodShopTaxModel tax = m_model->record(row).tax;
    switch (control) {
    case TableApply:
        // A press can arrive on a disabled button, so the state decides here too, as it stands at
        // the press.
        if (rules::applyStateOf(m_provider, tax).enabled)
            emit applyRequested(tax);
        break;
    case TableEdit:
        emit editRequested(tax);
        break;
    case TableDelete:
        emit deleteRequested(tax);
        break;
    default:
        break;
    }
}

// In the viewport's coordinates, from the same geometry the delegate paints with; empty when the
// row does not exist.
QRect TaxListTable::applyRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return tableControlsOf(m_view->visualRect(m_model->index(row, 0))).apply;
}

QRect TaxListTable::editRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return tableControlsOf(m_view->visualRect(m_model->index(row, 0))).edit;
}

QRect TaxListTable::deleteRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return tableControlsOf(m_view->visualRect(m_model->index(row, 0))).remove;
}

// The text helpEvent would show over this row's apply button, without needing a mouse event; empty
// for a row out of range.
QString TaxListTable::applyToolTip(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return l10n::tr(rules::applyStateOf(m_provider, m_model->record(row).tax).hintKey);
}

// Replaces the frame's own drawing with a white rounded box. The caption line and the list are
// children and paint over it, leaving the outline and the rounded foot visible through the
// layout's margins.
void TaxListTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(theme::color(theme::kGrey300));
    painter.setBrush(theme::color(theme::kWhite));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::kDialogRadius, theme::kDialogRadius);
}

}   // namespace tax
