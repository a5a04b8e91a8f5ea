#pragma once

#include "print_module/labels/print_labels.h"
#include "print_module/service/print_page.h"

#include <optional>

// Prints a caption in the document's one or two scripts: the primary text,
// and " / " with the secondary text when that differs. Each part keeps the
// direction of its own script.
class PrintLabelFormat {
public:
    using Selector = PrintLabels::Selector;

    PrintLabelFormat(PrintLabels primary, std::optional<PrintLabels> secondary, bool primaryRtl, bool secondaryRtl);

    // The captions of a document printed in these scripts: a secondary only
    // with dual-language printing on and a secondary key that is set and
    // differs from the primary.
    static PrintLabelFormat forScripts(const QString &primaryScript, const std::optional<QString> &secondaryScript,
                                       bool dualLanguagePrint);
    static std::optional<PrintLabels>
    secondaryFor(const QString &primaryScript, const std::optional<QString> &secondaryScript, bool dualLanguagePrint);

    const PrintLabels &primary() const { return m_primary; }
    const std::optional<PrintLabels> &secondary() const { return m_secondary; }
    bool primaryRtl() const { return m_primaryRtl; }
    bool secondaryRtl() const { return m_secondaryRtl; }
    // Right to left only for a right-to-left primary printed alone.
    printpage::Direction baseDirection() const;

    QString l(Selector selector) const;
    // A column heading; start and end are those of the page, so headings
    // sit over their columns in either direction.
    printpage::NodePtr headerCell(Selector selector, const printpage::TextStyle &style,
                                  printpage::Align align = printpage::Align::Start) const;
    printpage::NodePtr detailRow(Selector selector, const QString &value, const printpage::TextStyle &style,
                                 const QString &labelSuffix = QStringLiteral(":")) const;
    printpage::NodePtr line(Selector selector, const printpage::TextStyle &style,
                            printpage::Align align = printpage::Align::Left, bool centered = false,
                            const QString &suffix = QString()) const;
    // One text read in the direction of its script, so that punctuation and
    // digits follow it; where it sits follows the page.
    static printpage::NodePtr t(const QString &text, const printpage::TextStyle &style, printpage::Direction direction,
                                std::optional<printpage::Align> align = std::nullopt);

private:
    // The secondary text when there is one and it differs from the primary.
    std::optional<QString> differingSecondary(Selector selector) const;
    printpage::Direction primaryDirection() const;
    printpage::Direction secondaryDirection() const;
    printpage::NodePtr run(const QString &primary, const QString &secondary, const QString &suffix,
                           const printpage::TextStyle &style, printpage::Align align) const;

    PrintLabels m_primary;
    std::optional<PrintLabels> m_secondary;
    bool m_primaryRtl = false;
    bool m_secondaryRtl = false;
};
