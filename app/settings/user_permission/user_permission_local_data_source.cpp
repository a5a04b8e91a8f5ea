/*
 * Stores permission snapshots as JSON text in one box of the local store, one entry for each shop
 * and user. What write() saves under a key, read() parses back, and an entry that cannot be used
 * is logged and treated as absent.
 */
#include "settings/user_permission/user_permission_local_data_source.h"

#include "core/local_db/local_store.h"
#include "core/utils/text_form.h"

#include <QDebug>

namespace settings {

// Shop "12" and user 7 give "12:7". A changed format would leave existing entries unfound.
QString UserPermissionLocalDataSource::keyOf(const QString &shopId, int userId)
{
    return shopId + QLatin1Char(':') + QString::number(userId);
}

std::optional<UserPermissionSnapshot> UserPermissionLocalDataSource::read(const QString &shopId, int userId) const
{
    const auto box = m_store.box<QString>(QString::fromLatin1(kUserPermissionBox));
    if (!box.isOpen())
        return std::nullopt;
    const QString key = keyOf(shopId, userId);
    if (!box.containsKey(key))
        return std::nullopt;
    // The checks throw so that each kind of bad entry ends in the one handler below, which logs it
    // and returns none.
    try {
        const std::optional<QString> text = box.get(key);
        if (!text)
            throw textform::MapFormError("the entry is not a text");
        QString error;
        const std::optional<jsonutil::Json> json = jsonutil::parse(*text, &error);
        if (!json)
            throw textform::MapFormError(error.toStdString());
        if (!json->is_object())
            throw textform::MapFormError("the entry is not a JSON object");
        return UserPermissionSnapshot::fromJson(*json);
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("UserPermissionLocalDataSource.read failed: ")
                                    + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

localdb::Status UserPermissionLocalDataSource::write(const UserPermissionSnapshot &snapshot)
{
    auto box = m_store.box<QString>(QString::fromLatin1(kUserPermissionBox));
    // With the box closed nothing is saved, and a default status is returned instead of an error
    // text.
    if (!box.isOpen())
        return localdb::Status();
    return box.put(keyOf(snapshot.shopId, snapshot.userId), jsonutil::dump(snapshot.toJson()));
}

}   // namespace settings
