/*
 * Lays out two PDFs for a paper roll: an expense slip and a list of table reservations grouped by
 * date. Both read the font scale from the preferences, collect nodes in printing order and render
 * them as one stretched column. The expense slip keeps a caption whose value is empty, whereas a
 * reservation entry leaves such a line out.
 */
#include "print_module/controller/expense_reservation_layout.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "print_module/labels/print_label_format.h"

namespace print {

namespace {

using namespace printpage;

double fontScale()
{
    const double s = AppPref::getFontSizeForPrint();
    // A scale of zero or below counts as 1, so the sizes multiplied by it stay positive.
    return s > 0 ? s : 1;
}

TextStyle styleOf(double size, bool bold = false)
{
    TextStyle style;
    style.size = size;
    style.bold = bold;
    return style;
}

NodePtr labelValue(const QString &label, const QString &value, const TextStyle &style)
{
    BoxStyle spacing;
    spacing.padTop = 2;
    spacing.padBottom = 2;
    return box(text(label + QStringLiteral(": ") + value, style), spacing);
}

// No line at all for an empty value.
std::optional<NodePtr> columnRow(const QString &label, const QString &value, const TextStyle &style, double labelWidth)
{
    // A value of blanks alone counts as empty and gives no row; the caller has to test the result
    // before adding it.
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The direction follows the value and not the caption language, so an Arabic guest name runs
    // right to left even under English captions.
    const Direction direction = printlabels::hasRtlChars(trimmed) ? Direction::Rtl : Direction::Ltr;
    BoxStyle spacing;
    spacing.padTop = 1;
    spacing.padBottom = 1;
    return box(row({fixed(labelWidth, text(label, style)), autoCell(text(QStringLiteral(": "), style)),
                    flex(PrintLabelFormat::t(trimmed, style, direction))},
                   MainAlign::Start, CrossAlign::Start),
               spacing);
}

NodePtr reservationEntry(const ReservationLine &reservation, const PrintLabelFormat &fmt, const TextStyle &style,
                         double labelWidth)
{
    const auto l = [&](PrintLabels::Selector sel) { return fmt.l(sel); };
    // The time slot stands in only when the reservation time is blank; if both are blank,
    // columnRow drops the time line.
    const QString time =
        reservation.reservationTime.trimmed().isEmpty() ? reservation.timeSlot : reservation.reservationTime;
    QList<NodePtr> lines;
    const auto add = [&](PrintLabels::Selector sel, const QString &value) {
        if (auto line = columnRow(l(sel), value, style, labelWidth))
            lines << *line;
    };
    add(&PrintLabels::time, time);
    // The outer trim removes the joining space when the first or last name is missing.
    add(&PrintLabels::name, (reservation.firstName + QLatin1Char(' ') + reservation.lastName).trimmed());
    // A guest count below 1 becomes an empty text, so no "0" is printed for people.
    add(&PrintLabels::people, reservation.guests >= 1 ? QString::number(reservation.guests) : QString());
    add(&PrintLabels::mobile, reservation.mobileNumber);
    add(&PrintLabels::comment, reservation.description);
    return column(lines, CrossAlign::Stretch);
}

}   // namespace

QByteArray buildExpensePdf(const ExpenseInputs &in)
{
    const double s = fontScale();
    const TextStyle title = styleOf(14 * s, true), strong = styleOf(10 * s, true), plain = styleOf(10 * s);
    const PrintLabelFormat fmt(in.primaryLabels, in.secondaryLabels, in.primaryRtl, in.secondaryRtl);
    const auto l = [&](PrintLabels::Selector sel) { return fmt.l(sel); };
    TextOptions centredText;
    centredText.align = Align::Center;

    QList<NodePtr> c;
    c << center(text(l(&PrintLabels::expense), title, centredText)) << gap(6);
    c << center(text(in.shopName, strong, centredText)) << divider();
    c << labelValue(l(&PrintLabels::userName), in.userName, plain);
    c << labelValue(l(&PrintLabels::date), in.dateText, plain);
    c << labelValue(l(&PrintLabels::category), in.categoryName, plain);
    c << labelValue(l(&PrintLabels::reason), in.reason, plain);
    c << labelValue(l(&PrintLabels::paymentMode), in.paymentType, plain);
    c << divider();
    c << labelValue(l(&PrintLabels::amount), in.currency + QLatin1Char(' ') + in.amount, strong);
    c << divider();
    return renderPdf(column(c, CrossAlign::Stretch), rollPage(in.is80mm, fmt.baseDirection()), in.theme);
}

QByteArray buildTableReservationPdf(const ReservationListInputs &in)
{
    const double s = fontScale();
    const TextStyle title = styleOf(13 * s), shop = styleOf(11 * s), entry = styleOf(9 * s);
    TextStyle band = styleOf(10 * s, true);
    band.color = Qt::white;
    const PrintLabelFormat fmt(in.primaryLabels, in.secondaryLabels, in.primaryRtl, in.secondaryRtl);
    const Page page = rollPage(in.is80mm, fmt.baseDirection());
    // The captions share one width so that the colons line up through the whole list. Narrow paper
    // gives them a larger share: if the page were 208 wide, they would get 56 on 80 mm paper and
    // 68 otherwise.
    const double labelWidth = (page.width - 8) * (in.is80mm ? 0.28 : 0.34);
    TextOptions centredText;
    centredText.align = Align::Center;
    DividerStyle heavy;
    heavy.thickness = 1.2;
    DividerStyle dashed;
    dashed.height = 10;
    dashed.dash = 3;

    // The distinct dates in the order they first appear, compared as text and not sorted. An empty
    // reservation list leaves this empty, and only the heading and the two heavy rules print.
    QStringList dates;
    for (const ReservationLine &reservation : in.reservations)
        if (!dates.contains(reservation.reservationDate))
            dates << reservation.reservationDate;

    QList<NodePtr> c;
    if (!in.shopName.isEmpty())
        c << center(text(in.shopName, shop, centredText)) << gap(2);
    c << fmt.line(&PrintLabels::tableReservation, title, Align::Center, true);
    c << center(text(QStringLiteral("(") + in.dateText + QStringLiteral(")"), entry, centredText)) << gap(4)
      << divider(heavy);
    for (const QString &date : std::as_const(dates)) {
        // The black band is needed only to tell several dates apart; with a single date the
        // entries follow the heading directly.
        if (dates.size() > 1) {
            BoxStyle bandBox;
            bandBox.padLeft = 4;
            bandBox.padRight = 4;
            bandBox.padTop = 2;
            bandBox.padBottom = 2;
            bandBox.marginTop = 4;
            bandBox.marginBottom = 4;
            bandBox.background = QColor(Qt::black);
            bandBox.fullWidth = true;
            c << box(center(text(AppUtils::formatDateString(date), band, centredText)), bandBox);
        }
        bool first = true;
        // Goes through the whole list for each date, so the input need not be grouped: entries
        // dated A, B, A print as both of A and then B. Within a date they keep their input order.
        for (const ReservationLine &reservation : in.reservations) {
            if (reservation.reservationDate != date)
                continue;
            // The dashed rule goes before each entry but the first of its date, so none stands
            // directly under the band or after the last entry.
            if (!first)
                c << divider(dashed);
            first = false;
            c << reservationEntry(reservation, fmt, entry, labelWidth);
        }
    }
    c << gap(4) << divider(heavy);
    return renderPdf(column(c, CrossAlign::Stretch), page, in.theme);
}

}   // namespace print
