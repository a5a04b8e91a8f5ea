#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

// What the report panel's captioned fields share.
namespace reports::fieldparts {

inline constexpr int kFieldHeight = 50;

// A semi-bold 16 caption.
QLabel *caption(const QString &text, QWidget *parent);
// A caption over `field` in a widget of its own, on `parent`.
QWidget *captioned(const QString &text, QWidget *field, QWidget *parent);
// A drop-down of the fields' height and look.
QComboBox *dropDown(QWidget *parent);

}   // namespace reports::fieldparts
