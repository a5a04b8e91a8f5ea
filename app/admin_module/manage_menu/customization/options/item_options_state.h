#pragma once

#include "core/utils/interval_timer.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>

namespace menusync {
class MenuSyncProvider;
}

namespace manageitem {

class ItemOptionsController;
class ManageItemRepository;

// The stored item behind the item options screen: its name and price for the
// header and its assignment in an options holder of its own.
class ItemOptionsState : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kRequestLimit{15};

    ItemOptionsState(qint64 itemId, ManageItemRepository &repository, menusync::MenuSyncProvider &menuSync,
                     QObject *parent = nullptr, IntervalTimerFactory timers = {});

    qint64 itemId() const { return m_itemId; }
    QString itemName() const { return m_itemName; }
    double price() const { return m_price; }
    bool isLoading() const { return m_isLoading; }
    // The last load failed or found no item; the screen offers a retry.
    bool loadFailed() const { return m_loadFailed; }
    ItemOptionsController &options() const { return *m_options; }

    // Reads the item's detail afresh; a failure keeps what was shown.
    QCoro::Task<> load();

signals:
    void changed();

private:
    qint64 m_itemId;
    ManageItemRepository &m_repository;
    menusync::MenuSyncProvider &m_menuSync;
    IntervalTimerFactory m_timers;
    ItemOptionsController *m_options;
    QString m_itemName;
    double m_price = 0;
    bool m_isLoading = false;
    bool m_loadFailed = false;
};

}   // namespace manageitem
