/*
 * Measures, places and paints the texts of a ticket card as layout items instead of widgets.
 * Bounding boxes, cut texts and wrapped layouts are computed once for a text, font, flags and
 * width, and then come from three caches shared by the whole process. A layout first asks a part
 * for its hints, then setGeometry() fixes its rectangle, and painting, shownText() and textRect()
 * all read that rectangle, so they mean something only after the part is placed. The caches are
 * not locked, so calls have to stay on one thread.
 */
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_parts.h"

#include "shared/svg_picture.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ordering {

namespace cardtext {

namespace {

// The lookup key for all three caches. Cut and wrapped texts pass 0 for the flags, which cannot
// mix them up because each result has its own cache.
struct Key {
    QString text;
    QFont font;
    int flags = 0;
    int width = 0;

    // The two numbers are compared first, so most mismatches are found before the text and the
    // font are looked at.
    bool operator==(const Key &other) const
    {
        return width == other.width && flags == other.flags && text == other.text && font == other.font;
    }
};

// Equal keys must hash alike: a field added to Key belongs both here and in operator==, or two
// different measures could share one entry.
size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.flags, key.width);
}

// Enough for the texts of several boards at a few widths; past it the
// cache starts afresh rather than keeping texts of cards long gone.
constexpr qsizetype kKept = 4096;

// Returns a copy, because a reference into the cache would dangle after a later insert or clear.
// For wrapped texts the copy is a shared pointer, so a caller's layout outlives a clear.
template<typename Value, typename Make>
Value kept(QHash<Key, Value> &cache, Key key, const Make &make)
{
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    // With 4096 entries held, the next unknown text empties the cache and is then its single
    // entry.
    if (cache.size() >= kKept)
        cache.clear();
    // The value is made before the key is moved into the cache, as `make` reads the key.
    Value value = make(key);
    cache.insert(std::move(key), value);
    return value;
}

// The kept measures hold fonts and shaped glyphs; they go with the
// application, not after it.
struct Caches {
    QHash<Key, QRect> bounds;
    QHash<Key, QString> elided;
    QHash<Key, std::shared_ptr<const Wrapped>> wrapped;
};

Caches &caches()
{
    static Caches all;
    // Initialised once, so the clean-up is registered once however often caches() is called. The
    // maps themselves stay usable afterwards, only empty.
    static const bool cleared = [] {
        qAddPostRoutine([] {
            all.bounds.clear();
            all.elided.clear();
            all.wrapped.clear();
        });
        return true;
    }();
    Q_UNUSED(cleared);
    return all;
}

}   // namespace

QRect bounding(const QFont &font, int flags, const QString &text, int width)
{
    // The rectangle's height is the same for every call, so it needs no place in the key.
    return kept(caches().bounds, Key{text, font, flags, width}, [](const Key &key) {
        return QFontMetrics(key.font).boundingRect(QRect(0, 0, key.width, 2000), key.flags, key.text);
    });
}

QString elided(const QFont &font, const QString &text, int width)
{
    return kept(caches().elided, Key{text, font, 0, width},
                [](const Key &key) { return QFontMetrics(key.font).elidedText(key.text, Qt::ElideRight, key.width); });
}

std::shared_ptr<const Wrapped> wrapped(const QFont &font, const QString &text, int width)
{
    return kept(caches().wrapped, Key{text, font, 0, width}, [](const Key &key) {
        auto laid = std::make_shared<Wrapped>();
        laid->layout.setText(key.text);
        laid->layout.setFont(key.font);
        QTextOption option;
        // A word wider than the width is broken inside, so it does not run past the edge.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        laid->layout.setTextOption(option);
        // Keeps the shaped glyphs after endLayout(), so drawing the layout again does not shape
        // the text again.
        laid->layout.setCacheEnabled(true);
        int y = 0;
        laid->layout.beginLayout();
        // createLine() returns an invalid line once the text is used up. A row's height is known
        // only after its width is set, hence the order inside the loop.
        for (QTextLine row = laid->layout.createLine(); row.isValid(); row = laid->layout.createLine()) {
            row.setLineWidth(key.width);
            row.setPosition(QPointF(0, y));
            // Rounding up keeps rows on whole pixels: rows 14.3 high start at 0, 15 and 30, and
            // three of them give a height of 45.
            y += qCeil(row.height());
        }
        laid->layout.endLayout();
        laid->height = y;
        // Shared by everyone who asks for the same key, so it is handed out const.
        return std::shared_ptr<const Wrapped>(std::move(laid));
    });
}

}   // namespace cardtext

KotCardText::KotCardText(QString text, QFont font, QColor ink, Kind kind, QMargins padding, Qt::Alignment textAlignment)
    : m_text(std::move(text)), m_font(std::move(font)), m_ink(std::move(ink)), m_kind(kind), m_padding(padding),
      m_textAlignment(textAlignment)
{
}

// The indent is a number taken from the current font, so setFont() has to call this again.
void KotCardText::setIndented()
{
    m_indent = QFontMetrics(m_font).horizontalAdvance(QLatin1Char('x'));
}

int KotCardText::flags() const
{
    return int(m_textAlignment) | (m_kind == Wrapped ? int(Qt::TextWordWrap) : 0);
}

// The measures below follow those of a label: its size for a width, the
// width it tries for a wrapped text, and its smallest size.
namespace {

// `width` is the outer width: with 8 of padding on both sides, 200 leaves 184 for the text, and
// the padding is added back to the result.
QSize labelSizeFor(const QFont &font, int flags, const QString &text, const QMargins &padding, int width)
{
    const QSize pad(padding.left() + padding.right(), padding.top() + padding.bottom());
    // Centring only moves the text; the size is measured without it.
    const int measured = flags & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    return cardtext::bounding(font, measured, text, width - pad.width()).size() + pad;
}

}   // namespace

// The indent is counted once, on the left, since measuring needs only the sum. textRect() leaves
// it out; paint() applies its own half.
QMargins KotCardText::measuredPadding() const
{
    return m_padding + QMargins(m_indent, 0, 0, 0);
}

// Called for plain and elided texts, whose flags carry no word wrap, so the width of 2000 breaks
// no line.
QSize KotCardText::naturalSize() const
{
    return labelSizeFor(m_font, flags(), m_text, measuredPadding(), 2000);
}

QSize KotCardText::sizeHint() const
{
    switch (m_kind) {
    case Plain:
        return naturalSize();
    case Elided:
        return {0, naturalSize().height()};
    case Wrapped:
        break;
    }
    const QFontMetrics metrics(m_font);
    const QMargins padding = measuredPadding();
    const int padWidth = padding.left() + padding.right();
    const int measured = flags() & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    int width = metrics.averageCharWidth() * 80 - padWidth;
    QRect box = cardtext::bounding(m_font, measured, m_text, width);
    if (box.height() < 4 * metrics.lineSpacing() && box.width() > width / 2)
        box = cardtext::bounding(m_font, measured, m_text, width / 2);
    if (box.height() < 2 * metrics.lineSpacing() && box.width() > width / 4)
        box = cardtext::bounding(m_font, measured, m_text, width / 4);
    const QSize hint = box.size() + QSize(padWidth, padding.top() + padding.bottom());
    // A long word may be wider than the width tried.
    return hint.expandedTo(minimumSize());
}

QSize KotCardText::minimumSize() const
{
    switch (m_kind) {
    case Plain:
        return naturalSize();
    case Elided:
        return {1, naturalSize().height()};
    case Wrapped:
        break;
    }
    // The widest word, on one line's height.
    const QMargins padding = measuredPadding();
    QSize least(labelSizeFor(m_font, flags(), m_text, padding, 0).width(),
                labelSizeFor(m_font, flags(), m_text, padding, QWIDGETSIZE_MAX).height());
    return least;
}

QSize KotCardText::maximumSize() const
{
    return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX};
}

int KotCardText::heightForWidth(int width) const
{
    return labelSizeFor(m_font, flags(), m_text, measuredPadding(), width).height();
}

void KotCardText::setGeometry(const QRect &rect)
{
    // An aligned part keeps its own size inside its cell; the card aligns
    // parts only to the centre, which reads alike either way round.
    QSize size = rect.size();
    // This is the item's alignment in its cell, not that of the text. Without one the part fills
    // the cell and the offsets below come to 0.
    const Qt::Alignment align = alignment();
    if (align & Qt::AlignHorizontal_Mask) {
        // The hint of an elided text has width 0, so its uncut width is used.
        const int preferred = m_kind == Elided ? naturalSize().width() : sizeHint().width();
        size.setWidth(std::min(size.width(), preferred));
    }
    if (align & Qt::AlignVertical_Mask)
        size.setHeight(
            std::min(size.height(), hasHeightForWidth() ? heightForWidth(size.width()) : sizeHint().height()));
    // In a cell 100 wide, a part 60 wide moves by 20 when centred and by 40 when aligned right.
    int x = rect.x();
    int y = rect.y();
    if (align & Qt::AlignRight)
        x += rect.width() - size.width();
    else if (!(align & Qt::AlignLeft))
        x += (rect.width() - size.width()) / 2;
    if (align & Qt::AlignBottom)
        y += rect.height() - size.height();
    else if (!(align & Qt::AlignTop))
        y += (rect.height() - size.height()) / 2;
    m_rect = QRect(QPoint(x, y), size);
}

QString KotCardText::shownText() const
{
    return m_kind == Elided ? cardtext::elided(m_font, m_text, textRect().width()) : m_text;
}

// Changes the sizes but tells no layout; the caller has to invalidate it, as
// KotCardWidget::changeEvent() does.
void KotCardText::setFont(const QFont &font)
{
    m_font = font;
    if (m_indent > 0)
        setIndented();
}

void KotCardText::paint(QPainter &painter, const QColor &textInk) const
{
    if (m_text.isEmpty())
        return;
    painter.setPen(m_ink.isValid() ? m_ink : textInk);
    painter.setFont(m_font);
    if (m_kind == Elided) {
        painter.drawText(textRect(), int(m_textAlignment), shownText());
        return;
    }
    QRect room = textRect();
    if (m_indent > 0) {
        // The side of the indent follows the painter's direction, while the text below is aligned
        // by its own.
        const Qt::Alignment side = QStyle::visualAlignment(painter.layoutDirection(), m_textAlignment);
        if (side & Qt::AlignLeft)
            room.setLeft(room.left() + m_indent / 2);
        if (side & Qt::AlignRight)
            room.setRight(room.right() - m_indent / 2);
    }
    // A label aligns by the direction of its own text.
    const Qt::LayoutDirection direction = m_text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int shown = int(QStyle::visualAlignment(direction, m_textAlignment)) | (flags() & Qt::TextWordWrap);
    painter.drawText(room, shown, m_text);
}

namespace {

const QPixmap &personIcon()
{
    // Loaded on first use and shared by all cards. A null result is kept too, which is why
    // iconRoom() and paint() check for it.
    static const QPixmap icon = svgPixmap(QStringLiteral("assets/person_icon.svg"),
                                          QSize(KotCardPerson::kIcon, KotCardPerson::kIcon), QColor(Qt::white));
    return icon;
}

}   // namespace

KotCardPerson::KotCardPerson(QString name, QFont font, QColor ink)
    : m_name(std::move(name), std::move(font), std::move(ink), KotCardText::Elided, {}, Qt::AlignCenter)
{
}

QSize KotCardPerson::iconRoom() const
{
    // An icon that did not load leaves the line of an empty label.
    if (personIcon().isNull())
        return {0, cardtext::bounding(m_name.font(), Qt::AlignLeft, QString(), 2000).height()};
    return {kIcon, kIcon};
}

QSize KotCardPerson::sizeHint() const
{
    const QSize icon = iconRoom();
    // The elided name hints at width 0, so the icon sets the width; with a name 15 high the height
    // is 20 + 2 + 15 = 37.
    return {std::max(icon.width(), m_name.sizeHint().width()), icon.height() + kSpacing + m_name.sizeHint().height()};
}

QSize KotCardPerson::minimumSize() const
{
    const QSize icon = iconRoom();
    return {std::max(icon.width(), m_name.minimumSize().width()),
            icon.height() + kSpacing + m_name.minimumSize().height()};
}

QSize KotCardPerson::maximumSize() const
{
    return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX};
}

void KotCardPerson::setGeometry(const QRect &rect)
{
    m_rect = rect;
    const int nameHeight = m_name.sizeHint().height();
    // QRect::bottom() is the last row inside, hence the + 1: for y 10 and height 40 it is 49, and
    // a name 15 high starts at 35 and fills the column to its end.
    m_name.setGeometry(QRect(rect.x(), rect.bottom() + 1 - nameHeight, rect.width(), nameHeight));
}

void KotCardPerson::paint(QPainter &painter) const
{
    const QPixmap &icon = personIcon();
    if (!icon.isNull()) {
        // The icon stays at the top and the name at the bottom, so spare height falls between
        // them.
        const QRect room(m_rect.x(), m_rect.y(), m_rect.width(), kIcon);
        painter.drawPixmap(QStyle::alignedRect(painter.layoutDirection(), Qt::AlignCenter, QSize(kIcon, kIcon), room),
                           icon);
    }
    m_name.paint(painter, Qt::white);
}

}   // namespace ordering
