/*
 * Turns a caption selector into a plain string or a page node, in one or two scripts. forScripts()
 * settles once which caption records and directions apply, and after that the object is only read.
 * Every caption then goes through differingSecondary(), whose answer decides between a single text
 * and a two-script form. The two-script form is a stacked column in headerCell() and one inline
 * run in detailRow() and line().
 */
#include "print_module/labels/print_label_format.h"

using printpage::Align;
using printpage::Direction;
using printpage::NodePtr;
using printpage::TextStyle;

PrintLabelFormat::PrintLabelFormat(PrintLabels primary, std::optional<PrintLabels> secondary, bool primaryRtl,
                                   bool secondaryRtl)
    : m_primary(std::move(primary)), m_secondary(std::move(secondary)), m_primaryRtl(primaryRtl),
      m_secondaryRtl(secondaryRtl)
{
}

std::optional<PrintLabels> PrintLabelFormat::secondaryFor(const QString &primaryScript,
                                                          const std::optional<QString> &secondaryScript,
                                                          bool dualLanguagePrint)
{
    // The keys are compared here, not the captions. A secondary key that labelsFor() does not know
    // still yields a record, the latin one, so an Arabic primary would then be paired with English
    // captions.
    if (!dualLanguagePrint || !secondaryScript || secondaryScript->isEmpty() || *secondaryScript == primaryScript)
        return std::nullopt;
    return printlabels::labelsFor(secondaryScript);
}

PrintLabelFormat PrintLabelFormat::forScripts(const QString &primaryScript,
                                              const std::optional<QString> &secondaryScript, bool dualLanguagePrint)
{
    // The right-to-left flag of the secondary is taken from its key even when secondaryFor() drops
    // the secondary. It has no effect then, because secondaryDirection() is only used once
    // differingSecondary() has returned a text.
    return PrintLabelFormat(printlabels::labelsFor(primaryScript),
                            secondaryFor(primaryScript, secondaryScript, dualLanguagePrint),
                            printlabels::isRtlScript(primaryScript), printlabels::isRtlScript(secondaryScript));
}

Direction PrintLabelFormat::baseDirection() const
{
    // The mere presence of a secondary record makes the page left to right, even if both scripts
    // run right to left: Arabic alone gives Rtl, Arabic with Urdu gives Ltr. The direction of each
    // text is set separately by primaryDirection() and secondaryDirection().
    return m_primaryRtl && !m_secondary ? Direction::Rtl : Direction::Ltr;
}

Direction PrintLabelFormat::primaryDirection() const
{
    return m_primaryRtl ? Direction::Rtl : Direction::Ltr;
}

Direction PrintLabelFormat::secondaryDirection() const
{
    return m_secondaryRtl ? Direction::Rtl : Direction::Ltr;
}

std::optional<QString> PrintLabelFormat::differingSecondary(Selector selector) const
{
    if (!m_secondary)
        return std::nullopt;
    const QString &text = (*m_secondary).*selector;
    // Compared caption by caption, because two scripts can share some texts, such as the seven
    // captions that are English in every script. Without this check those would print twice, as in
    // "Time / Time".
    if (text == m_primary.*selector)
        return std::nullopt;
    return text;
}

QString PrintLabelFormat::l(Selector selector) const
{
    const QString &primary = m_primary.*selector;
    const auto secondary = differingSecondary(selector);
    return secondary ? primary + QStringLiteral(" / ") + *secondary : primary;
}

NodePtr PrintLabelFormat::t(const QString &text, const TextStyle &style, Direction direction,
                            std::optional<Align> align)
{
    printpage::TextOptions options;
    // Without an align argument the default of TextOptions stays in force, which is how the label
    // and the value in detailRow() are placed.
    if (align)
        options.align = *align;
    options.direction = direction;
    return printpage::text(text, style, options);
}

NodePtr PrintLabelFormat::headerCell(Selector selector, const TextStyle &style, Align align) const
{
    // The two texts are stacked instead of joined by a slash, so this method does not go through
    // run(). Both lines get the same alignment, and each keeps its own direction.
    const auto secondary = differingSecondary(selector);
    if (!secondary)
        return t(m_primary.*selector, style, primaryDirection(), align);
    // Start and end follow the page, as the column's cross alignment does.
    const printpage::CrossAlign cross = align == Align::End || align == Align::Right ? printpage::CrossAlign::End
                                        : align == Align::Center                     ? printpage::CrossAlign::Center
                                                                                     : printpage::CrossAlign::Start;
    return printpage::column(
        {t(m_primary.*selector, style, primaryDirection(), align), t(*secondary, style, secondaryDirection(), align)},
        cross);
}

NodePtr PrintLabelFormat::run(const QString &primary, const QString &secondary, const QString &suffix,
                              const TextStyle &style, Align align) const
{
    // The separator and the suffix carry no direction of their own, since they belong to neither
    // script. For a label with the suffix ":" the pieces read primary, " / ", secondary, ":", so
    // the suffix appears once, after both texts.
    QList<printpage::Span> pieces{{primary, style, primaryDirection()},
                                  {QStringLiteral(" / "), style, std::nullopt},
                                  {secondary, style, secondaryDirection()}};
    if (!suffix.isEmpty())
        pieces.append({suffix, style, std::nullopt});
    printpage::TextOptions options;
    options.align = align;
    return printpage::spans(pieces, options);
}

NodePtr PrintLabelFormat::detailRow(Selector selector, const QString &value, const TextStyle &style,
                                    const QString &labelSuffix) const
{
    const auto secondary = differingSecondary(selector);
    const NodePtr label = secondary ? run(m_primary.*selector, *secondary, labelSuffix, style, Align::Start)
                                    : t(m_primary.*selector + labelSuffix, style, primaryDirection());
    // The value is data, not a caption, so its direction comes from its characters and not from
    // the print script. An English name stays Ltr on an Arabic receipt, and a single Hebrew or
    // Arabic letter is enough to make it Rtl.
    const Direction valueDirection = printlabels::hasRtlChars(value) ? Direction::Rtl : Direction::Ltr;
    const NodePtr row = printpage::row({printpage::flex(label), printpage::fixed(4, printpage::blank(4, 0)),
                                        printpage::autoCell(t(value, style, valueDirection))},
                                       printpage::MainAlign::Start, printpage::CrossAlign::Start);
    printpage::BoxStyle spacing;
    spacing.padTop = 1;
    spacing.padBottom = 1;
    spacing.fullWidth = true;
    return printpage::box(row, spacing);
}

NodePtr PrintLabelFormat::line(Selector selector, const TextStyle &style, Align align, bool centered,
                               const QString &suffix) const
{
    const auto secondary = differingSecondary(selector);
    // With one script the suffix is part of the text and takes the primary's direction; with two
    // it becomes a separate piece in run().
    const NodePtr node = secondary ? run(m_primary.*selector, *secondary, suffix, style, align)
                                   : t(m_primary.*selector + suffix, style, primaryDirection(), align);
    return centered ? printpage::center(node) : node;
}
