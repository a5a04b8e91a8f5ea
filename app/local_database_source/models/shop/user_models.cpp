/*
 * Turns downloaded users into stored records and keeps the logins remembered on this terminal.
 * OfflineUserModel::fromJson() hashes the password as it reads it, replaceUsers() stores the
 * records by user id, and passwordMatches() checks a candidate against the hash. RememberedLogins
 * works differently: its passwords can be recovered, sealed and opened by a DataProtector, and its
 * box holds only the sealed form. Its methods write the box first and discard a sealed form only
 * once no record depends on it, so a failed write leaves the old login usable.
 */
#include "local_database_source/models/shop/user_models.h"

#include "core/local_db/local_store.h"
#include "core/local_db/record_adapter.h"

#include "local_database_source/models/record_fields.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/record_type_ids.h"
#include "core/utils/text_form.h"

namespace shop {

using jsonutil::Json;

namespace {

// An empty text becomes no value, so the optional fields filled from here never hold an empty
// string.
std::optional<QString> nonEmptyTextAt(const Json &json, const char *key)
{
    const QString text = textform::strictTextAt(json, key);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QDateTime parseIso(const QString &text)
{
    QString iso = text.trimmed();
    // A blank may stand between date and time.
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return {};
    // A time with an offset or a Z is brought to UTC, so 12:00+02:00 becomes 10:00 UTC. One
    // without stays local time, as there is nothing to convert it by.
    if (parsed.timeSpec() != Qt::LocalTime)
        parsed = parsed.toUTC();
    return parsed;
}

QDateTime createdDateOf(const Json &json, const QDateTime &now)
{
    // The date may come as a plain string or as an object that carries it under "value". Any other
    // kind, a null inner value or a text that does not parse leads to `now`, so the record always
    // gets a date if the caller passes a valid one.
    const Json &value = textform::at(json, "created_date");
    std::optional<QString> text;
    if (value.is_object()) {
        const Json &inner = textform::at(value, "value");
        if (!inner.is_null())
            text = textform::textOf(inner);
    } else if (value.is_string()) {
        text = jsonutil::toQString(value.get<std::string>());
    }
    const QDateTime parsed = text ? parseIso(*text) : QDateTime();
    return parsed.isValid() ? parsed : now;
}

// Brings ids of different kinds to one form, so an integer 42 and the text "42" compare as equal.
// A null value gives an empty text.
QString textOfValue(const localdb::Value &value)
{
    if (const QString *text = value.text())
        return *text;
    if (const qint64 *integer = value.integer())
        return QString::number(*integer);
    if (const double *real = value.real())
        return QString::number(*real);
    if (const bool *flag = value.boolean())
        return *flag ? QStringLiteral("true") : QStringLiteral("false");
    if (const QByteArray *bytes = value.bytes())
        return QString::fromUtf8(*bytes);
    return QString();
}

QByteArray sealedOf(const localdb::Value &value)
{
    // Bytes are returned untouched. Sending them through textOfValue() would decode them as UTF-8
    // and alter whatever is not valid UTF-8.
    if (const QByteArray *bytes = value.bytes())
        return *bytes;
    return textOfValue(value).toUtf8();
}

}   // namespace

OfflineUserModel OfflineUserModel::fromJson(const Json &json, const QDateTime &now, int hashIterations)
{
    OfflineUserModel user;
    user.id = textform::strictIntegerAt(json, "id");
    user.userName = textform::strictTextAt(json, "user_name");
    user.emailId = nonEmptyTextAt(json, "email_id");
    const QString clear = textform::strictTextAt(json, "password");
    // An empty password is not hashed; the field stays as constructed.
    if (!clear.isEmpty()) {
        user.password = PasswordHash::make(clear, hashIterations);
        // Without a salt nothing is kept rather than the clear text.
    }
    user.firstName = textform::strictTextAt(json, "first_name");
    user.lastName = textform::strictTextAt(json, "last_name");
    user.userType = textform::strictIntegerAt(json, "user_type");
    user.shopId = textform::strictIntegerAt(json, "shop_id");
    user.status = textform::strictIntegerAt(json, "status");
    user.userMobileNo = nonEmptyTextAt(json, "user_mobile_no");
    user.createdDate = createdDateOf(json, now);
    user.updatedDate = nonEmptyTextAt(json, "updated_date");
    return user;
}

Json OfflineUserModel::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["user_name"] = jsonutil::str(userName);
    json["email_id"] = textform::optionalText(emailId);
    // This is the hash, not the clear password. The output is therefore no input for fromJson(),
    // which would hash it a second time.
    json["password"] = jsonutil::str(password);
    json["first_name"] = jsonutil::str(firstName);
    json["last_name"] = jsonutil::str(lastName);
    json["user_type"] = userType;
    json["shop_id"] = shopId;
    json["status"] = status;
    json["user_mobile_no"] = textform::optionalText(userMobileNo);
    // UTC times are written with a Z and local times without a suffix, which parseIso() reads back
    // as the same kind.
    json["created_date"] = jsonutil::str(createdDate.toString(Qt::ISODateWithMs));
    json["updated_date"] = textform::optionalText(updatedDate);
    return json;
}

bool OfflineUserModel::passwordMatches(const QString &candidate) const
{
    // A user without a stored hash can't log in with any candidate, the empty one included.
    return !password.isEmpty() && PasswordHash::verify(candidate, password);
}

localdb::Status replaceUsers(localdb::TypedBox<OfflineUserModel> box, const QList<OfflineUserModel> &users)
{
    QList<std::pair<localdb::BoxKey, OfflineUserModel>> entries;
    for (const OfflineUserModel &user : users)
        entries.append({localdb::BoxKey(user.id), user});
    return box.replaceEntries(entries);
}

RememberedLogins::RememberedLogins(localdb::TypedBox<SaveAdminLoginData> box, DataProtector &protector)
    : m_box(std::move(box)), m_protector(protector)
{
}

localdb::Status RememberedLogins::remember(const QString &loginId, const QString &password)
{
    // Sealing comes before any change to the box, so if it fails the login remembered earlier is
    // still there.
    const std::optional<QByteArray> sealed = m_protector.protect(password);
    if (!sealed)
        return localdb::Status::failure(QStringLiteral("the password could not be sealed"));
    // Ids are compared in lower case, so "Anna" and "anna" are one login. An existing record gets
    // a new password only; its id keeps the spelling it was first stored with.
    const QString wanted = loginId.toLower();
    for (const localdb::BoxKey &key : m_box.keys()) {
        std::optional<SaveAdminLoginData> stored = m_box.get(key);
        if (!stored || textOfValue(stored->loginId).toLower() != wanted)
            continue;
        // Has to be read before the field is overwritten, since it is needed for the discard after
        // the write.
        const QByteArray old = sealedOf(stored->loginPassword);
        stored->loginPassword = localdb::Value(*sealed);
        if (localdb::Status status = m_box.put(key, *stored); !status) {
            // The box still holds the old sealed form, so the new one is what nobody refers to.
            m_protector.discard(*sealed);
            return status;
        }
        // Only now has the record stopped using the old form; discarding it before the put would
        // leave a failed write with a password that can't be opened.
        m_protector.discard(old);
        return {};
    }
    SaveAdminLoginData login;
    login.loginId = localdb::Value(loginId);
    login.loginPassword = localdb::Value(*sealed);
    // Reached only when no record has this id. The box assigns the key, which is why the loop
    // above searches by content.
    localdb::Result<quint32> added = m_box.add(login);
    if (!added.ok()) {
        m_protector.discard(*sealed);
        return added.status();
    }
    return {};
}

localdb::Status RememberedLogins::forget(const QString &loginId)
{
    const QString wanted = loginId.toLower();
    // Every matching record is collected, whereas remember() stops at the first. The sealed forms
    // are gathered now because they can't be read from the box after the removal.
    QList<localdb::BoxKey> keys;
    QList<QByteArray> sealed;
    for (const localdb::BoxKey &key : m_box.keys()) {
        const std::optional<SaveAdminLoginData> stored = m_box.get(key);
        if (stored && textOfValue(stored->loginId).toLower() == wanted) {
            keys.append(key);
            sealed.append(sealedOf(stored->loginPassword));
        }
    }
    // Forgetting an unknown login counts as success.
    if (keys.isEmpty())
        return {};
    // On failure the sealed forms are kept, as the records that need them may still be in the box.
    if (localdb::Status status = m_box.removeAll(keys); !status)
        return status;
    for (const QByteArray &form : sealed)
        m_protector.discard(form);
    return {};
}

QList<RememberedLogins::Entry> RememberedLogins::entries() const
{
    QList<Entry> out;
    // Passwords are handed out sealed; a caller opens just the one it needs with unsealPassword().
    for (const SaveAdminLoginData &login : m_box.values())
        out.append({textOfValue(login.loginId), sealedOf(login.loginPassword)});
    return out;
}

std::optional<QString> RememberedLogins::unsealPassword(const Entry &entry) const
{
    return m_protector.unprotect(entry.sealedPassword);
}

using recordfields::Of;
using recordfields::storedOnly;
using recordfields::table;
namespace TypeIds = localdb::TypeIds;

// The stored fields. required(): an absent or null field fails the read.
// The JSON form above stays written out: it hashes the password and reads
// the dates by their own rules.
constexpr auto fieldsOf(Of<OfflineUserModel>)
{
    using R = OfflineUserModel;
    // As with the other stored records, the numbers are the link to existing data and must not be
    // reassigned; 0 to 11 are in use.
    return table(TypeIds::OfflineUserModel, storedOnly(0, &R::id), storedOnly(1, &R::userName),
                 storedOnly(2, &R::emailId), storedOnly(3, &R::password), storedOnly(4, &R::firstName),
                 storedOnly(5, &R::lastName), storedOnly(6, &R::userType), storedOnly(7, &R::shopId),
                 storedOnly(8, &R::status), storedOnly(9, &R::userMobileNo), storedOnly(10, &R::createdDate),
                 storedOnly(11, &R::updatedDate))
        .required();
}

constexpr auto fieldsOf(Of<SaveAdminLoginData>)
{
    using R = SaveAdminLoginData;
    // Neither field is required or bound to one kind of value, which is why the methods above read
    // them through textOfValue() and sealedOf().
    return table(TypeIds::SaveAdminLoginData, storedOnly(0, &R::loginId), storedOnly(1, &R::loginPassword));
}

void registerUserAdapters(localdb::AdapterRegistry &adapters)
{
    recordfields::registerAdapters<OfflineUserModel, SaveAdminLoginData>(adapters);
}

}   // namespace shop
