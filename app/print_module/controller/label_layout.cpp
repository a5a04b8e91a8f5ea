/*
 * Turns an order or sample data into sticker texts, and those into one PDF sheet. fromOrder makes
 * a flat list of sticker contents, layOutLabelRows splits such a list into rows, and buildLabelPdf
 * draws each filled place through stickerCell and stacks the rows on a single page cut to their
 * size. The mapping fills in texts without asking which fields the design shows; that is decided
 * when a sticker is drawn. Settings are in millimetres and become points in buildLabelPdf, so
 * stickerCell works in points.
 */
#include "print_module/controller/label_layout.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"

namespace print {

namespace {

using namespace printpage;

// Text made of blanks counts as empty, so it takes up no line on the sticker.
bool hasContent(const QString &text)
{
    return !text.trimmed().isEmpty();
}

QString priceText(const QString &currencySymbol, double amount, int decimalPlaces)
{
    // A negative number of decimals is raised to 0 before formatting.
    return currencySymbol + QLatin1Char(' ') + AppUtils::formatPrice(amount, qMax(0, decimalPlaces));
}

QString orderTypeOf(const QString &method)
{
    const QString trimmed = method.trimmed();
    // The comparison is exact apart from outer blanks. Other methods just go to capitals, so "
    // Dine In " gives "DINE IN".
    return trimmed == QLatin1String("Home Delivery") ? QStringLiteral("DELIVERY") : trimmed.toUpper();
}

// Filled once per sheet by buildLabelPdf and shared by all its stickers.
struct StickerStyles {
    TextStyle outlet, item, details, detailsBold, detailsItalic, barcodeText;
};

// Collects the lines of one sticker from top to bottom, fits them into the padded area and returns
// a node of the given width and height. A design field needs both its setting and some text to
// show.
NodePtr stickerCell(const LabelDesignSettings &settings, const LabelStickerContent &content, const StickerStyles &st,
                    double width, double height)
{
    const auto shows = [&](LabelContentField field) { return settings.isEnabled(field); };
    QList<NodePtr> lines;
    if (shows(LabelContentField::outletName) && hasContent(content.outletName)) {
        TextOptions centred;
        centred.align = Align::Center;
        lines << center(text(content.outletName, st.outlet, centred)) << gap(1);
    }

    // Worked out before anything is drawn, so the row and the rule beneath it appear only when
    // there is something to put there.
    const bool showRef = shows(LabelContentField::kotOrderId) && hasContent(content.orderRef);
    const bool showType = shows(LabelContentField::orderType) && hasContent(content.orderType);
    const bool showDate = shows(LabelContentField::dateTime) && hasContent(content.dateTime);
    if (showRef || showType || showDate) {
        if (showRef || showType) {
            QList<Cell> cells;
            // The reference takes the free width, while the order type keeps just the width of its
            // own text.
            if (showRef)
                cells << flex(text(content.orderRef, st.detailsBold));
            if (showType)
                cells << autoCell(text(content.orderType, st.detailsBold));
            lines << row(cells, MainAlign::SpaceBetween, CrossAlign::Center);
        }
        if (showDate)
            lines << text(content.dateTime, st.details);
        DividerStyle rule;
        rule.height = 2;
        rule.thickness = 0.5;
        lines << divider(rule);
    }

    const bool showQty = shows(LabelContentField::itemQuantity) && hasContent(content.quantity);
    const bool showName = shows(LabelContentField::itemName) && hasContent(content.itemName);
    const bool showPrice = shows(LabelContentField::itemPrice) && hasContent(content.price);
    if (showQty || showName || showPrice) {
        QList<Cell> cells;
        // The blank at the end separates the quantity from the name, as the cells follow each
        // other without a gap.
        if (showQty)
            cells << autoCell(text(content.quantity + QLatin1Char(' '), st.item));
        if (showName)
            cells << flex(text(content.itemName, st.item));
        if (showPrice)
            cells << autoCell(text(content.price, st.item));
        lines << row(cells, MainAlign::Start, CrossAlign::Start);
    }

    // Blank lines are dropped first, so the emptiness test below does not add a gap for lines that
    // would show nothing.
    QStringList customizations, preferences;
    if (shows(LabelContentField::customizations))
        for (const QString &line : content.customizations)
            if (hasContent(line))
                customizations << line;
    if (shows(LabelContentField::preferences))
        for (const QString &line : content.preferences)
            if (hasContent(line))
                preferences << line;
    const bool showSize = shows(LabelContentField::itemSize) && hasContent(content.size);
    if (!customizations.isEmpty() || !preferences.isEmpty() || showSize) {
        lines << gap(1);
        // as_const keeps the loop from detaching the Qt list, which would copy its data if it were
        // shared.
        for (const QString &line : std::as_const(customizations))
            lines << text(QStringLiteral("+ ") + line, st.detailsItalic);
        if (showSize)
            lines << text(content.size, st.details);
        for (const QString &line : std::as_const(preferences))
            lines << text(line, st.details);
    }

    if (shows(LabelContentField::itemNotes) && hasContent(content.notes))
        lines << gap(1) << text(QStringLiteral("Note: ") + content.notes, st.details);

    // Not tied to any design setting: a barcode present is a barcode printed. It takes 80 percent
    // of the width, so 80 points on a sticker of 100.
    if (!content.barcode.isEmpty())
        lines << gap(2) << center(code128(content.barcode, 0.8 * width, 20, st.barcodeText));

    // The 4 and 2 taken off equal the padding set below, 2 on each side and 1 at top and bottom.
    // Change them together, or the content no longer matches the space inside the frame.
    const NodePtr fitted = fitDown(column(lines, CrossAlign::Stretch), width - 4, height - 2);
    BoxStyle frame;
    frame.padLeft = 2;
    frame.padRight = 2;
    frame.padTop = 1;
    frame.padBottom = 1;
    return sized(box(fitted, frame), width, height);
}

}   // namespace

LabelStickerContent LabelStickerContent::sample(const QString &currencySymbol, const QString &outletName,
                                                bool separateLabelPerQty)
{
    LabelStickerContent sticker;
    sticker.outletName = outletName;
    sticker.orderRef = QStringLiteral("Order #1042");
    sticker.dateTime = QStringLiteral("25/07/2026 10:30 AM");
    sticker.orderType = QStringLiteral("DINE-IN");
    sticker.itemName = QStringLiteral("Cheese Burger");
    // Quantity and price belong together: 3 times 12.99 is 38.97.
    sticker.quantity = separateLabelPerQty ? QStringLiteral("1x") : QStringLiteral("3x");
    sticker.price = currencySymbol + (separateLabelPerQty ? QStringLiteral(" 12.99") : QStringLiteral(" 38.97"));
    sticker.size = QStringLiteral("MEDIUM");
    sticker.preferences = {QStringLiteral("Spice: Medium")};
    sticker.customizations = {QStringLiteral("Extras: Extra Cheese, No Onion")};
    sticker.notes = QStringLiteral("Pack separately");
    return sticker;
}

LabelStickerContent LabelStickerContent::sampleOfShop(bool separateLabelPerQty)
{
    // value_or covers a name that was never stored, the test after it one stored as empty text.
    QString outlet = AppPref::getShopName().value_or(QString());
    if (outlet.isEmpty())
        outlet = QStringLiteral("TABLORIX POS");
    QString currency = AppPref::getShopCurrency().value_or(QString());
    if (currency.isEmpty())
        currency = QStringLiteral("$");
    return sample(currency, outlet, separateLabelPerQty);
}

QList<LabelStickerContent> LabelContentMapper::fromOrder(const QString &currencySymbol, int decimalPlaces,
                                                         const LabelDesignSettings &settings,
                                                         const PrintingObj &printData, const QString &outletName)
{
    // Holds what all stickers of the order share; each item or deal starts from a copy of it.
    LabelStickerContent common;
    common.outletName = outletName;
    common.orderRef = printData.kotId.trimmed();
    if (common.orderRef.isEmpty())
        common.orderRef = printData.orderId.trimmed();
    common.orderType = orderTypeOf(printData.orderDetails.deliveryMethod);
    common.dateTime = AppUtils::formatDateString(printData.orderDetails.deliveryDatetime.trimmed());

    QList<LabelStickerContent> stickers;
    for (const orders::OrderItemModel &item : printData.items) {
        // A quantity of zero or less still gives one sticker.
        const qint64 count = qMax<qint64>(1, item.quantity);
        LabelStickerContent sticker = common;
        sticker.itemName = item.orderItemName;
        sticker.size = item.orderSize.trimmed();
        sticker.notes = item.itemNotes.trimmed();
        sticker.customizations = item.formattedCustomizations();
        sticker.preferences = item.formattedPreferences();
        // Three units at 2.50 give either three stickers reading "1x" at 2.50 or one reading "3x"
        // at 7.50.
        if (settings.separateLabelPerQty) {
            sticker.quantity = QStringLiteral("1x");
            sticker.price = priceText(currencySymbol, item.orderItemPrice, decimalPlaces);
            for (qint64 i = 0; i < count; ++i)
                stickers.append(sticker);
        } else {
            sticker.quantity = QString::number(count) + QLatin1Char('x');
            sticker.price = priceText(currencySymbol, item.orderItemPrice * double(count), decimalPlaces);
            stickers.append(sticker);
        }
    }
    // The per-unit setting does not apply to deals: a deal ordered twice gives one sticker reading
    // "2x".
    for (const orders::OrderDealModel &deal : printData.deals) {
        LabelStickerContent sticker = common;
        sticker.itemName = deal.orderDealName;
        sticker.quantity = QString::number(qMax<qint64>(1, deal.orderDealQty)) + QLatin1Char('x');
        stickers.append(sticker);
    }
    return stickers;
}

QList<QList<std::optional<LabelStickerContent>>> layOutLabelRows(const QList<LabelStickerContent> &contents, int perRow)
{
    // With a step of 0 the loop below would never move on, so at least one place per row is
    // forced.
    perRow = qMax(1, perRow);
    QList<QList<std::optional<LabelStickerContent>>> rows;
    for (qsizetype i = 0; i < contents.size(); i += perRow) {
        QList<std::optional<LabelStickerContent>> places;
        // Five stickers at two per row give three rows, the last holding the fifth and an empty
        // place. An empty list gives no rows.
        for (qsizetype j = i; j < i + perRow; ++j)
            places.append(j < contents.size() ? std::optional<LabelStickerContent>(contents.at(j)) : std::nullopt);
        rows.append(places);
    }
    return rows;
}

QByteArray buildLabelPdf(const LabelDesignSettings &settings, const QList<LabelStickerContent> &contents,
                         const std::optional<Theme> &theme)
{
    const double w = mmToPoints(settings.widthMm());
    const double h = mmToPoints(settings.heightMm());
    const double vGap = mmToPoints(settings.verticalGapMm());
    const double hGap = mmToPoints(settings.horizontalGapMm());
    const int perRow = settings.labelsPerRow();

    StickerStyles st;
    st.outlet.size = settings.outletNameFontSize();
    st.outlet.bold = true;
    st.item.size = settings.itemNameFontSize();
    st.item.bold = true;
    st.details.size = settings.detailsFontSize();
    // The bold and italic styles are copies, so the details size has to be set before this point.
    st.detailsBold = st.details;
    st.detailsBold.bold = true;
    st.detailsItalic = st.details;
    st.detailsItalic.italic = true;
    st.barcodeText.size = 8;

    const auto rows = layOutLabelRows(contents, perRow);
    QList<NodePtr> stacked;
    for (const auto &places : rows) {
        QList<Cell> cells;
        for (qsizetype i = 0; i < places.size(); ++i) {
            // Gaps go between places only, which matches the perRow - 1 gaps counted in the page
            // width.
            if (i > 0 && hGap > 0)
                cells << fixed(hGap, blank(hGap, h));
            // An empty place is drawn at full size. Rows are centred, so without it a short last
            // row would slide out of line with the columns above.
            const NodePtr place = places.at(i) ? stickerCell(settings, *places.at(i), st, w, h) : blank(w, h);
            cells << fixed(w, place);
        }
        stacked << center(row(cells));
        // Follows the last row too; the page height counts one gap per row accordingly.
        if (vGap > 0)
            stacked << blank(w, vGap);
    }

    Page page;
    // Two labels of 40 mm with a 2 mm gap need 82 mm.
    page.width = mmToPoints(perRow * settings.widthMm() + (perRow - 1) * settings.horizontalGapMm());
    // Three rows of 30 mm with 2 mm gaps make 96 mm. Without stickers the page keeps the height of
    // one row.
    page.height = mmToPoints(qMax<qsizetype>(1, rows.size()) * (settings.heightMm() + settings.verticalGapMm()));
    page.margin = 0;
    return renderPdf(column(stacked, CrossAlign::Center), page, theme.value_or(Theme{}));
}

}   // namespace print
