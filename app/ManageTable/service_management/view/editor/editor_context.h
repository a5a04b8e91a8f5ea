#pragma once

namespace localdb {
class LocalStore;
}

namespace managetable {

class AddServiceProvider;
class ApiRepository;
class MainPageProvider;
class QRDownloadService;
class ServiceProvider;

// The state holders and services every screen of the table editor works on.
struct EditorContext {
    MainPageProvider &editor;
    AddServiceProvider &addState;
    ServiceProvider &move;
    ApiRepository &api;
    localdb::LocalStore &store;
    QRDownloadService &qr;
};

}   // namespace managetable
