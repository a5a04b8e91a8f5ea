#pragma once

#include "core/update_checker/installer_verifier.h"

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

// Tells the user that the installer was saved and where. The path is a link
// that opens the installer only when its signature was found valid;
// otherwise it is plain text, for the user to check before running it.
class UpdateSuccessDialog : public QDialog {
    Q_OBJECT

public:
    UpdateSuccessDialog(std::optional<QString> file, InstallerVerdict verdict, QWidget *parent = nullptr);

    using QWidget::show;
    // Opens the dialog over `context` (deleted when it closes).
    static UpdateSuccessDialog *show(QWidget *context, std::optional<QString> file, InstallerVerdict verdict);

    const std::optional<QString> &file() const { return m_file; }
    // Whether the path is offered as a link that opens the file.
    bool offersToOpen() const { return m_file && m_verdict == InstallerVerdict::Valid; }
    // The "selected path" line; null without a file.
    QLabel *pathLabel() const { return m_path; }
    QToolButton *closeButton() const { return m_close; }

    // What the link does: opens the file through the registry's
    // savedfile::FileOpener, or shows "Could not open file at " and the path
    // in a failure toast. Does nothing unless offersToOpen().
    void openFile();

private:
    std::optional<QString> m_file;
    InstallerVerdict m_verdict;
    QLabel *m_path = nullptr;
    QToolButton *m_close;
};
