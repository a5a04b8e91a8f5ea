#pragma once

#include <QString>
#include <QUrl>

class BusyButton;
class QColor;
class QPixmap;
class QDialog;
class QPushButton;
class QToolButton;
class QWidget;

namespace managecategory {

// The address of a category picture on the admin API: its image folder and
// the file name as one path segment.
QUrl categoryImageUrl(const QString &fileName);

// Small controls of the menu screens, kept here until the shared ones take
// their place.
namespace detail {

// Line icons drawn in code (no icon theme is sure to be there).
enum class MenuIcon { plus, edit, bin, picture };
QPixmap menuIcon(MenuIcon kind, const QColor &color, int size);

// The menu screens' button: filled in the accent colour (or outlined), a
// spinner while busy, `height` high.
BusyButton *manageMenuButton(const QString &label, QWidget *parent, int height = 45, bool withPlus = false,
                             bool outlined = false);
// The square 32 x 32 edit and delete controls of a row.
QToolButton *manageMenuEditButton(QWidget *parent);
QPushButton *manageMenuDeleteButton(QWidget *parent);

// A question before a delete: icon, title, message, "cancel" and "delete";
// the delete answer is inert while `busy`. Accepted means yes.
QDialog *deleteConfirmDialog(const QString &title, const QString &message, bool busy, QWidget *parent);

}   // namespace detail
}   // namespace managecategory
