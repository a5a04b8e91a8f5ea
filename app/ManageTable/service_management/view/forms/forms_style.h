#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

// The looks of the table editor's forms and dialogs, from the theme's
// colours plus the few that carry meaning only here.
namespace managetable::formsstyle {

// Deleting controls.
inline constexpr QRgb kDeleteRed = 0xFFCF0000;

// The words of a service type; "Table" and "Tables" for a type the table
// of service types does not know.
struct ServiceWords {
    QString word;
    QString plural;
    QString sectionWord;   // empty for types without sections
    QString icon;          // empty for types without an icon
};
ServiceWords wordsFor(const std::optional<QString> &serviceType);

// Closes what hosts `form`: its dialog with `result`, else the navigator's
// screen holding it when that screen is on top.
void closeHost(QWidget *form, bool result);

// Gives `owner` a frameless scroll area filling it; returns the scrolled
// body, which still needs its layout.
QWidget *scrollingBody(QWidget *owner);
// Takes a rebuilt view's old content off the screen at once and deletes it
// later: the press that rebuilds may come from a control inside it.
void retire(QWidget *content);
// A bold label of the given point size.
QLabel *titleLabel(const QString &text, int pointSize, QWidget *parent);

}   // namespace managetable::formsstyle
