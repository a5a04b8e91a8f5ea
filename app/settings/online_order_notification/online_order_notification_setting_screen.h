#pragma once

#include "settings/online_order_notification/notification_device_source.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>

class QLabel;
class QStackedLayout;
class QTableView;
template<typename Record>
class RecordTableModel;

namespace settings {

class SettingsAppBars;

// The shop's notification devices: which of them receive pushed online
// orders (a pill of Online and Offline per device), which are signed in,
// and the delete of a device other than this one. Keeps no state: it draws
// the device source and calls it. Its openers start the list's load.
class OnlineOrderNotificationSettingScreen : public QWidget {
    Q_OBJECT

public:
    explicit OnlineOrderNotificationSettingScreen(NotificationDeviceSource &devices, QWidget *parent = nullptr);
    ~OnlineOrderNotificationSettingScreen() override;

    // Whether `devices[row]` is the only one that receives online orders:
    // switching it off would leave the shop with none.
    static bool isLastOnlineDevice(const QList<NotificationDevice> &devices, int row);
    // Whether the record is this terminal's (its id in any letter case).
    static bool isCurrentDevice(const NotificationDevice &device);

    // The taps of a row's controls, as the list hands them on.
    void tapOnline(int row);
    void tapOffline(int row);
    void tapDelete(int row);

    QTableView *list() const { return m_list; }
    bool isNarrow() const { return m_narrow; }
    bool isLoaderShown() const;
    // A switch's change (its question included) is under way.
    bool isSwitching() const { return m_switching; }
    // Where a row's controls are drawn, in the list's viewport.
    QRect onlineRect(int row) const;
    QRect offlineRect(int row) const;
    QRect deleteRect(int row) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> switchOn(NotificationDevice device, bool narrow);
    QCoro::Task<> switchOff(NotificationDevice device, bool narrow);
    QCoro::Task<> send(NotificationDevice device, QString flag, bool narrow);
    QCoro::Task<> remove(NotificationDevice device);
    void refresh();
    void relayout();

    NotificationDeviceSource &m_devices;
    std::unique_ptr<SettingsAppBars> m_bars;
    RecordTableModel<NotificationDevice> *m_model;
    QTableView *m_list;
    QLabel *m_empty;
    QStackedLayout *m_pages;
    QWidget *m_captions;
    bool m_narrow = false;
    // One switch at a time: taps while a change is out are ignored.
    bool m_switching = false;
};

}   // namespace settings
