#pragma once

#include "local_database_source/models/shop/customer_display_settings_model.h"

#include "core/local_db/local_store.h"

#include <QCoro/QCoroTask>

namespace cfd {

// The one display settings record of this terminal's store.
class CustomerDisplaySettingsLocalDataSource {
public:
    explicit CustomerDisplaySettingsLocalDataSource(localdb::TypedBox<shop::CustomerDisplaySettingsModel> box)
        : m_box(std::move(box))
    {
    }

    // The stored record, or a fresh one (not written) when none is stored.
    shop::CustomerDisplaySettingsModel loadSettings() const;
    // Puts the whole record; done when the store has taken it. The store
    // takes writes in the order they are made.
    QCoro::Task<localdb::Status> saveSettings(shop::CustomerDisplaySettingsModel record);

private:
    localdb::TypedBox<shop::CustomerDisplaySettingsModel> m_box;
};

}   // namespace cfd
