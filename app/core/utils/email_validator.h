#pragma once

#include <QString>

// Decides whether a typed e-mail address is acceptable: dotted atoms of
// letters, digits and _%+-, an at sign, and dotted domain labels ending in a
// label of at least two letters. Blanks around the text are ignored.
class EmailValidator {
public:
    static bool isValid(const QString &text);
};
