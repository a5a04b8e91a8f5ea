/*
 * Shows the lines of a ticket, each with its quantity, its wrapped texts and a painted delete
 * button, with optional notes below. Everything rests on laidOut(), which wraps the texts for a
 * width and records where each line starts; size hints, painting and hit-testing all read that
 * result, so they agree with one another. Layouts are kept for a few widths and dropped when the
 * font changes. A left press on a delete is remembered and reported through m_onDelete if the
 * release lands on the same button, while other presses are passed on to the parent.
 */
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_lines.h"

#include "localization/app_localizations.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_buttons.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace ordering {

namespace {

constexpr int kSide = 8;      // left and right margin of a line
constexpr int kLinePad = 2;   // above and below a line
constexpr int kQuantityWidth = 32;
constexpr int kGap = 6;   // between the columns
constexpr int kButton = cardbutton::kRemoveSide;
constexpr int kDetailGap = 1;   // between the texts of one line
constexpr int kBlockPad = 4;    // above the first line and below the last
constexpr int kDetailPixels = 12;
const QColor kDetailInk(0x61, 0x61, 0x61);

QFont detailFont(const QFont &base)
{
    // A copy of the widget's font with only its size replaced, so family and weight follow the
    // names.
    QFont font = base;
    font.setPixelSize(kDetailPixels);
    return font;
}

}   // namespace

// The list as laid out at one width. `tops` and `texts` run parallel to m_lines and are read by
// the same index. It holds no left or right positions of the columns; those are worked out when
// painting or hit-testing, as they depend on the layout direction.
struct KotCardLines::Laid {
    int width = -1;
    int height = 0;
    // Per line: its top and one wrapped text per text; the notes' top.
    QList<int> tops;
    std::vector<std::vector<std::shared_ptr<const cardtext::Wrapped>>> texts;
    int notesTop = 0;
};

KotCardLines::KotCardLines(QList<Line> lines, const QString &notes, QWidget *parent)
    : QWidget(parent), m_lines(std::move(lines))
{
    // With empty notes m_notes stays unset, and layout and painting leave the block out
    // altogether, label included.
    if (!notes.isEmpty())
        setNotes(l10n::tr("order_detail_notes") + QStringLiteral(": ") + notes);
    setObjectName(QStringLiteral("kotLines"));
    // A scroll area that holds the lines sizes them by their height for its width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // For the pointer over the delete buttons.
    setMouseTracking(true);
}

KotCardLines::~KotCardLines() = default;

void KotCardLines::setNotes(const QString &text)
{
    m_notes.emplace(text, font(), QColor(), KotCardText::Wrapped, QMargins(8, 4, 8, 4));
    m_notes->setIndented();
}

QStringList KotCardLines::textsOf(int line) const
{
    const Line &l = m_lines.at(line);
    // The name comes first and the details after it, the order in which laidOut() wraps them and
    // paintEvent() draws them.
    return QStringList{l.name} + l.details;
}

// Returns the layout for this width, building it if none is kept. Entries are held by pointer, so
// the reference survives growth of m_laid but not the removal of its entry by a later call with a
// new width or by a font change.
const KotCardLines::Laid &KotCardLines::laidOut(int width) const
{
    for (const std::unique_ptr<Laid> &kept : m_laid)
        if (kept->width == width)
            return *kept;
    auto laid = std::make_unique<Laid>();
    laid->width = width;
    // What the margins, the two other columns and the gaps leave: at width 300 that is 300 - 16 -
    // 32 - 26 - 12 = 214. At least 1, so that a very narrow widget never asks for a zero or
    // negative wrap width. paintEvent() repeats this sum and must match it.
    const int textWidth = std::max(1, width - 2 * kSide - kQuantityWidth - kButton - 2 * kGap);
    const QFont nameFont = font();
    const QFont smallFont = detailFont(font());
    int top = kBlockPad;
    for (const Line &line : m_lines) {
        laid->tops.append(top);
        std::vector<std::shared_ptr<const cardtext::Wrapped>> texts;
        int y = 0;
        const QStringList all = QStringList{line.name} + line.details;
        for (int t = 0; t < all.size(); ++t) {
            if (t > 0)
                y += kDetailGap;
            texts.push_back(cardtext::wrapped(t == 0 ? nameFont : smallFont, all.at(t), textWidth));
            y += texts.back()->height;
        }
        // A line is never lower than its delete button. A single text 16 high gives 26 + 4 = 30,
        // so the next line starts at 4 + 30 + 6 = 40.
        const int height = std::max(y, kButton) + 2 * kLinePad;
        laid->texts.push_back(std::move(texts));
        top += height + kGap;
    }
    // The loop adds a gap after the last line too, which is taken off again: one line of 30 gives
    // 40 - 6 + 4 = 38. Without lines just the two pads remain, 8.
    laid->height = m_lines.isEmpty() ? 2 * kBlockPad : top - kGap + kBlockPad;
    // The notes start where the lines end, so this is taken before their height is added.
    laid->notesTop = laid->height;
    if (m_notes)
        laid->height += m_notes->heightForWidth(width);
    constexpr std::size_t kKept = 3;
    // The oldest built layout makes way for a fourth width, so asking for a few widths in turn
    // doesn't wrap all the texts each time.
    if (m_laid.size() == kKept)
        m_laid.erase(m_laid.begin());
    m_laid.push_back(std::move(laid));
    return *m_laid.back();
}

int KotCardLines::heightForWidth(int width) const
{
    return laidOut(width).height;
}

QSize KotCardLines::sizeHint() const
{
    // Any width laid out already serves; a card is as wide as its column.
    const int width = m_laid.empty() ? 300 : m_laid.back()->width;
    return {width, heightForWidth(width)};
}

QSize KotCardLines::minimumSizeHint() const
{
    // Leaves the texts 40 beside the fixed columns, 126 in all. The height of 0 sets no minimum,
    // as the real one depends on the width.
    return {2 * kSide + kQuantityWidth + kButton + 2 * kGap + 40, 0};
}

// The one source of a delete's place, for painting, hit-testing and repainting alike. An index
// outside the lines gives an empty rectangle, which contains no point and repaints nothing, so -1
// can stand for no line.
QRect KotCardLines::deleteRect(int line) const
{
    if (line < 0 || line >= m_lines.size())
        return {};
    const Laid &laid = laidOut(width());
    // The buttons end the lines: at the left when the card is mirrored.
    const int x = isRightToLeft() ? kSide : width() - kSide - kButton;
    return {x, laid.tops.at(line) + kLinePad, kButton, kButton};
}

int KotCardLines::deleteAt(const QPoint &at) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (deleteRect(i).contains(at))
            return i;
    return -1;
}

void KotCardLines::setFocusedDelete(int line)
{
    if (line == m_focused)
        return;
    // Both the button losing the ring and the one gaining it are repainted; the rest of the list
    // is left alone.
    update(deleteRect(m_focused));
    m_focused = line;
    update(deleteRect(m_focused));
}

void KotCardLines::mousePressEvent(QMouseEvent *event)
{
    // A press on a delete is the button's; elsewhere it is the card's.
    m_pressed = event->button() == Qt::LeftButton ? deleteAt(event->position().toPoint()) : -1;
    if (m_pressed < 0)
        event->ignore();
}

void KotCardLines::mouseMoveEvent(QMouseEvent *event)
{
    // The cursor is set here, and the move is still passed on so that the parent can follow the
    // pointer as well.
    cardbutton::followPointer(this, deleteAt(event->position().toPoint()) >= 0);
    event->ignore();
}

void KotCardLines::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed < 0) {
        event->ignore();
        return;
    }
    // A button fires when the press ends on it, as a widget's does.
    const int line = m_pressed;
    // Cleared before the callback, which comes last, so nothing here reads the members after
    // m_onDelete has run.
    m_pressed = -1;
    if (event->button() == Qt::LeftButton && deleteAt(event->position().toPoint()) == line && m_onDelete)
        m_onDelete(line);
}

void KotCardLines::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A change of direction moves the columns but not the tops or heights, so a repaint is enough.
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
    if (event->type() == QEvent::FontChange) {
        if (m_notes)
            setNotes(m_notes->text());
        // Every kept wrap and height was made with the old font; updateGeometry() then has the
        // parent layout ask for the new size.
        m_laid.clear();
        updateGeometry();
    }
}

void KotCardLines::paintEvent(QPaintEvent *)
{
    // Stays valid through the whole paint: deleteRect() below asks for the same width, finds this
    // entry and evicts nothing.
    const Laid &laid = laidOut(width());
    QPainter painter(this);
    const QColor ink = palette().color(QPalette::WindowText);
    const QPen detailPen(kDetailInk);
    // Mirrored, the quantity column stands at the right and the texts end
    // at it.
    const bool mirrored = isRightToLeft();
    const int textWidth = std::max(1, width() - 2 * kSide - kQuantityWidth - kButton - 2 * kGap);
    // At width 300 the texts start at 8 + 32 + 6 = 46. Mirrored they start at 300 - 8 - 32 - 6 -
    // 214 = 40, one gap after the delete button, which then covers 8 to 34.
    const int textLeft = mirrored ? width() - kSide - kQuantityWidth - kGap - textWidth : kSide + kQuantityWidth + kGap;
    const QRect quantityRoom(mirrored ? width() - kSide - kQuantityWidth : kSide, 0, kQuantityWidth, kButton);
    // The side is already chosen for the direction; without AlignAbsolute the painter would swap
    // left and right once more in a mirrored card.
    const int quantityAlignment = Qt::AlignTop | (mirrored ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    for (int i = 0; i < m_lines.size(); ++i) {
        const int top = laid.tops.at(i) + kLinePad;
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(quantityRoom.translated(0, top), quantityAlignment, QString::number(m_lines.at(i).quantity));
        const auto &texts = laid.texts.at(std::size_t(i));
        int y = top;
        for (std::size_t t = 0; t < texts.size(); ++t) {
            if (t > 0)
                y += kDetailGap;
            painter.setPen(t == 0 ? QPen(ink) : detailPen);
            texts.at(t)->layout.draw(&painter, QPointF(textLeft, y));
            y += texts.at(t)->height;
        }
        cardbutton::paint(painter, cardbutton::Look::remove, deleteRect(i), {}, font(), {}, false, i == m_focused);
    }
    if (m_notes) {
        // The notes are placed at paint time from the current layout and take all the height below
        // the lines.
        m_notes->setGeometry(QRect(0, laid.notesTop, width(), laid.height - laid.notesTop));
        m_notes->paint(painter, ink);
    }
}

}   // namespace ordering
