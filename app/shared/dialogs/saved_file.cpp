/*
 * Hands a saved file to an opener and reports the outcome through a callback, next to two small
 * widget helpers for the dialogs that do so. openSavedFile() looks the opener up in the service
 * registry. DesktopFileOpener starts a separate program on Linux and asks QDesktopServices
 * elsewhere. The callback may run before the call returns, as with a program that is not found, or
 * later from the event loop, so callers must cope with both.
 */
#include "shared/dialogs/saved_file.h"

#include "core/di/service_registry.h"
#include "shared/svg_picture.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

namespace savedfile {

DesktopFileOpener::DesktopFileOpener(QString program) : m_program(std::move(program)) {}

void DesktopFileOpener::open(const QString &path, OpenDone done)
{
#if defined(Q_OS_LINUX)
    openWithProgram(path, std::move(done));
#else
    // The answer comes at once, and true means the request was accepted, not that the application
    // managed to show the file.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        done(std::nullopt);
    else
        done(OpenFailure{OpenFailure::Kind::NoApplication, {}, 0, {}});
#endif
}

void DesktopFileOpener::openWithProgram(const QString &path, OpenDone done)
{
    const QString name = m_program;
    // An absolute path is taken as it is; a bare name is looked up on PATH, which gives an empty
    // string when nothing matches.
    const QString program = QFileInfo(name).isAbsolute() ? name : QStandardPaths::findExecutable(name);
    // The second test catches an absolute path that is missing or not executable, before a process
    // is made for it.
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        done(OpenFailure{OpenFailure::Kind::NoProgram, name, 0, {}});
        return;
    }
    // Owned by no window: closing the asking dialog must not end the opener
    // (nor the application it may stay in front of).
    auto *process = new QProcess;
    process->setProgram(program);
    // The path travels as a single argument, so blanks or quotes in it need no escaping.
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // After FailedToStart no finished() follows, so this handler must both report and delete the
    // process. Other errors are left to finished(), which keeps `done` to one call per process.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, name, done](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;   // a crash ends in finished() too
        done(OpenFailure{OpenFailure::Kind::NotStarted, name, 0, process->errorString()});
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, name, done](int code, QProcess::ExitStatus status) {
                         // Deletion is deferred because the process is still emitting this signal.
                         process->deleteLater();
                         // The exit code means something only after a normal exit. Code 0 reports
                         // success, code 3 gives ExitCode with 3, and a crash gives Crashed
                         // whatever the code.
                         if (status == QProcess::NormalExit && code == 0)
                             done(std::nullopt);
                         else if (status == QProcess::CrashExit)
                             done(OpenFailure{OpenFailure::Kind::Crashed, name, 0, {}});
                         else
                             done(OpenFailure{OpenFailure::Kind::ExitCode, name, code, {}});
                     });
    // Started last, so that both handlers are in place before a signal can arrive.
    process->start();
}

void openSavedFile(const QString &path, OpenDone done)
{
    // With an opener registered, reporting through `done` is entirely its task; the failure below
    // is for an empty registry.
    if (FileOpener *opener = getIt().find<FileOpener>()) {
        opener->open(path, std::move(done));
        return;
    }
    qWarning() << "No file opener is registered";
    done(OpenFailure{OpenFailure::Kind::NoApplication, {}, 0, {}});
}

QLabel *successPicture(int size, QWidget *parent)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("successPicture"));
    picture->setPixmap(svgPixmap(QStringLiteral("assets/updateSuccessful.svg"), QSize(size, size)));
    picture->setFixedSize(size, size);
    return picture;
}

// The returned layout has no parent yet: the caller must add it to its own layout, which then owns
// it.
QHBoxLayout *closeRow(QToolButton *close)
{
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(close);
    return top;
}

}   // namespace savedfile
