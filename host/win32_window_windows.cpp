// The Windows form of the main window: a Win32 window class and window, DPI
// scaling by the monitor, the immersive dark title bar and the content child.
#include "win32_window.h"

#include "engine/channel_names.h"
#include "windows/resource.h"

#include <QGuiApplication>
#include <QScreen>

#include <dwmapi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr DWORD kDarkModeAttribute = 20;   // DWMWA_USE_IMMERSIVE_DARK_MODE
constexpr wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kThemeValue[] = L"AppsUseLightTheme";

// Counts Win32Window objects, not open windows: the constructor raises it and the destructor
// lowers it. Destroy unregisters the classes only at zero, so Create can call Destroy first while
// its own object keeps the count at one or more.
int g_liveWindows = 0;

// Knows which window classes are registered; each made on first use.
class WindowClassRegistrar {
public:
    static WindowClassRegistrar &instance()
    {
        static WindowClassRegistrar registrar;
        return registrar;
    }

    const wchar_t *className(const wchar_t *name)
    {
        if (std::find(m_registered.begin(), m_registered.end(), name) == m_registered.end()) {
            WNDCLASSW windowClass{};
            windowClass.style = CS_HREDRAW | CS_VREDRAW;
            windowClass.lpfnWndProc = Win32Window::WindowProcedure;
            windowClass.cbClsExtra = 0;
            windowClass.cbWndExtra = 0;
            windowClass.hInstance = GetModuleHandle(nullptr);
            windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            // With no background brush Windows leaves the client area unerased before painting;
            // the content child covers it.
            windowClass.hbrBackground = nullptr;
            windowClass.lpszMenuName = nullptr;
            windowClass.lpszClassName = name;
            RegisterClassW(&windowClass);
            m_registered.emplace_back(name);
        }
        return name;
    }

    void unregister()
    {
        for (const std::wstring &name : m_registered)
            UnregisterClassW(name.c_str(), nullptr);
        m_registered.clear();
    }

private:
    std::vector<std::wstring> m_registered;
};

// Older Windows versions lack the call; they simply skip it.
void enableFullDpiSupportIfAvailable(HWND window)
{
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    using EnableNonClientDpiScaling = BOOL(__stdcall *)(HWND);
    auto enable = reinterpret_cast<EnableNonClientDpiScaling>(GetProcAddress(user32, "EnableNonClientDpiScaling"));
    if (enable)
        enable(window);
    FreeLibrary(user32);
}

UINT monitorDpi(HMONITOR monitor)
{
    using GetDpiForMonitor = HRESULT(__stdcall *)(HMONITOR, int, UINT *, UINT *);
    // These defaults stay when Shcore.dll or its function is missing, so ScaleToDpi then works
    // with a factor of 1. The effective DPI is the same on both axes, which is why dpiX alone is
    // returned.
    UINT dpiX = 96, dpiY = 96;
    if (HMODULE shcore = LoadLibraryA("Shcore.dll")) {
        if (auto get = reinterpret_cast<GetDpiForMonitor>(GetProcAddress(shcore, "GetDpiForMonitor")))
            get(monitor, 0 /* MDT_EFFECTIVE_DPI */, &dpiX, &dpiY);
        FreeLibrary(shcore);
    }
    return dpiX;
}

}   // namespace

Win32Window::Win32Window()
{
    ++g_liveWindows;
}

Win32Window::~Win32Window()
{
    // Lowered before Destroy, so that the last object finds the count at zero there and asks for
    // the classes to be unregistered.
    --g_liveWindows;
    Destroy();
}

// Replaces a window this object already has. The monitor is chosen from the unscaled origin, then
// origin and size are scaled by its DPI: at 120 DPI an origin of 10, 10 and a size of 1280 x 720
// become 12, 12 and 1600 x 900. Returns false when no window is made, otherwise what OnCreated
// says.
bool Win32Window::Create(const std::wstring &title, const WindowPoint &origin, const WindowSize &size)
{
    Destroy();
    const wchar_t *windowClass =
        WindowClassRegistrar::instance().className(m_className ? m_className : engine::kHostWindowClassName);

    const POINT target{static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    const WindowRect scaled = ScaleToDpi(origin, size, monitorDpi(monitor));

    // Passing this lets WindowProcedure find the object in WM_NCCREATE, so m_window is already set
    // when the call returns. The style lacks WS_VISIBLE, hence the theme can be put in place
    // before Show.
    HWND window = CreateWindowExW(0, windowClass, title.c_str(), WS_OVERLAPPEDWINDOW, scaled.x, scaled.y, scaled.width,
                                  scaled.height, nullptr, nullptr, GetModuleHandle(nullptr), this);
    if (!window)
        return false;
    ApplySystemTheme(window);
    return OnCreated();
}

bool Win32Window::Show()
{
    if (m_fullScreen) {
        // A popup the size of the monitor: no frame, nothing of the task bar.
        const RECT &area = m_fullScreenArea;
        // The new style drops the frame, and SWP_FRAMECHANGED in the next call makes Windows work
        // out the frame again instead of using the one it has cached.
        SetWindowLongPtrW(m_window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        return SetWindowPos(m_window, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                            SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    }
    return ShowWindow(m_window, SW_SHOWNORMAL);
}

// Also runs from Create before a window exists and again from WM_DESTROY, so OnDestroyed must cope
// with a null m_window and with repeated calls.
void Win32Window::Destroy()
{
    OnDestroyed();
    if (m_window) {
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (g_liveWindows == 0)
        WindowClassRegistrar::instance().unregister();
}

void Win32Window::SetContent(HWND content)
{
    m_content = content;
    SetParent(content, m_window);
    RECT frame{};
    GetClientRect(m_window, &frame);
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, true);
    SetFocus(m_content);
}

WindowRect Win32Window::ClientArea() const
{
    RECT frame{};
    GetClientRect(m_window, &frame);
    return WindowRect{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
}

namespace {

// Qt names a screen by its monitor's device name, as GetMonitorInfoW gives it.
struct MonitorSearch {
    std::wstring device;
    HMONITOR found = nullptr;
};

// Returning FALSE ends the enumeration at the first match, and TRUE goes on to the next monitor.
// The data argument carries the MonitorSearch that monitorOf keeps on its stack.
BOOL CALLBACK matchMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    auto *search = reinterpret_cast<MonitorSearch *>(data);
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info) && search->device == info.szDevice) {
        search->found = monitor;
        return FALSE;
    }
    return TRUE;
}

HMONITOR monitorOf(const QScreen *screen)
{
    MonitorSearch search;
    if (screen)
        search.device = screen->name().toStdWString();
    if (!search.device.empty())
        EnumDisplayMonitors(nullptr, nullptr, matchMonitor, reinterpret_cast<LPARAM>(&search));
    // EnumDisplayMonitors also returns FALSE when the callback stops it, so found is what gets
    // tested. No screen, an empty name or no match gives the primary monitor, which holds the
    // point 0, 0.
    return search.found ? search.found : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

double windowScale(HWND window)
{
    using GetDpiForWindow = UINT(__stdcall *)(HWND);
    // user32.dll is already loaded in a process with windows, so no reference is taken, and the
    // lookup happens once. Without the function or a window the factor is 1; 144 DPI gives 1.5.
    static const auto get =
        reinterpret_cast<GetDpiForWindow>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow"));
    return get && window ? get(window) / 96.0 : 1.0;
}

}   // namespace

void Win32Window::SetTitle(const QString &title)
{
    SetWindowTextW(m_window, reinterpret_cast<const wchar_t *>(title.utf16()));
}

// Gives the outer frame in logical units, the reverse of Move and Resize: at a scale of 1.5 a left
// edge of 300 becomes 200 and a width of 1200 becomes 800. Fractions are cut off, so a value can
// lose a unit on the way there and back.
WindowRect Win32Window::Bounds() const
{
    RECT r{};
    GetWindowRect(m_window, &r);
    const double scale = windowScale(m_window);
    return WindowRect{int(r.left / scale), int(r.top / scale), int((r.right - r.left) / scale),
                      int((r.bottom - r.top) / scale)};
}

void Win32Window::Move(const WindowPoint &origin)
{
    const double scale = windowScale(m_window);
    SetWindowPos(m_window, nullptr, int(origin.x * scale), int(origin.y * scale), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::Resize(const WindowSize &size)
{
    const double scale = windowScale(m_window);
    SetWindowPos(m_window, nullptr, 0, 0, int(size.width * scale), int(size.height * scale),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Works in physical pixels throughout, so no scale is needed: in a work area 1920 wide that starts
// at 0, a window 1280 wide gets its left edge at 320. The work area leaves out the task bar.
void Win32Window::Center()
{
    RECT frame{};
    GetWindowRect(m_window, &frame);
    MONITORINFO info{sizeof(MONITORINFO)};
    GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &info);
    const RECT &work = info.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(m_window, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void Win32Window::Focus()
{
    SetForegroundWindow(m_window);
    SetFocus(m_content ? m_content : m_window);
}

bool Win32Window::IsVisible() const
{
    return m_window && IsWindowVisible(m_window);
}

void Win32Window::SetMinimumSize(const WindowSize &size)
{
    m_minimum = size;
}

void Win32Window::SetMaximumSize(const WindowSize &size)
{
    m_maximum = size;
}

QScreen *Win32Window::Screen() const
{
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    if (m_window && GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTOPRIMARY), &info)) {
        const QString device = QString::fromWCharArray(info.szDevice);
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->name() == device)
                return screen;
    }
    return QGuiApplication::primaryScreen();
}

// Only records the monitor's full rectangle; the window changes at the next Show. A failed query
// leaves the earlier state as it was.
void Win32Window::SetFullScreenOn(QScreen *screen)
{
    MONITORINFO info{sizeof(MONITORINFO)};
    if (!GetMonitorInfoW(monitorOf(screen), &info))
        return;
    m_fullScreen = true;
    m_fullScreenArea = info.rcMonitor;
}

// Messages that come before WM_NCCREATE, WM_GETMINMAXINFO among them, find no stored pointer and
// get the default handling. WM_NCCREATE also goes on to DefWindowProcW, whose TRUE lets the
// creation continue.
LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCT *>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        auto *that = static_cast<Win32Window *>(create->lpCreateParams);
        enableFullDpiSupportIfAvailable(window);
        that->m_window = window;
    } else if (auto *that = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return that->HandleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_DESTROY:
        // Cleared first, so that the Destroy below does not call DestroyWindow on a window already
        // going away.
        m_window = nullptr;
        Destroy();
        if (m_quitOnClose)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        auto *suggested = reinterpret_cast<RECT *>(lparam);
        // Taking the rectangle Windows suggests keeps the window's apparent size on the new
        // monitor; the WM_SIZE that follows a changed size refits the content.
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE: {
        if (m_content) {
            const WindowRect area = ClientArea();
            MoveWindow(m_content, area.x, area.y, area.width, area.height, TRUE);
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (m_content)
            SetFocus(m_content);
        return 0;
    case WM_GETMINMAXINFO: {
        auto *limits = reinterpret_cast<MINMAXINFO *>(lparam);
        const double scale = windowScale(window);
        // A width of zero means no limit, and the height is then ignored. The limits are logical:
        // 400 x 300 at a scale of 1.5 becomes 600 x 450 pixels.
        if (m_minimum.width)
            limits->ptMinTrackSize = POINT{LONG(m_minimum.width * scale), LONG(m_minimum.height * scale)};
        if (m_maximum.width)
            limits->ptMaxTrackSize = POINT{LONG(m_maximum.width * scale), LONG(m_maximum.height * scale)};
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplySystemTheme(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

void Win32Window::ApplySystemTheme(HWND window)
{
    DWORD light = 1;
    DWORD size = sizeof(light);
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kThemeValue, RRF_RT_REG_DWORD, nullptr, &light, &size);
    // A missing or non-DWORD value gives a failed status and so no theme, and the title bar is
    // left alone; a stored 0 sets dark to TRUE.
    const auto theme =
        TitleBarThemeFromLightThemeValue(status == ERROR_SUCCESS ? std::optional<std::uint32_t>(light) : std::nullopt);
    if (!theme)
        return;
    const BOOL dark = *theme == TitleBarTheme::Dark;
    DwmSetWindowAttribute(window, kDarkModeAttribute, &dark, sizeof(dark));
}
