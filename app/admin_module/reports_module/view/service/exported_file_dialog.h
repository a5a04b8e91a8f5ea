#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace reports {

// Tells the user that an export was saved and where, and opens the file
// with its default application on request.
class ExportedFileDialog : public QDialog {
    Q_OBJECT

public:
    ExportedFileDialog(QString path, const QString &message, QWidget *parent = nullptr);

    using QWidget::show;
    // Opens the dialog over `context`'s window (deleted when it closes).
    static ExportedFileDialog *show(QWidget *context, const QString &path, const QString &message);

    // "open_file": opens the file through the registry's
    // savedfile::FileOpener (on Linux the desktop's opener program) and
    // closes the dialog once it reports success, or shows why not ("Could
    // not open file: " and the reason: no program, not started, a non-zero
    // exit, no application).
    void openFile();

    const QString &path() const { return m_path; }
    QLabel *pathLabel() const { return m_pathLabel; }
    QPushButton *openButton() const { return m_open; }
    QToolButton *closeButton() const { return m_close; }
    // The "close" button beside "open_file".
    QPushButton *dismissButton() const { return m_dismiss; }

private:
    QString m_path;
    QLabel *m_pathLabel;
    QPushButton *m_open;
    QPushButton *m_dismiss = nullptr;
    QToolButton *m_close;
};

}   // namespace reports
