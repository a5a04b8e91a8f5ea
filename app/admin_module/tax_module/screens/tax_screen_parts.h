#pragma once

#include <QString>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tax {

// What the tax screens share: the pair of headers switched by width, and the
// teal add buttons (the phone's floating one and the wide heading's).
namespace screenparts {

struct Bars {
    CustomAdminAppbar *wide = nullptr;
    CustomMobileAppBar *phone = nullptr;

    // The phone header below 600 pixels of window width, else the wide one.
    void show(bool phone) const;
};
// The screen's shell background and its outer column without margins, to
// which the headers and the body are added.
QVBoxLayout *shellColumn(QWidget *screen);
// Both headers, added to the top of `column`; the phone one's help video is
// the tax settings' one.
Bars addBars(QVBoxLayout *column, int wideBackMode, const QString &wideTitle, const QString &phoneTitle,
             QWidget *screen);

// A teal button with a white add sign and `text`.
QPushButton *addButton(const QString &text, const QString &objectName, QWidget *parent);
// The floating add button of a phone screen: the add button, raised over
// the screen's lower right corner.
QPushButton *floatingAddButton(const QString &text, const QString &objectName, QWidget *screen);
void placeFloating(QPushButton *button, const QWidget *screen);

}   // namespace screenparts

}   // namespace tax
