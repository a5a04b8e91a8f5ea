#pragma once

#include <QString>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

// What the dialogs that tell of a saved file share: opening the file with
// its default application, the success picture and the close row.
namespace savedfile {

// Why a file was not opened.
struct OpenFailure {
    enum class Kind {
        NoApplication,   // the platform's opener refused it
        NoProgram,       // the opener program is not found
        NotStarted,      // the opener program did not start (`detail` says why)
        Crashed,         // the opener program crashed
        ExitCode,        // the opener program ended with `code`
    };
    Kind kind = Kind::NoApplication;
    QString program;
    int code = 0;
    QString detail;
};

// Gets nothing once the file was handed over, else why not.
using OpenDone = std::function<void(const std::optional<OpenFailure> &failure)>;

// Opens a saved file with its default application: a service registry entry
// (the shared module's setup registers the desktop's; tests register their
// own). `done` may run after the asking dialog is gone.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    virtual void open(const QString &path, OpenDone done) = 0;
};

// The desktop's way. On Linux the file goes to the desktop's opener program
// (found on PATH unless a path is given) as an argument, with no shell, and
// counts as opened once that ends with 0; elsewhere the platform's own
// opener answers.
class DesktopFileOpener final : public FileOpener {
public:
    explicit DesktopFileOpener(QString program = QStringLiteral("xdg-open"));
    void open(const QString &path, OpenDone done) override;

private:
    void openWithProgram(const QString &path, OpenDone done);

    QString m_program;
};

// Opens `path` through the registry's opener; without one it fails as a
// desktop without an application for the file.
void openSavedFile(const QString &path, OpenDone done);

// The success picture, `size` pixels square.
QLabel *successPicture(int size, QWidget *parent);
// The dialog's top row: `close` at its right.
QHBoxLayout *closeRow(QToolButton *close);

}   // namespace savedfile
