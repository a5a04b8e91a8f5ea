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

    // "open_file": opens the file and closes the dialog, or shows why not.
    void openFile();

    // How files are opened (tests install a fake); empty: QDesktopServices.
    static void setFileOpener(FileOpener opener);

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
