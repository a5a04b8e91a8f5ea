/*
 * Turns item groups and deals into the painted cards of the narrow lists, and taps on them into
 * tax changes. Each card's shape is derived from its data by kind(), and its height, part
 * rectangles, painting and toggling all branch on that one answer, so what is drawn and what takes
 * a tap stay aligned. Nothing is cached: texts and rectangles are worked out anew on each call.
 * The list builders at the end make one card per entry and then settle the keys across the whole
 * list.
 */
#include "admin_module/tax_module/widgets/apply_tax/apply_tax_card.h"

#include "admin_module/tax_module/widgets/apply_tax/apply_tax_rules.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/table/painted_rows.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QPainter>

namespace tax {

namespace {

constexpr int kCardInset = 14;
constexpr int kPartUpper = 58;
constexpr int kPartStrip = 44;
// 58 + 1 + 44 = 103 pixels; the single pixel is the divider that paintPart draws between the name
// area and the amounts.
constexpr int kPartHeight = kPartUpper + 1 + kPartStrip;
constexpr int kHeadingHeight = 44;
// paintedrows::cardRect leaves this much of the cell around the card.
constexpr int kCellGaps = 8;

ApplyTaxCard::Part partOf(const ItemTaxModel &record, bool sized)
{
    ApplyTaxCard::Part part;
    part.label = sized ? applytax::sizeLabel(record) : record.itemName.value_or(QString());
    part.ticked = applytax::isTicked(record);
    part.pale = applytax::hasOtherTax(record);
    part.base = CurrencyFormatter::toCurrency(applytax::baseAmount(record));
    part.tax = CurrencyFormatter::toCurrency(applytax::taxAmount(record));
    part.net = CurrencyFormatter::toCurrency(applytax::netAmount(record));
    // Only a pale part gets a warning, and paintPart picks its one-line or two-line layout by
    // whether this text is empty.
    if (part.pale)
        part.warning = l10n::tr("other_type_of_tax_applied");
    return part;
}

ApplyTaxCard::Part partOf(const DealTaxModel &deal)
{
    ApplyTaxCard::Part part;
    part.label = deal.dealName;
    part.ticked = applytax::isTicked(deal);
    // A deal carries this flag itself, while for an item record it is worked out by
    // applytax::hasOtherTax.
    part.pale = deal.isDiffrentTax;
    part.base = CurrencyFormatter::toCurrency(applytax::baseAmount(deal));
    part.tax = CurrencyFormatter::toCurrency(applytax::taxAmount(deal));
    part.net = CurrencyFormatter::toCurrency(applytax::netAmount(deal));
    if (part.pale)
        part.warning = l10n::tr("other_type_of_tax_applied");
    return part;
}

// Centres the box in the upper 58 pixels, not in the whole part. Painting and tickRect both use
// it, so the reported box is the drawn one.
QRect cardTickBox(const QRect &part)
{
    return QRect(part.left() + kCardInset, part.top() + (kPartUpper - applytax::kTickBoxSize) / 2,
                 applytax::kTickBoxSize, applytax::kTickBoxSize);
}

void paintPart(QPainter *painter, const QRect &area, const ApplyTaxCard::Part &part, bool bold)
{
    const QRect tick = cardTickBox(area);
    applytax::paintTickBox(painter, tick, part.ticked, part.pale);
    // QRect::right() is the last pixel inside the box, so 1 is added to reach its edge before the
    // gap of 12.
    const int left = tick.right() + 1 + 12;
    const int width = area.right() - kCardInset - left;
    const QColor grey = theme::color(theme::kGrey500);
    painter->setFont((bold ? AppTextStyles::semiBold(15) : AppTextStyles::body(14)).font);
    painter->setPen(part.pale ? grey : theme::color(theme::kTextPrimary));
    if (part.warning.isEmpty()) {
        const QRect line(left, area.top(), width, kPartUpper);
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(part.label, Qt::ElideRight, width));
    } else {
        // Each line gets 58 / 2 - 4 = 25 pixels. Counted from the part's top, the label covers 6
        // to 30 and the warning 33 to 57, which ends just above the divider at 58.
        const QRect upper(left, area.top() + 6, width, kPartUpper / 2 - 4);
        painter->drawText(upper, Qt::AlignLeft | Qt::AlignBottom,
                          painter->fontMetrics().elidedText(part.label, Qt::ElideRight, width));
        painter->setFont(AppTextStyles::body(11).font);
        painter->setPen(theme::color(theme::kFailureRed));
        const QRect lower(left, upper.bottom() + 3, width, kPartUpper / 2 - 4);
        painter->drawText(lower, Qt::AlignLeft | Qt::AlignTop,
                          painter->fontMetrics().elidedText(part.warning, Qt::ElideRight, width));
    }
    const QColor line = theme::color(theme::kGrey300);
    const int divider = area.top() + kPartUpper;
    painter->setPen(line);
    painter->drawLine(area.left(), divider, area.right(), divider);
    const QRect strip(area.left(), divider + 1, area.width(), kPartStrip);
    const QString cells[] = {QStringLiteral("Base ") + part.base, QStringLiteral("Tax ") + part.tax,
                             QStringLiteral("Net ") + part.net};
    painter->setFont(AppTextStyles::body(12).font);
    for (int index = 0; index < 3; ++index) {
        // Multiplying before dividing spreads the rounding and leaves no gap: a strip 100 wide is
        // cut at 0, 33, 66 and 100, so the last cell reaches the right edge.
        const int from = strip.left() + strip.width() * index / 3;
        const int to = strip.left() + strip.width() * (index + 1) / 3;
        if (index > 0) {
            painter->setPen(line);
            painter->drawLine(from, strip.top() + 8, from, strip.bottom() - 8);
        }
        painter->setPen(theme::color(theme::kTextPrimary));
        const QRect cell(from + 4, strip.top(), to - from - 8, strip.height());
        painter->drawText(cell, Qt::AlignCenter,
                          painter->fontMetrics().elidedText(cells[index], Qt::ElideRight, cell.width()));
    }
}

}   // namespace

ApplyTaxCard ApplyTaxCard::forItem(QList<ItemTaxModel> group, QString key)
{
    return {std::move(group), std::nullopt, std::move(key)};
}

ApplyTaxCard ApplyTaxCard::forDeal(DealTaxModel deal)
{
    // Built before the deal is moved into the card. Deal 7 gives "deal-7"; dealCards may still
    // change it to keep the list's keys distinct.
    QString key = QStringLiteral("deal-") + QString::number(deal.dealId);
    return {{}, std::move(deal), std::move(key)};
}

// A deal takes precedence over a group, and a card with neither is a valid empty one: it has no
// height, paints nothing and refuses taps.
ApplyTaxCard::Kind ApplyTaxCard::kind() const
{
    if (deal)
        return Kind::deal;
    if (group.isEmpty())
        return Kind::empty;
    return applytax::hasSizes(group) ? Kind::multiSize : Kind::single;
}

QString ApplyTaxCard::heading() const
{
    // Taking the first record is fine here because a multi-size card never has an empty group.
    return kind() == Kind::multiSize ? group.first().itemName.value_or(QString()) : QString();
}

QList<ApplyTaxCard::Part> ApplyTaxCard::parts() const
{
    switch (kind()) {
    case Kind::empty:
        return {};
    case Kind::deal:
        return {partOf(*deal)};
    case Kind::single:
        // Only the group's first record is shown, and toggle() switches that same record.
        return {partOf(group.first(), false)};
    case Kind::multiSize: {
        QList<Part> all;
        for (const ItemTaxModel &record : group)
            all.append(partOf(record, true));
        return all;
    }
    }
    return {};
}

int ApplyTaxCard::height() const
{
    switch (kind()) {
    case Kind::empty:
        return 0;
    case Kind::multiSize:
        // Each size takes its 103 pixels plus one for the line above it. Three sizes give 8 + 44 +
        // 3 * 104 = 364, against 8 + 103 = 111 for a card of one part. Changes here must be
        // matched in partRects.
        return kCellGaps + kHeadingHeight + int(group.size()) * (1 + kPartHeight);
    default:
        return kCellGaps + kPartHeight;
    }
}

QList<QRect> ApplyTaxCard::partRects(const QRect &cell) const
{
    const QRect card = paintedrows::cardRect(cell);
    switch (kind()) {
    case Kind::empty:
        return {};
    case Kind::multiSize: {
        QList<QRect> rects;
        // The extra 1 skips the separator line's pixel: the first part starts 45 pixels below the
        // card's top and the second 149.
        for (int index = 0; index < group.size(); ++index)
            rects.append(QRect(card.left(), card.top() + kHeadingHeight + index * (1 + kPartHeight) + 1, card.width(),
                               kPartHeight));
        return rects;
    }
    default:
        return {QRect(card.left(), card.top(), card.width(), kPartHeight)};
    }
}

QRect ApplyTaxCard::tickRect(const QRect &cell, int part) const
{
    const QList<QRect> rects = partRects(cell);
    // An index out of range gives a null rectangle, which contains no point.
    return part >= 0 && part < rects.size() ? cardTickBox(rects.at(part)) : QRect();
}

void ApplyTaxCard::paint(QPainter *painter, const QRect &cell) const
{
    const Kind shape = kind();
    if (shape == Kind::empty)
        return;
    // Saved and restored so that this card's fonts and pens do not carry over to whatever is
    // painted next.
    painter->save();
    const QRect card = paintedrows::cardRect(cell);
    paintedrows::paintCard(painter, card);
    const QList<Part> shown = parts();
    const QList<QRect> rects = partRects(cell);
    if (shape == Kind::multiSize) {
        painter->setFont(AppTextStyles::semiBold(15).font);
        painter->setPen(theme::color(theme::kTextPrimary));
        const QRect title(card.left() + kCardInset, card.top(), card.width() - 2 * kCardInset, kHeadingHeight);
        painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(heading(), Qt::ElideRight, title.width()));
    }
    for (int index = 0; index < shown.size(); ++index) {
        if (shape == Kind::multiSize) {
            painter->setPen(theme::color(theme::kGrey300));
            // Falls on the pixel that partRects leaves free above each part, so the line covers no
            // content.
            const int line = rects.at(index).top() - 1;
            painter->drawLine(card.left() + 1, line, card.right() - 1, line);
        }
        // A lone item or deal has no heading, so its own label is bold; sizes under a heading use
        // the lighter font.
        paintPart(painter, rects.at(index), shown.at(index), shape != Kind::multiSize);
    }
    painter->restore();
}

// The change goes to the provider; the card is const and its own copy of the record stays as it
// was. Indexes are checked before the group is read, so a tap that hits no part is refused.
bool ApplyTaxCard::toggle(int part, TaxProvider &provider, const FoodShopTaxModel &tax) const
{
    switch (kind()) {
    case Kind::empty:
        return false;
    case Kind::deal:
        return part == 0 && applytax::toggleDeal(provider, *deal, tax);
    case Kind::single:
        return part == 0 && applytax::toggleItem(provider, group.first(), tax);
    case Kind::multiSize:
        return part >= 0 && part < group.size() && applytax::toggleItem(provider, group.at(part), tax);
    }
    return false;
}

QList<ApplyTaxCard> itemCards(const QList<QList<ItemTaxModel>> &groups)
{
    QList<ApplyTaxCard> cards;
    QList<QString> keys;
    cards.reserve(groups.size());
    for (const QList<ItemTaxModel> &group : groups) {
        // An empty group still adds a key and a card, which keeps both lists the same length for
        // the index loop below.
        keys.append(group.isEmpty() ? QString() : applytax::groupKey(group.first()));
        cards.append(ApplyTaxCard::forItem(group, QString()));
    }
    // Needs the complete list, since a key can only be told from the others once all are known.
    // That is why the cards start with empty keys.
    applytax::makeKeysUnique(keys);
    for (qsizetype index = 0; index < cards.size(); ++index)
        cards[index].key = keys.at(index);
    return cards;
}

QList<ApplyTaxCard> dealCards(const QList<DealTaxModel> &deals)
{
    QList<ApplyTaxCard> cards;
    QList<QString> keys;
    cards.reserve(deals.size());
    for (const DealTaxModel &deal : deals) {
        cards.append(ApplyTaxCard::forDeal(deal));
        // Two entries for the same deal start with equal keys here and are told apart by
        // makeKeysUnique, then written back by position.
        keys.append(cards.last().key);
    }
    applytax::makeKeysUnique(keys);
    for (qsizetype index = 0; index < cards.size(); ++index)
        cards[index].key = keys.at(index);
    return cards;
}

}   // namespace tax
