#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QStyle>

class QDialog;
class QFrame;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

// Pieces the shared dialogs have in common.
namespace dialogparts {

// The round close control at the end of a title row.
QToolButton *circleCloseButton(QWidget *parent);
QFrame *divider(QWidget *parent);
// A dialog's heading: `icon` (when given), the title and the round close
// control that rejects it, then a divider, added to `layout`. Gives the
// close control.
QToolButton *addTitleRow(QDialog *dialog, QVBoxLayout *layout, const QString &title, const QPixmap &icon = {});
// Shows `dialog` over `host`'s window with a dimmed layer across that window
// that takes every tap outside the dialog and closes it (rejected). Returns
// the layer (gone with the dialog).
QWidget *presentDismissible(QDialog *dialog, QWidget *host);
// The two answers at the foot of a question: an outlined button that
// rejects `dialog` ("cancelButton") and one of `variant` that accepts it
// (`acceptName`), side by side and equally wide, added to `layout`.
struct AnswerButtons {
    QPushButton *reject = nullptr;
    QPushButton *accept = nullptr;
};
AnswerButtons addAnswerButtons(QDialog *dialog, QVBoxLayout *layout, const QString &rejectText,
                               const QString &acceptText, const QString &acceptName, const char *variant);
// The dialog's picture grows from its middle to full size over
// `milliseconds`, decelerating, each time it is shown; its controls work
// beneath from the start.
void growIn(QWidget *dialog, int milliseconds);
// A standard icon of the style, drawn in one colour.
QPixmap tintedIcon(const QStyle *style, QStyle::StandardPixmap which, const QColor &color, int size);

}   // namespace dialogparts
