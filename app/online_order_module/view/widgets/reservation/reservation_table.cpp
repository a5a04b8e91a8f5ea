/*
 * Shows reservations in a table view whose cells, chips and answer buttons are painted by a
 * delegate instead of being widgets. The delegate asks the table through callbacks whether a row
 * is busy and how far the spinner has turned, and reports a click on a button, which the table
 * emits as answered(). Painting, click handling and the public button rectangles share one
 * geometry, so they have to change together. A timer repaints the view while a request is busy;
 * refresh() starts and stops it, so it must run whenever the busy state changes.
 */
#include "online_order_module/view/widgets/reservation/reservation_table.h"

#include "online_order_module/view/widgets/reservation/reservation_cells.h"
#include "online_order_module/view/widgets/reservation/reservation_drag_bar.h"
#include "shared/theme/app_theme.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QVBoxLayout>

#include <iterator>

namespace onlineorder {

namespace {

constexpr int kTableSpinFrameMs = 40;
constexpr int kTableButtonHeight = 36;
constexpr int kCellPadding = 8;

// The whole table fits a 1280 window; narrower ones scroll it.
const int kColumnWidths[] = {160, 140, 190, 130, ReservationTable::kNotesWidth, 110, 190};

// The heading row: grey, bold, bordered like the cells.
class ReservationHeader : public QHeaderView {
public:
    explicit ReservationHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
        setFixedHeight(48);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        painter->fillRect(rect, theme::color(theme::kGrey300));
        painter->setPen(theme::color(theme::kGrey500));
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the
        // border is pulled in to stay inside the section.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        QFont bold = font();
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(theme::color(theme::kTextPrimary));
        const QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
        const QRect inside = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        painter->drawText(inside, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(bold).elidedText(text, Qt::ElideRight, inside.width()));
        painter->restore();
    }
};

// Up to two lines, the last cut with an ellipsis.
QStringList twoLines(const QString &text, const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The second line takes all the text from its start, not just what the layout fitted
        // there, so elidedText() sees the overflow and adds the ellipsis. If "Window seat" fills
        // the first line of "Window seat please, two high chairs", the second is cut from "please,
        // two high chairs".
        lines << (i == 1 ? metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width)
                         : text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// Every cell: its border and text; the last column's chip or buttons.
class ReservationCellDelegate : public QStyledItemDelegate {
public:
    // The callbacks are called without a check, and an empty std::function would throw, so all
    // three must be set. The table wraps its own optional busy function in a lambda for this
    // reason.
    ReservationCellDelegate(std::function<bool(int)> busy, std::function<int()> angle,
                            std::function<void(int, int)> answered, QObject *parent)
        : QStyledItemDelegate(parent), m_busy(std::move(busy)), m_angle(std::move(angle)),
          m_answered(std::move(answered))
    {
    }

    // The strip in which the buttons are laid out, for painting, clicks and the table's
    // acceptRect() and declineRect(). A 190 x 60 cell at (0, 0) has its centre at y 29, so the
    // strip starts at (8, 11) and measures 174 x 36.
    static QRect answerArea(const QRect &cell)
    {
        return QRect(cell.left() + kCellPadding, cell.center().y() - kTableButtonHeight / 2,
                     cell.width() - 2 * kCellPadding, kTableButtonHeight);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast is unchecked: the view must show a ReservationTableModel directly, as a proxy
        // model in between would make this undefined behaviour.
        const auto *model = static_cast<const ReservationTableModel *>(index.model());
        const TableReservationModel &reservation = model->record(index.row());
        painter->save();
        painter->fillRect(option.rect, Qt::white);
        painter->setPen(theme::color(theme::kGrey300));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
        if (index.column() != ReservationTableModel::Answer) {
            painter->save();
            painter->setFont(option.font);
            painter->setPen(theme::color(theme::kTextPrimary));
            const QRect text = option.rect.adjusted(kCellPadding, 4, -kCellPadding, -4);
            const QString shown = index.data().toString();
            const QStringList lines =
                index.column() == ReservationTableModel::Notes
                    ? twoLines(shown, option.font, text.width())
                    : QStringList{QFontMetrics(option.font).elidedText(shown, Qt::ElideRight, text.width())};
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, lines.join(QLatin1Char('\n')));
            painter->restore();
            return;
        }
        // Outside the requests section there is nothing to answer, so the column shows the
        // reservation's state as a chip, centred on the row by half its height of 30.
        if (!model->showsRequests()) {
            const QRect chip(option.rect.left() + kCellPadding, option.rect.center().y() - 15,
                             ReservationTable::kChipWidth, 30);
            reservationpaint::paintChip(painter, chip, reservation.accept, option.font);
            return;
        }
        // While its status is being sent, one spinner stands for both buttons.
        if (m_busy(reservation.trId)) {
            reservationpaint::paintSpinner(painter, option.rect, theme::kButtonSpinnerSize,
                                           theme::color(theme::kBrandTeal), m_angle());
            return;
        }
        const reservationpaint::AnswerButtons buttons = reservationpaint::answerButtons(answerArea(option.rect), true);
        reservationpaint::paintAnswerButton(painter, buttons.accept, reservationpaint::Answer::accept, false, 0,
                                            option.font);
        reservationpaint::paintAnswerButton(painter, buttons.decline, reservationpaint::Answer::decline, false, 0,
                                            option.font);
    }

    // The view offers mouse events to the delegate even with edit triggers switched off, which is
    // how the painted buttons get their clicks.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() != QEvent::MouseButtonRelease || index.column() != ReservationTableModel::Answer)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const auto *reservations = static_cast<const ReservationTableModel *>(model);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const TableReservationModel &reservation = reservations->record(index.row());
        // Mirrors the cases in which paint() draws the buttons. The busy check also stops a second
        // click from reporting another answer while the first is still being sent.
        if (!reservations->showsRequests() || mouse->button() != Qt::LeftButton || m_busy(reservation.trId))
            return false;
        const reservationpaint::AnswerButtons buttons = reservationpaint::answerButtons(answerArea(option.rect), true);
        // The buttons are laid out again from the cell's current rectangle, as nothing is kept
        // from painting. A result of 0 is taken as a click on neither button; any other value goes
        // out unchanged as the status of answered().
        const int answer = reservationpaint::answerAt(buttons, mouse->position().toPoint());
        if (answer == 0)
            return false;
        m_answered(reservation.trId, answer);
        return true;
    }

private:
    std::function<bool(int)> m_busy;
    std::function<int()> m_angle;
    std::function<void(int, int)> m_answered;
};

}   // namespace

// The model is kept as a bare pointer and is not owned here, so it must be non-null and outlive
// the table. The busy function may be empty; no row then counts as busy.
ReservationTable::ReservationTable(ReservationTableModel *model, std::function<bool(int id)> busy, QWidget *parent)
    : QWidget(parent), m_model(model), m_busy(std::move(busy))
{
    setObjectName(QStringLiteral("reservationTable"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("reservationTableView"));
    m_view->setHorizontalHeader(new ReservationHeader(m_view));
    m_view->setModel(model);
    m_view->verticalHeader()->hide();
    // Rows keep kRowHeight however long the notes are, which is why the delegate has to cut them
    // to two lines.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_view->setShowGrid(false);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Per-pixel scrolling makes the scroll bar's values pixels. The drag bar adds them to its own
    // width, so scrolling per column would give a wrong thumb size and position.
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The drag bar below stands for the sideways scroll.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Widths are kept by the header for sections that exist, so the header and the model must be
    // set before this loop.
    for (int i = 0; i < int(std::size(kColumnWidths)); ++i)
        m_view->setColumnWidth(i, kColumnWidths[i]);
    // The widths add up to 1270 px; in a wider view the last column takes the rest.
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setItemDelegate(
        new ReservationCellDelegate([this](int id) { return m_busy && m_busy(id); }, [this] { return m_angle; },
                                    [this](int id, int status) { emit answered(id, status); }, m_view));
    column->addWidget(m_view, 1);
    // The view's own scroll bar is hidden but still keeps its range and value, and those drive the
    // drag bar.
    m_bar = new ReservationDragBar(m_view->horizontalScrollBar(), this);
    column->addWidget(m_bar);

    m_spin.setInterval(kTableSpinFrameMs);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        // 12 degrees every 40 ms makes a full turn in 30 frames, or 1.2 seconds.
        m_angle = (m_angle + 12) % 360;
        m_view->viewport()->update();
    });
    // New or removed rows can change whether a busy request is listed, so the timer is decided
    // again. A busy state that changes on its own sends no signal here; the owner has to call
    // refresh().
    connect(model, &QAbstractItemModel::modelReset, this, &ReservationTable::refresh);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ReservationTable::refresh);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ReservationTable::refresh);
}

void ReservationTable::refresh()
{
    bool spinning = false;
    if (m_model->showsRequests() && m_busy) {
        for (const TableReservationModel &reservation : m_model->records())
            spinning = spinning || m_busy(reservation.trId);
    }
    // Starting a running timer would restart its interval, and refreshes coming faster than 40 ms
    // would then hold the spinner still.
    if (spinning && !m_spin.isActive())
        m_spin.start();
    else if (!spinning)
        m_spin.stop();
    m_view->viewport()->update();
}

QRect ReservationTable::acceptRect(int row) const
{
    if (!m_model->showsRequests() || row < 0 || row >= m_model->rowCount())
        return {};
    // visualRect() follows the current scroll position, so the result is stale once the view
    // scrolls or its columns change.
    const QRect cell = m_view->visualRect(m_model->index(row, ReservationTableModel::Answer));
    return reservationpaint::answerButtons(ReservationCellDelegate::answerArea(cell), true).accept;
}

QRect ReservationTable::declineRect(int row) const
{
    if (!m_model->showsRequests() || row < 0 || row >= m_model->rowCount())
        return {};
    const QRect cell = m_view->visualRect(m_model->index(row, ReservationTableModel::Answer));
    return reservationpaint::answerButtons(ReservationCellDelegate::answerArea(cell), true).decline;
}

}   // namespace onlineorder
