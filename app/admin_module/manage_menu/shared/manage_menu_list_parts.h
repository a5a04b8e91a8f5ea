#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>

class QHBoxLayout;
class QIcon;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;
class QWidget;

// The parts that the master list screens (choices, variants, extras, items)
// build alike.
namespace managemenu {

class ManageMenuButton;
class ManageMenuSearchField;

// The row over a list: the search box, then the add button.
struct SearchAndAdd {
    QHBoxLayout *row = nullptr;
    ManageMenuSearchField *search = nullptr;
    ManageMenuButton *add = nullptr;
};
SearchAndAdd searchAndAddRow(const QString &placeholder, const QString &addText, const QIcon &addIcon, QWidget *owner);

// The grey text shown in place of an empty list.
QLabel *emptyListLabel(const QString &text, int pointSize, bool wrap, QWidget *parent);

// A row in `body` whose first cell shows the empty text or the table; a
// side panel may follow it.
QHBoxLayout *listRow(QWidget *body, QWidget *empty, QWidget *table, QStackedLayout *&listPages);

// On the event loop right after the first show: empties the search without
// filtering, then runs `open` (a reset and a fresh load).
void openOnFirstShow(bool &opened, QWidget *screen, QLineEdit *search, std::function<void()> open);

// "Delete" and the name of the kind of entry, as the question's title.
QString deleteTitle(const char *kindKey);
// Asks whether `name` is to be deleted; true when it was confirmed and the
// screen is still there.
QCoro::Task<bool> confirmDeleteOf(QPointer<QWidget> screen, QString title, QString name, QString confirmText);

}   // namespace managemenu
