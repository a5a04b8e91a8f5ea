// Launching links and files, file dialogs and screen information.
#include "platform_host.h"
#include "register_platform_services.h"
#include "service_args.h"
#include "win32_window.h"

#include "engine/channel_names.h"

#include <QCursor>
#include <QDir>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

using engine::MethodCall;
using engine::MethodResult;
using engine::ReplyCallback;

namespace {

QVariantMap sizeMap(const QSize &s)
{
    return {{QStringLiteral("width"), s.width()}, {QStringLiteral("height"), s.height()}};
}

QVariantMap pointMap(const QPoint &p)
{
    return {{QStringLiteral("x"), p.x()}, {QStringLiteral("y"), p.y()}};
}

// The screen must not be null. The plain position and size cover the whole screen, the visible
// ones what the desktop leaves free of bars and docks. Qt gives them in device-independent pixels:
// a 3840 x 2160 panel at scale factor 2 is reported as 1920 x 1080. A screen that tells no model
// goes by its name.
QVariantMap displayMap(const QScreen *screen)
{
    return {{QStringLiteral("id"), screen->name()},
            {QStringLiteral("name"), screen->model().isEmpty() ? screen->name() : screen->model()},
            {QStringLiteral("position"), pointMap(screen->geometry().topLeft())},
            {QStringLiteral("size"), sizeMap(screen->geometry().size())},
            {QStringLiteral("visiblePosition"), pointMap(screen->availableGeometry().topLeft())},
            {QStringLiteral("visibleSize"), sizeMap(screen->availableGeometry().size())},
            {QStringLiteral("scaleFactor"), screen->devicePixelRatio()}};
}

// On Windows the window's handle is a native one and not a widget, so dialogs open there without a
// parent; elsewhere they belong to the main window.
QWidget *dialogParent(PlatformHost &host)
{
#if defined(_WIN32)
    Q_UNUSED(host);
    return nullptr;
#else
    return host.window().GetHandle();
#endif
}

}   // namespace

// "Images (*.png *.jpg);;All files (*)" from [{label, extensions}]; empty for no types.
QString FileDialogNameFilters(const QVariantList &acceptedTypes)
{
    // For example, the label "Images" with ".png" and " jpg" gives "Images (*.png *.jpg)", and the
    // same without a label gives "*.png *.jpg (*.png *.jpg)".
    QStringList filters;
    for (const QVariant &entry : acceptedTypes) {
        const QVariantMap type = entry.toMap();
        QStringList patterns;
        for (const QString &extension : type.value(QStringLiteral("extensions")).toStringList()) {
            QString clean = extension.trimmed();
            // Only leading dots go, so ".tar.gz" becomes "tar.gz" and the pattern "*.tar.gz". An
            // entry made of dots or spaces alone ends up empty and is skipped.
            while (clean.startsWith(QLatin1Char('.')))
                clean.remove(0, 1);
            if (!clean.isEmpty())
                patterns << QStringLiteral("*.") + clean;
        }
        // A type with no usable extension matches every file instead of none.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        QString label = type.value(QStringLiteral("label")).toString();
        if (label.isEmpty())
            label = patterns.join(QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(label, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

void RegisterUrlLauncherService(engine::ChannelRegistry &channels, PlatformHost &)
{
    channels.setPlatformHandler(
        QString::fromLatin1(engine::channels::kUrlLauncher), [](const MethodCall &call, ReplyCallback reply) {
            const QVariantMap args = service_args::map(call);
            const QString &m = call.method;
            if (m == QLatin1String("launch") || m == QLatin1String("canLaunch")) {
                // Strict mode refuses a malformed link where the default would repair it. The
                // scheme is checked apart, because "example.com" parses as a valid relative link.
                const QUrl url(args.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
                if (!url.isValid() || url.scheme().isEmpty())
                    return reply(service_args::badArguments(m, QStringLiteral("a full link is required")));
                // canLaunch answers from the check above alone and opens nothing. For launch, a
                // link the desktop didn't take is still a success reply, with the value false.
                reply(MethodResult::success(m == QLatin1String("canLaunch") ? true : QDesktopServices::openUrl(url)));
            } else if (m == QLatin1String("openFile")) {
                const QString path = args.value(QStringLiteral("path")).toString();
                if (path.isEmpty())
                    return reply(service_args::badArguments(m, QStringLiteral("a file path is required")));
                // Built as a local file link, so characters such as "#" or "?" in the name stay
                // part of the path.
                reply(MethodResult::success(QDesktopServices::openUrl(QUrl::fromLocalFile(path))));
            } else {
                reply(MethodResult::notImplemented(m));
            }
        });
}

void RegisterFileSelectorService(engine::ChannelRegistry &channels, PlatformHost &host)
{
    // The host is captured by reference and must outlive the handler. Arguments are read once for
    // all methods; a missing one becomes an empty string, which leaves that choice to the dialog.
    channels.setPlatformHandler(
        QString::fromLatin1(engine::channels::kFileSelector), [&host](const MethodCall &call, ReplyCallback reply) {
            const QVariantMap args = service_args::map(call);
            const QString &m = call.method;
            const QString title = args.value(QStringLiteral("title")).toString();
            const QString folder = args.value(QStringLiteral("initialDirectory")).toString();
            const QString filters = FileDialogNameFilters(args.value(QStringLiteral("acceptedTypes")).toList());
            QWidget *parent = dialogParent(host);
            // A cancelled dialog answers with no value.
            auto pathOrNull = [](const QString &path) { return path.isEmpty() ? QVariant() : QVariant(path); };
            if (m == QLatin1String("openFile")) {
                // The call returns when the user closes the dialog, and the reply waits for that.
                // Events are still handled meanwhile, so other calls can arrive before this one is
                // answered.
                reply(MethodResult::success(pathOrNull(QFileDialog::getOpenFileName(parent, title, folder, filters))));
            } else if (m == QLatin1String("openFiles")) {
                // Cancelling here gives an empty list, not the missing value of the single-path
                // methods.
                reply(MethodResult::success(QFileDialog::getOpenFileNames(parent, title, folder, filters)));
            } else if (m == QLatin1String("getSavePath")) {
                const QString suggested = args.value(QStringLiteral("suggestedName")).toString();
                // The dialog takes folder and name as one path: "/home/shop" and "bill.pdf" start
                // it at "/home/shop/bill.pdf". Without a folder the name stands alone.
                const QString start = folder.isEmpty() ? suggested : QDir(folder).filePath(suggested);
                reply(MethodResult::success(pathOrNull(QFileDialog::getSaveFileName(parent, title, start, filters))));
            } else if (m == QLatin1String("getDirectoryPath")) {
                reply(MethodResult::success(pathOrNull(QFileDialog::getExistingDirectory(parent, title, folder))));
            } else {
                reply(MethodResult::notImplemented(m));
            }
        });
}

void RegisterScreenService(engine::ChannelRegistry &channels, PlatformHost &)
{
    channels.setPlatformHandler(
        QString::fromLatin1(engine::channels::kScreenRetriever), [](const MethodCall &call, ReplyCallback reply) {
            const QString &m = call.method;
            if (m == QLatin1String("getPrimaryDisplay")) {
                const QScreen *primary = QGuiApplication::primaryScreen();
                // Qt has no primary screen while none is attached, and displayMap would read
                // through the null pointer.
                if (!primary)
                    return reply(
                        MethodResult::error(QStringLiteral("no-display"), QStringLiteral("no display is attached")));
                reply(MethodResult::success(displayMap(primary)));
            } else if (m == QLatin1String("getAllDisplays")) {
                QVariantList displays;
                // With no screens this answers an empty list, where getPrimaryDisplay answers an
                // error.
                for (const QScreen *screen : QGuiApplication::screens())
                    displays << displayMap(screen);
                reply(MethodResult::success(QVariantMap{{QStringLiteral("displays"), displays}}));
            } else if (m == QLatin1String("getCursorScreenPoint")) {
                // In the same desktop-wide coordinates as the display positions, so a value can be
                // negative when a screen lies left of or above the primary one.
                reply(MethodResult::success(pointMap(QCursor::pos())));
            } else {
                reply(MethodResult::notImplemented(m));
            }
        });
}
