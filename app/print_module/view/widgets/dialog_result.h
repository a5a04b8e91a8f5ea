#pragma once

#include <QCoro/QCoroTask>

class QDialog;

namespace printview {

// Opens the dialog without an event loop of its own and completes with its
// result once it is closed; a dialog destroyed while open reads as rejected.
// The wait resumes on a later turn of the event loop, never inside the
// dialog's (or its parent's) destruction.
QCoro::Task<int> openDialog(QDialog *dialog);

}   // namespace printview
