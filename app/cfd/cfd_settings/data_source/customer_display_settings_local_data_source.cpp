/*
 * Keeps the settings as one record under a fixed key, so each save replaces the previous one.
 */
#include "cfd/cfd_settings/data_source/customer_display_settings_local_data_source.h"

namespace cfd {

namespace {

localdb::BoxKey settingsKey()
{
    return localdb::BoxKey(QString::fromLatin1(shop::kCustomerDisplaySettingsKey));
}

}   // namespace

shop::CustomerDisplaySettingsModel CustomerDisplaySettingsLocalDataSource::loadSettings() const
{
    return m_box.get(settingsKey()).value_or(shop::CustomerDisplaySettingsModel());
}

QCoro::Task<localdb::Status>
CustomerDisplaySettingsLocalDataSource::saveSettings(shop::CustomerDisplaySettingsModel record)
{
    // A closed box is reported as a failed Status with the box's name, and put() is not reached.
    if (!m_box.isOpen())
        co_return localdb::Status::failure(QStringLiteral("box \"%1\" is not open").arg(m_box.name()));
    co_return m_box.put(settingsKey(), record);
}

}   // namespace cfd
