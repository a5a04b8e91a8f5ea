#pragma once

class CartStatus;
class ConnectivityProvider;
class LanguageProvider;
class OnlineOrderStatus;
class PrinterStatus;
class SyncStatus;

// The shared state that the screen headers and the drawer read; the widgets
// copy it. A missing holder leaves what depends on it out. What the bars and
// the drawer open comes from the navigation registry: an entry whose id is
// not offered is not shown.
struct ChromeContext {
    CartStatus *cart = nullptr;
    PrinterStatus *printer = nullptr;
    OnlineOrderStatus *onlineOrders = nullptr;
    ConnectivityProvider *connectivity = nullptr;
    LanguageProvider *language = nullptr;
    SyncStatus *sync = nullptr;
};
