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
    // Opens a local file with its default application; false when it cannot.
    using FileOpener = std::function<bool(const QUrl &)>;

    ExportedFileDialog(QString path, const QString &message, QWidget *parent = nullptr);

    using QWidget::show;
    // Opens the dialog over `context`'s window (deleted when it closes).
    static ExportedFileDialog *show(QWidget *context, const QString &path, const QString &message);

    // "open_file": opens the file and closes the dialog, or shows why not
    // ("Could not open file: " and the reason). On Linux the file goes to
    // the desktop's opener program as an argument (no shell); the dialog
    // closes once that reports success, and a failure to start or a
    // non-zero exit is told. Elsewhere the platform's own opener answers.
    void openFile();

    // How files are opened (tests install a fake); empty: the platform's way.
    static void setFileOpener(FileOpener opener);
    // The program Linux opens files with, found on PATH unless a path is
    // given; empty: "xdg-open".
    static void setOpenerProgram(QString program);

    const QString &path() const { return m_path; }
    QLabel *pathLabel() const { return m_pathLabel; }
    QPushButton *openButton() const { return m_open; }
    QToolButton *closeButton() const { return m_close; }
    // The "close" button beside "open_file".
    QPushButton *dismissButton() const { return m_dismiss; }

private:
    void openWithProgram();

    QString m_path;
    QLabel *m_pathLabel;
    QPushButton *m_open;
    QPushButton *m_dismiss = nullptr;
    QToolButton *m_close;
};

}   // namespace reports
