// Window management and window size limits, on the main window.
#include "platform_host.h"
#include "register_platform_services.h"
#include "service_args.h"
#include "win32_window.h"

#include "engine/channel_names.h"

using engine::MethodCall;
using engine::MethodResult;
using engine::ReplyCallback;

namespace {

QVariantMap rectMap(const WindowRect &r)
{
    return QVariantMap{{QStringLiteral("x"), r.x},
                       {QStringLiteral("y"), r.y},
                       {QStringLiteral("width"), r.width},
                       {QStringLiteral("height"), r.height}};
}

// Width and height of a call; false when either is missing or negative.
bool readSize(const QVariantMap &args, WindowSize *size)
{
    // The flag starts true because integer() only ever clears it; one test after both reads then
    // covers both.
    bool ok = true;
    const int width = service_args::integer(args, "width", &ok);
    const int height = service_args::integer(args, "height", &ok);
    // Negative numbers must go before the cast to unsigned, where -1 would turn into 4294967295.
    // Zero passes. On false, size is left untouched.
    if (!ok || width < 0 || height < 0)
        return false;
    *size = WindowSize{unsigned(width), unsigned(height)};
    return true;
}

// Reads a position; false when x or y is missing or not a number. Negative values are fine here,
// since a screen left of or above the primary one has them. A value that fails to convert is still
// stored as 0, so point counts only after true.
bool readPoint(const QVariantMap &args, WindowPoint *point)
{
    bool ok = true;
    point->x = service_args::integer(args, "x", &ok);
    point->y = service_args::integer(args, "y", &ok);
    return ok;
}

}   // namespace

// Binds one handler that picks the action by method name and replies once on each path.
// waitUntilReadyToShow keeps a copy of the reply for the moment the window is shown; the others
// reply before they return. The handler holds host by reference, so host must outlive it.
void RegisterWindowManagerService(engine::ChannelRegistry &channels, PlatformHost &host)
{
    channels.setPlatformHandler(
        QString::fromLatin1(engine::channels::kWindowManager), [&host](const MethodCall &call, ReplyCallback reply) {
            Win32Window &window = host.window();
            const QVariantMap args = service_args::map(call);
            const QString &m = call.method;
            if (m == QLatin1String("setTitle")) {
                // A missing title reads as an empty string and clears the title; no error is sent.
                window.SetTitle(args.value(QStringLiteral("title")).toString());
                reply(MethodResult::success());
            } else if (m == QLatin1String("getBounds")) {
                reply(MethodResult::success(rectMap(window.Bounds())));
            } else if (m == QLatin1String("setSize")) {
                WindowSize size;
                if (!readSize(args, &size))
                    return reply(service_args::badArguments(m, QStringLiteral("width and height are required")));
                window.Resize(size);
                reply(MethodResult::success());
            } else if (m == QLatin1String("setPosition")) {
                WindowPoint point;
                if (!readPoint(args, &point))
                    return reply(service_args::badArguments(m, QStringLiteral("x and y are required")));
                window.Move(point);
                reply(MethodResult::success());
            } else if (m == QLatin1String("center")) {
                window.Center();
                reply(MethodResult::success());
            } else if (m == QLatin1String("show")) {
                window.Show();
                reply(MethodResult::success());
            } else if (m == QLatin1String("focus")) {
                window.Focus();
                reply(MethodResult::success());
            } else if (m == QLatin1String("isVisible")) {
                reply(MethodResult::success(window.IsVisible()));
            } else if (m == QLatin1String("waitUntilReadyToShow")) {
                // The window shows itself with the app's first frame.
                host.whenShown([reply] { reply(MethodResult::success()); });
            } else {
                reply(MethodResult::notImplemented(m));
            }
        });
}

// Binds the two limit setters; any other method name is answered as not implemented before the
// size is checked.
void RegisterWindowSizeService(engine::ChannelRegistry &channels, PlatformHost &host)
{
    channels.setPlatformHandler(
        QString::fromLatin1(engine::channels::kWindowSize), [&host](const MethodCall &call, ReplyCallback reply) {
            const QVariantMap args = service_args::map(call);
            const QString &m = call.method;
            // Past the next test, false can only mean setMaximumSize, so the branch below needs no
            // third case.
            const bool minimum = m == QLatin1String("setMinimumSize");
            if (!minimum && m != QLatin1String("setMaximumSize"))
                return reply(MethodResult::notImplemented(m));
            WindowSize size;
            if (!readSize(args, &size))
                return reply(service_args::badArguments(m, QStringLiteral("width and height are required")));
            // Width 800 with height 0 is a valid call: as a maximum, the Qt window caps the width
            // at 800 and leaves the height free.
            if (minimum)
                host.window().SetMinimumSize(size);
            else
                host.window().SetMaximumSize(size);
            reply(MethodResult::success());
        });
}
