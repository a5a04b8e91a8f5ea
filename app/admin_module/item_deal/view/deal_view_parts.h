#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;

// What the deal list and the deal editor draw alike.
namespace itemdeal::viewparts {

// A bold label of `size` pixels that wraps.
QLabel *boldLabel(const QString &text, int size, QWidget *parent);

// Takes the widgets of `layout` out, all but its last `keep` items: unnamed
// at once, so that no lookup finds them, and deleted on a later turn, as a
// press may be running inside one.
void retireRows(QBoxLayout *layout, int keep = 0);

}   // namespace itemdeal::viewparts
