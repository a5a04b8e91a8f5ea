#pragma once

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace reports {

class ExportProgress;

// A long export's progress, with the button that cancels it. Closing the
// dialog any other way (Escape, the window's close) cancels too; finish()
// closes it without.
class ExportProgressDialog : public QDialog {
    Q_OBJECT

public:
    ExportProgressDialog(ExportProgress &progress, QWidget *parent = nullptr);

    // Opens the dialog over `context`'s window (deleted when it closes).
    static ExportProgressDialog *openOver(QWidget *context, ExportProgress &progress);
    void finish();

    QProgressBar *bar() const { return m_bar; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QProgressBar *m_bar;
    QPushButton *m_cancel;
};

}   // namespace reports
