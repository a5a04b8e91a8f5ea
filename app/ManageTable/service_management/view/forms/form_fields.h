#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace managetable {

class AddServiceProvider;
class LimitedTextField;
class MainPageProvider;

// What the single and bulk forms share.
namespace formfields {

// The optional person count: digits only, at most 10.
LimitedTextField *personsField(AddServiceProvider &holder, QWidget *parent);
// "<section word> Name", shown for the types with sections only.
LimitedTextField *sectionField(AddServiceProvider &holder, const QString &sectionWord, QWidget *parent);
// The full-width button at the foot of a form.
QPushButton *footButton(const QString &text, QWidget *parent);

// Runs a form's add or save with `busy` set (and `refresh` run) around it:
// on success the editor's floor fields are reset and `succeeded` runs; a
// failure only reaches the debug log (its message, if any, is already under
// its field). Nothing of the form is touched once it is gone.
QCoro::Task<> runFormOperation(QWidget *form, MainPageProvider &editor, QCoro::Task<> operation, bool &busy,
                               std::function<void()> refresh, std::function<void()> succeeded);

}   // namespace formfields

}   // namespace managetable
