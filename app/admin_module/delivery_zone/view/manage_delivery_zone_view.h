#pragma once

#include <QDialog>
#include <QWidget>

#include <functional>

class CustomAdminAppbar;
class CustomMobileAppBar;
class NetworkImageCache;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
struct ChromeContext;
struct MobileAppBarOptions;

namespace deliveryzone {

class DeliveryZoneController;
struct DeliveryZoneModel;

// What the zone screens need: the shared editor state and the tile cache.
struct ZoneScreenContext {
    DeliveryZoneController *zones = nullptr;
    NetworkImageCache *tiles = nullptr;
};

// The app bars' context: the registry's, else none.
ChromeContext zoneChrome();
// The phone header's values: the title, the back arrow, no help video.
MobileAppBarOptions mobileBarOptions(const QString &title);

// Opens the add or edit screen on the working zone the caller has just started.
void openAddEditZone(const ZoneScreenContext &context, bool edit);

// Asks before a zone goes; confirming closes the dialog, then runs `onConfirm`.
class DeleteZoneDialog : public QDialog {
    Q_OBJECT

public:
    explicit DeleteZoneDialog(std::function<void()> onConfirm, QWidget *parent = nullptr);
};

// The restaurant's delivery zones: the empty state with its add button, or
// the zones (cards on narrow windows, the map and a table on wide ones) with
// their edit and delete actions.
class ManageDeliveryZoneView : public QWidget {
    Q_OBJECT

public:
    explicit ManageDeliveryZoneView(ZoneScreenContext context, QWidget *parent = nullptr);

    // 0: loader, 1: empty state, 2: the zones.
    int shownPage() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void rebuildZones();
    void startAdd();
    void edit(const DeliveryZoneModel &zone);
    void askDelete(const DeliveryZoneModel &zone);

    ZoneScreenContext m_context;
    CustomAdminAppbar *m_adminBar = nullptr;
    CustomMobileAppBar *m_mobileBar = nullptr;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_populated = nullptr;
    QVBoxLayout *m_zoneColumn = nullptr;
    QWidget *m_zoneContent = nullptr;
    QLabel *m_emptyPicture = nullptr;
    bool m_loaded = false;
    bool m_narrow = false;
};

// All zones on one map filling the screen, with an add button below.
class ZoneOverviewView : public QWidget {
    Q_OBJECT

public:
    explicit ZoneOverviewView(ZoneScreenContext context, QWidget *parent = nullptr);
};

}   // namespace deliveryzone
