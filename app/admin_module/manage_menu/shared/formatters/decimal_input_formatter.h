#pragma once

#include <QString>

class QLineEdit;

namespace managemenu {

// A field's value after an edit: its text and where the caret stands.
struct EditedText {
    QString text;
    int cursor = 0;

    bool operator==(const EditedText &) const = default;
};

// Cleans what is typed into an amount field: a comma becomes a point, only
// digits and points remain, and after the first point the further points go
// and at most `decimalPlaces` digits stay. Leading zeros and a leading or
// trailing point are kept, so half-typed amounts survive.
class DecimalInputFormatter {
public:
    explicit DecimalInputFormatter(int decimalPlaces) : m_places(decimalPlaces) {}

    // The edit as it should show; unchanged when nothing had to go.
    EditedText format(const EditedText &edited) const;
    // Formats the field's present text in place; returns the text it keeps.
    QString applyTo(QLineEdit *line) const;

private:
    int m_places;
};

}   // namespace managemenu
