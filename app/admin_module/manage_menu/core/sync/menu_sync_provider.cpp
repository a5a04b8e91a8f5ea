/*
 * Announces a menu change in two steps: it stores a flag in the preferences, then has the
 * repository send the notice. The changed signal goes out before both steps and again after them
 * if the object still exists.
 */
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"

#include "core/prefs/app_pref.h"
#include "shared/operation/run_operation.h"

#include <QDebug>
#include <QPointer>

namespace menusync {

MenuSyncProvider::MenuSyncProvider(MenuSyncRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

QString MenuSyncProvider::selectedOutletId() const
{
    // An id set to an empty string still counts as set and hides the stored shop id.
    if (m_selectedOutletId)
        return *m_selectedOutletId;
    return AppPref::getShopId().value_or(QString());
}

void MenuSyncProvider::setSelectedOutletId(const QString &id)
{
    m_selectedOutletId = id;
    emit changed();
}

QCoro::Task<> MenuSyncProvider::updateMenuChange()
{
    QPointer<MenuSyncProvider> self(this);
    emit changed();
    // A flag that cannot be stored must not cost the other terminals the
    // notice: both failures are logged, neither stops the other step.
    try {
        auto storing = AppPref::setIsDiscountGroupMenuSync(true);
        if (!co_await std::move(storing))
            qDebug().noquote() << "Error updating menu sync: the menu-change flag could not be stored";
    } catch (...) {
        qDebug().noquote() << "Error updating menu sync: " + describeFailure(std::current_exception());
    }
    // The object may be destroyed while the flag is stored, and the code below uses its members.
    if (!self)
        co_return;
    Operation operation = loggedOperation(this, QStringLiteral("Error updating menu sync: "), std::nullopt);
    // Captures belong to the lambda object, not to the coroutine, so it is kept in a named
    // variable until the operation has ended.
    auto work = [this]() -> QCoro::Task<> {
        auto sending = m_repository.socketAPIUpdateMenu();
        co_await std::move(sending);
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    if (self)
        emit changed();
}

}   // namespace menusync
