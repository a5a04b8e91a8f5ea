/*
 * Lays out a kitchen ticket as one column of nodes and renders it to PDF. kotDocument prepares the
 * text styles and the label formatter, then appends nodes to one list from the title down to the
 * footer, so the order of the statements is the order on paper. Its lambdas work on that same list
 * and on the input by reference. buildKotPdf adds nothing but the rendering.
 */
#include "print_module/controller/kot_layout.h"

#include "print_module/helper/printing_method_helper.h"
#include "print_module/labels/print_label_format.h"

namespace print {

namespace {

using namespace printpage;

// All sizes share one scale, so their proportions hold: at 1.5 the heading becomes 21 and the
// small print 12.
struct KotStyles {
    TextStyle heading, shop, body, emphasis, small, line, struck;
    explicit KotStyles(double x)
    {
        // Zero or a negative scale counts as 1, since it would leave no text with a positive size.
        if (x <= 0)
            x = 1;
        heading = {14 * x, true};
        shop = {10 * x, true};
        body = {10 * x, false};
        emphasis = {10 * x, true};
        small = {8 * x, false};
        line = {10 * x, true};
        // Same size and weight as line; the closing 3 does not grow with the scale.
        struck = {10 * x, true, false, true, 3};
    }
};

}   // namespace

printpage::Document kotDocument(const KotInputs &in)
{
    const KotStyles st(in.fontScale);
    const PrintLabelFormat fmt(in.primaryLabels, in.secondaryLabels, in.primaryRtl, in.secondaryRtl);
    // Takes a pointer to a label field instead of a text, so the formatter can look up the same
    // field in both label sets.
    const auto l = [&](PrintLabels::Selector sel) { return fmt.l(sel); };
    QList<NodePtr> c;
    const auto centred = [&](const QString &t, const TextStyle &s) {
        c << center(text(t, s, TextOptions{Align::Center}));
    };
    const auto kotDivider = [] { return divider({6, 1, 0}); };
    // With markExtras on and the indicator "#", the value "Cheese" becomes "  # Cheese", else "
    // Cheese". Both texts go into a single arg() call, so a "%1" inside one of them is not
    // replaced again.
    const auto valueLine = [&](const QString &v) {
        return in.markExtras ? QStringLiteral("  %1 %2").arg(in.extraIndicator, v) : QStringLiteral("  ") + v;
    };

    QString title = QStringLiteral("KOT");
    // The literal text "null" counts as no number, like an empty one, and leaves the plain title
    // "KOT". Number 12 gives "KOT-12".
    if (!in.ticketNumber.isEmpty() && in.ticketNumber != QLatin1String("null"))
        title += QStringLiteral("-") + in.ticketNumber;
    centred(title, st.heading);
    c << gap(4);
    if (in.printShopName) {
        centred(in.shopName, st.shop);
        c << kotDivider();
    }
    // A pre-order prints its own time block in place of the ordered-at line, so printOrderTime has
    // no effect on it.
    if (in.isPreOrder) {
        TextStyle white = st.heading;
        white.color = Qt::white;
        c << center(box(text(l(&PrintLabels::preOrder), white), BoxStyle{8, 2, 8, 2, 0, 0, 0, QColor(Qt::black)}))
          << gap(4);
        centred(l(&PrintLabels::orderAt) + QStringLiteral(": ") + in.placedTime, st.body);
        c << gap(2);
        // Every type other than exactly "Delivery" takes the take-away caption.
        const auto timeCaption =
            in.orderType == QLatin1String("Delivery") ? &PrintLabels::deliveryTime : &PrintLabels::takeAwayTime;
        c << box(column({center(text(l(timeCaption), st.emphasis, TextOptions{Align::Center})),
                         center(text(in.dueTime, st.heading, TextOptions{Align::Center}))},
                        CrossAlign::Stretch),
                 BoxStyle{0, 3, 0, 3, 0, 0, 0.5, {}, true})
          << kotDivider();
    } else if (in.printOrderTime) {
        centred(l(&PrintLabels::orderedAt) + QStringLiteral(" ") + in.orderDate, st.body);
        c << kotDivider();
    }
    if (!in.readyTime.isEmpty()) {
        centred(QStringLiteral("Ready By: ") + in.readyTime, st.body);
        c << kotDivider();
    }
    // Only the table line depends on this test; the line with type and captain prints for all
    // orders.
    if (in.orderType == QLatin1String("Dine In"))
        centred(l(&PrintLabels::tableNumber) + QStringLiteral(" - ") + in.table, st.body);
    centred(in.orderType + QStringLiteral(" - ") + in.captainName, st.heading);
    centred(in.customerName, st.body);
    if (!in.deliveryAddress.isEmpty() && in.orderType == QLatin1String("Delivery"))
        c << text(l(&PrintLabels::deliveryAddress) + QStringLiteral(": ") + in.deliveryAddress, st.emphasis,
                  TextOptions{Align::Center});
    if (!in.orderNote.isEmpty())
        c << text(QStringLiteral("Note: ") + in.orderNote, st.emphasis, TextOptions{Align::Center});
    c << kotDivider();

    if (!in.deals.isEmpty()) {
        for (const orders::OrderDealModel &deal : in.deals) {
            // When the quantity has dropped below cancelQuantity, that larger number goes struck
            // through above the present one: 3 and 1 print "3X" struck, then "1X".
            if (in.strikeReducedQty && deal.orderDealQty < deal.cancelQuantity)
                c << text(QStringLiteral("%1X %2").arg(deal.cancelQuantity).arg(deal.orderDealName), st.struck);
            c << text(QStringLiteral("%1X %2").arg(deal.orderDealQty).arg(deal.orderDealName), st.line);
            // Numbering starts again at 1 for each deal.
            int n = 0;
            for (const orders::OrderDealItemModel &di : deal.items) {
                QString line = QStringLiteral("    %1. %2").arg(++n).arg(di.orderItemName);
                if (!di.orderSize.isEmpty())
                    line += QStringLiteral(" - ") + di.orderSize;
                c << text(line, st.emphasis);
                // Deals pass false here whatever printGroupNames says and use no extra indicator;
                // the single items below follow both settings.
                for (const auto &[group, values] : PrintingMethodHelper::parsePreferences(di.preferenceNames))
                    for (const QString &v : values)
                        c << text(QStringLiteral("        ") + PrintingMethodHelper::printedPreference(group, v, false),
                                  st.small);
                QList<std::pair<QString, QString>> entries;
                for (const orders::OrderCustomDescModel &d : di.customDesc)
                    entries << std::pair{d.itemCustCategory, d.itemCustValues};
                for (const auto &[cat, values] : PrintingMethodHelper::parseToppings(entries)) {
                    // The values are joined into one comma-separated text for kitchenChoices. If
                    // nothing comes back, the category gets no line either.
                    const QStringList choices = PrintingMethodHelper::kitchenChoices(values.join(u','));
                    if (!choices.isEmpty())
                        c << text(QStringLiteral("        %1: %2").arg(cat, choices.join(QStringLiteral(", "))),
                                  st.small);
                }
            }
            c << gap(4);
        }
        c << kotDivider();
    }

    // Shared by the sectioned and the flat listing, so an item looks the same in both. A quantity
    // of 2 with size "Large" reads "2 X Soup [Large]".
    const auto addItem = [&](const orders::OrderItemModel &item) {
        QString tail = QStringLiteral(" X ") + item.orderItemName;
        if (!item.orderSize.isEmpty())
            tail += QStringLiteral(" [%1]").arg(item.orderSize);
        if (in.strikeReducedQty && item.orderItemQty < item.cancelQuantity)
            c << text(QString::number(item.cancelQuantity) + tail, st.struck);
        c << text(QString::number(item.orderItemQty) + tail, st.line);
        // A weight without a unit, or a unit without a weight, is left out.
        if (!item.weight.isEmpty() && !item.unit.isEmpty())
            c << text(QStringLiteral("  %1 %2").arg(item.weight, item.unit), st.small);
        for (const auto &[group, values] : PrintingMethodHelper::getNewItemPreferences(item)) {
            if (in.printGroupNames)
                c << text(group, st.small);
            // The same flag decides the heading line above and how the value itself is written, so
            // the two must stay in step.
            for (const QString &v : values)
                c << text(valueLine(PrintingMethodHelper::printedPreference(group, v, in.printGroupNames)), st.small);
        }
        for (const auto &[group, values] : PrintingMethodHelper::getNewItemToppings(item)) {
            const QStringList choices = PrintingMethodHelper::kitchenChoices(values.join(u','));
            // Checked before the group name is added, so a group without choices leaves no bare
            // heading.
            if (choices.isEmpty())
                continue;
            if (in.printGroupNames)
                c << text(group, st.small);
            for (const QString &choice : choices)
                c << text(valueLine(choice), st.small);
        }
        if (!item.itemNotes.isEmpty())
            c << text(QStringLiteral(" ") + item.itemNotes, st.small);
    };
    // Only one of the two lists is printed. With the flag set but no sections, the ticket falls
    // back to items rather than coming out without them.
    if (!in.sections.isEmpty() && in.printBySection) {
        for (const auto &[name, items] : in.sections) {
            c << text(QStringLiteral("=== %1 ===").arg(name), st.emphasis);
            for (const orders::OrderItemModel &item : items)
                addItem(item);
            c << gap(6);
        }
    } else {
        for (const orders::OrderItemModel &item : in.items)
            addItem(item);
    }
    c << kotDivider();
    if (in.printPoweredBy)
        centred(l(&PrintLabels::poweredBy) + QStringLiteral(" Tablorix"), st.body);
    centred(l(&PrintLabels::thankYou), st.emphasis);
    // Paper width comes from is80mm, and the reading direction from the label formatter, not from
    // the order texts.
    return Document(column(c, CrossAlign::Stretch), rollPage(in.is80mm, fmt.baseDirection()), in.theme);
}

QByteArray buildKotPdf(const KotInputs &in)
{
    return kotDocument(in).pdf();
}

}   // namespace print
