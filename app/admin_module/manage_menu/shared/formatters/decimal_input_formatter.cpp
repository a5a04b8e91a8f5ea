/*
 * Filters amount text in two passes: the first keeps digits and points and turns commas into
 * points, the second leaves one point and cuts the decimals. The pure text step also works out the
 * caret, and the line-edit step writes back only when something changed.
 */
#include "admin_module/manage_menu/shared/formatters/decimal_input_formatter.h"

#include <QLineEdit>

namespace managemenu {

// With two places, "1,2.34" becomes "1.2.34", then "1.23". With zero places "5.7" becomes "5.", as
// the point itself stays.
EditedText DecimalInputFormatter::format(const EditedText &edited) const
{
    QString kept;
    kept.reserve(edited.text.size());
    for (QChar c : edited.text) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        if (c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            kept += c;
    }
    const qsizetype point = kept.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        QString decimals = kept.mid(point + 1);
        decimals.remove(QLatin1Char('.'));
        kept = kept.left(point + 1) + decimals.left(m_places);
    }
    if (kept == edited.text)
        return edited;
    // The caret keeps its place counted from the end.
    const int cursor = qBound(0, edited.cursor + int(kept.size() - edited.text.size()), int(kept.size()));
    return {kept, cursor};
}

// Formatting its own result changes nothing, so a textChanged handler that calls this again
// through setText stops after one more pass.
QString DecimalInputFormatter::applyTo(QLineEdit *line) const
{
    const EditedText typed{line->text(), line->cursorPosition()};
    const EditedText shown = format(typed);
    if (shown != typed) {
        line->setText(shown.text);
        // Must follow setText, which moves the caret to the end.
        line->setCursorPosition(shown.cursor);
    }
    return shown.text;
}

}   // namespace managemenu
