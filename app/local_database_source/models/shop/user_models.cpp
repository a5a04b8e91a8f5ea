#include "local_database_source/models/shop/user_models.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/record_type_ids.h"
#include "core/utils/text_form.h"


namespace shop {

using jsonutil::Json;
using textform::optionalText;

namespace {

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
    if (parsed.timeSpec() != Qt::LocalTime)
        parsed = parsed.toUTC();
    return parsed;
}

QDateTime createdDateOf(const Json &json, const QDateTime &now)
{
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
    if (const QByteArray *bytes = value.bytes())
        return *bytes;
    return textOfValue(value).toUtf8();
}

} // namespace

OfflineUserModel OfflineUserModel::fromJson(const Json &json, const QDateTime &now, int hashIterations)
{
    OfflineUserModel user;
    user.id = textform::strictIntegerAt(json, "id");
    user.userName = textform::strictTextAt(json, "user_name");
    user.emailId = nonEmptyTextAt(json, "email_id");
    const QString clear = textform::strictTextAt(json, "password");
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
    json["email_id"] = optionalText(emailId);
    json["password"] = jsonutil::str(password);
    json["first_name"] = jsonutil::str(firstName);
    json["last_name"] = jsonutil::str(lastName);
    json["user_type"] = userType;
    json["shop_id"] = shopId;
    json["status"] = status;
    json["user_mobile_no"] = optionalText(userMobileNo);
    json["created_date"] = jsonutil::str(createdDate.toString(Qt::ISODateWithMs));
    json["updated_date"] = optionalText(updatedDate);
    return json;
}

bool OfflineUserModel::passwordMatches(const QString &candidate) const
{
    return !password.isEmpty() && PasswordHash::verify(candidate, password);
}

localdb::Status replaceUsers(localdb::TypedBox<OfflineUserModel> box, const QList<OfflineUserModel> &users)
{
    if (localdb::Status status = box.clear(); !status)
        return status;
    QList<std::pair<localdb::BoxKey, OfflineUserModel>> entries;
    for (const OfflineUserModel &user : users)
        entries.append({localdb::BoxKey(user.id), user});
    return box.putAll(entries);
}

RememberedLogins::RememberedLogins(localdb::TypedBox<SaveAdminLoginData> box, DataProtector &protector)
    : m_box(std::move(box)), m_protector(protector)
{
}

localdb::Status RememberedLogins::remember(const QString &loginId, const QString &password)
{
    const std::optional<QByteArray> sealed = m_protector.protect(password);
    if (!sealed)
        return localdb::Status::failure(QStringLiteral("the password could not be sealed"));
    const QString wanted = loginId.toLower();
    for (const localdb::BoxKey &key : m_box.keys()) {
        std::optional<SaveAdminLoginData> stored = m_box.get(key);
        if (!stored || textOfValue(stored->loginId).toLower() != wanted)
            continue;
        const QByteArray old = sealedOf(stored->loginPassword);
        stored->loginPassword = localdb::Value(*sealed);
        if (localdb::Status status = m_box.put(key, *stored); !status) {
            m_protector.discard(*sealed);
            return status;
        }
        m_protector.discard(old);
        return {};
    }
    SaveAdminLoginData login;
    login.loginId = localdb::Value(loginId);
    login.loginPassword = localdb::Value(*sealed);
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
    QList<localdb::BoxKey> keys;
    QList<QByteArray> sealed;
    for (const localdb::BoxKey &key : m_box.keys()) {
        const std::optional<SaveAdminLoginData> stored = m_box.get(key);
        if (stored && textOfValue(stored->loginId).toLower() == wanted) {
            keys.append(key);
            sealed.append(sealedOf(stored->loginPassword));
        }
    }
    if (keys.isEmpty())
        return {};
    if (localdb::Status status = m_box.removeAll(keys); !status)
        return status;
    for (const QByteArray &form : sealed)
        m_protector.discard(form);
    return {};
}

QList<RememberedLogins::Entry> RememberedLogins::entries() const
{
    QList<Entry> out;
    for (const SaveAdminLoginData &login : m_box.values())
        out.append({textOfValue(login.loginId), sealedOf(login.loginPassword)});
    return out;
}

std::optional<QString> RememberedLogins::unsealPassword(const Entry &entry) const
{
    return m_protector.unprotect(entry.sealedPassword);
}

OfflineUserModelAdapter::OfflineUserModelAdapter() : RecordAdapter(localdb::TypeIds::OfflineUserModel) {}

OfflineUserModel OfflineUserModelAdapter::read(localdb::FieldReader &in) const
{
    OfflineUserModel r;
    r.id = in.req<int>(0);
    r.userName = in.req<QString>(1);
    r.emailId = in.opt<QString>(2);
    r.password = in.req<QString>(3);
    r.firstName = in.req<QString>(4);
    r.lastName = in.req<QString>(5);
    r.userType = in.req<int>(6);
    r.shopId = in.req<int>(7);
    r.status = in.req<int>(8);
    r.userMobileNo = in.opt<QString>(9);
    r.createdDate = in.req<QDateTime>(10);
    r.updatedDate = in.opt<QString>(11);
    return r;
}

void OfflineUserModelAdapter::write(localdb::FieldWriter &out, const OfflineUserModel &r) const
{
    out.put(0, r.id);
    out.put(1, r.userName);
    out.put(2, r.emailId);
    out.put(3, r.password);
    out.put(4, r.firstName);
    out.put(5, r.lastName);
    out.put(6, r.userType);
    out.put(7, r.shopId);
    out.put(8, r.status);
    out.put(9, r.userMobileNo);
    out.put(10, r.createdDate);
    out.put(11, r.updatedDate);
}

SaveAdminLoginDataAdapter::SaveAdminLoginDataAdapter() : RecordAdapter(localdb::TypeIds::SaveAdminLoginData) {}

SaveAdminLoginData SaveAdminLoginDataAdapter::read(localdb::FieldReader &in) const
{
    SaveAdminLoginData r;
    r.loginId = in.value(0);
    r.loginPassword = in.value(1);
    return r;
}

void SaveAdminLoginDataAdapter::write(localdb::FieldWriter &out, const SaveAdminLoginData &r) const
{
    out.put(0, r.loginId);
    out.put(1, r.loginPassword);
}

void registerUserAdapters(localdb::AdapterRegistry &adapters)
{
    adapters.registerAdapter<OfflineUserModelAdapter>();
    adapters.registerAdapter<SaveAdminLoginDataAdapter>();
}

} // namespace shop
