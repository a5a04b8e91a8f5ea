/*
 * Turns a cart estimate into a PDF for a paper roll. The captions come from one formatter built
 * from the primary and secondary labels, the parts are stacked as nodes in printing order, and the
 * finished column is rendered in one call at the end. Font scale, decimals and currency are read
 * from the preferences at the time of the call, while the texts and lines arrive in the inputs.
 */
#include "print_module/controller/estimate_layout.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "print_module/labels/print_label_format.h"

namespace print {

namespace {

using namespace printpage;

struct EstimateStyles {
    TextStyle heading, emphasis, body, heads, small;
    explicit EstimateStyles(double s)
    {
        // A scale of zero or below counts as 1, since it would leave the text without a usable
        // size. A scale of 1.5 gives a 21 heading, 15 body and 12 small text.
        if (s <= 0)
            s = 1;
        heading.size = 14 * s;
        heading.bold = true;
        emphasis.size = 10 * s;
        emphasis.bold = true;
        body.size = 10 * s;
        // A copy, so emphasis has to be complete before this line.
        heads = emphasis;
        small.size = 8 * s;
    }
};

}   // namespace

QByteArray buildEstimatePdf(const EstimateInputs &in)
{
    const EstimateStyles st(AppPref::getFontSizeForPrint());
    const int decimals = AppUtils::decimalPoint();
    const QString currency = AppPref::getShopCurrency().value_or(QString());
    const PrintLabelFormat fmt(in.primaryLabels, in.secondaryLabels, in.primaryRtl, in.secondaryRtl);
    const auto l = [&](PrintLabels::Selector sel) { return fmt.l(sel); };
    TextOptions centredText;
    centredText.align = Align::Center;
    TextOptions rightText;
    rightText.align = Align::End;

    QList<NodePtr> c;
    const auto centred = [&](const QString &t, const TextStyle &s) { c << center(text(t, s, centredText)); };
    const auto number = [&](double v) { return AppUtils::formatPrice(v, qMax(0, decimals)); };

    centred(l(&PrintLabels::estimate), st.heading);
    c << gap(6);
    centred(in.shopName, st.emphasis);
    centred(in.shopAddress, st.body);
    c << divider();
    centred(l(&PrintLabels::phoneNo) + QStringLiteral(": ") + in.shopPhone, st.body);
    if (!in.website.isEmpty())
        centred(in.website, st.body);
    if (!in.taxLabel.isEmpty() && !in.taxNumber.isEmpty())
        centred(in.taxLabel + QStringLiteral(" - ") + in.taxNumber, st.body);
    c << divider();

    QList<Cell> heads{flex(fmt.headerCell(&PrintLabels::item, st.heads))};
    // The conditions and fixed widths here (30, 40, 45) must match those of the item rows below,
    // or the figures no longer stand under their captions.
    if (!in.qtyOnLeft)
        heads << fixed(30, fmt.headerCell(&PrintLabels::qty, st.heads, Align::End));
    if (in.is80mm)
        heads << fixed(40, fmt.headerCell(&PrintLabels::rate, st.heads, Align::End));
    heads << fixed(45, fmt.headerCell(&PrintLabels::amount, st.heads, Align::End));
    c << row(heads) << divider();

    for (const PrintLine &line : in.lines) {
        // With the quantity on the left it becomes part of the name, as in "2 X Tea", and its own
        // column is dropped.
        const QString name =
            in.qtyOnLeft ? QString::number(line.quantity) + QStringLiteral(" X ") + line.name : line.name;
        QList<Cell> cells{flex(text(name, st.body))};
        if (!in.qtyOnLeft)
            cells << fixed(30, text(QString::number(line.quantity), st.body, rightText));
        // The unit price appears on 80 mm paper only; narrower paper leaves that width to the
        // name.
        if (in.is80mm)
            cells << fixed(40, text(number(line.unitPrice), st.body, rightText));
        cells << fixed(45, text(number(line.total), st.body, rightText));
        c << row(cells, MainAlign::Start, CrossAlign::Center);
        // A weight without a unit, or a unit without a weight, prints nothing.
        if (!line.weight.isEmpty() && !line.unit.isEmpty())
            c << text(QStringLiteral(" ") + line.weight + QLatin1Char(' ') + line.unit, st.small);
        if (!line.size.isEmpty())
            c << text(QStringLiteral(" ") + line.size.toUpper(), st.small);
        for (const PrintExtra &pref : line.preferences)
            c << text(QStringLiteral(" ") + pref.label + QStringLiteral(": ") + pref.value, st.small);
        for (const PrintExtra &extra : line.extras)
            c << text(QStringLiteral(" ") + extra.label + QStringLiteral(": ") + extra.value + QLatin1Char(' ')
                          + extra.price.value_or(QString()),
                      st.small);
        if (!line.notes.isEmpty())
            c << text(QStringLiteral(" ") + line.notes, st.small);
        c << gap(4);
    }
    c << divider();
    // The total is text that already has its decimals, so it does not go through number() as the
    // line amounts do.
    c << row({flex(text(l(&PrintLabels::total), st.emphasis)),
              autoCell(text(currency + QLatin1Char(' ') + in.total, st.emphasis))},
             MainAlign::SpaceBetween, CrossAlign::Center);
    c << divider();
    if (in.printPoweredBy)
        centred(l(&PrintLabels::poweredBy) + QStringLiteral(" Tablorix"), st.body);
    if (in.printCustomText)
        centred(in.customText, st.body);
    centred(l(&PrintLabels::thankYou), st.emphasis);

    return renderPdf(column(c, CrossAlign::Stretch), rollPage(in.is80mm, fmt.baseDirection()), in.theme);
}

}   // namespace print
