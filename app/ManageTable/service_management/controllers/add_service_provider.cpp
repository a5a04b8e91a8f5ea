/*
 * Turns the texts and choices of an add or edit form into tables on the server, and mirrors the
 * result in the local boxes. Adding runs through addTable(): it trims the texts, checks the form,
 * has numbersToAdd() build the names and validateTableNumbers() look for duplicates, sends one
 * bulk call and hands the reply to fileNewTables(). Form refusals go through failIn(), which fills
 * an error text, notifies and throws. Pickup counters are kept in a box of their own and involve
 * no server call. The form members are shared by these steps, and resetFields() clears them after
 * an add or a table edit has been stored.
 */
#include "ManageTable/service_management/controllers/add_service_provider.h"

#include "ManageTable/data/repositories/api_repository.h"
#include "ManageTable/utils/common_functions.h"
#include "ManageTable/utils/service_type_info.h"
#include "core/local_db/local_store.h"
#include "core/utils/failure_text.h"
#include "core/utils/text_form.h"
#include "localization/app_keys.h"
#include "shared/operation/run_operation.h"

#include <QDebug>

namespace managetable {

namespace {

// A form refusal: its text is already in an error field.
class FormRefusal : public OperationFailure {
public:
    using OperationFailure::OperationFailure;
};

// Gives none for text that is not wholly a decimal integer or does not fit 64 bits: "12" gives 12,
// while "", "7a" and "1.5" give none.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Empty text: no count; anything else must be a number.
std::optional<int> personCount(const QString &text)
{
    // Empty is split from unreadable here because toInt() reports both as a failure; an empty
    // count is allowed, while "four" throws.
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int count = text.toInt(&ok);
    if (!ok)
        throw OperationFailure(QStringLiteral("\"%1\" is not a person count").arg(text));
    return count;
}

// Strips the prefixes that wrapping adds to a failure's text: "Exception: Exception: taken"
// becomes "taken". Text without the marker comes back unchanged.
QString afterLastException(const QString &text)
{
    const QString marker = QStringLiteral("Exception: ");
    const qsizetype at = text.lastIndexOf(marker);
    return at < 0 ? text : text.mid(at + marker.size());
}

}   // namespace

AddServiceProvider::AddServiceProvider(ApiRepository &repository, localdb::LocalStore &store, QObject *parent)
    : BaseProvider(parent), m_repository(repository), m_store(store)
{
}

QList<AddServiceProvider::DesignOption> AddServiceProvider::designOptions()
{
    QList<DesignOption> options;
    // The order of this list is the order of the returned options.
    for (shop::ServiceShape shape : {shop::ServiceShape::square, shop::ServiceShape::hexagon,
                                     shop::ServiceShape::circle, shop::ServiceShape::rectangle}) {
        // The word the server uses for a shape is also the stem of its two image files, so a
        // changed word needs renamed images too.
        const QString word = shop::serverWord(shape);
        options.append({QStringLiteral("assets/table/images/%1.svg").arg(word),
                        QStringLiteral("assets/table/images/%1_selected.svg").arg(word), shape});
    }
    return options;
}

std::optional<QString> AddServiceProvider::runCapError(qint64 from, qint64 to)
{
    // Guards against a run that would build billions of names; unsigned, so
    // far-apart ends cannot overflow.
    if (to >= from && quint64(to) - quint64(from) >= quint64(kMaxRun))
        return l10n::fillTokens(l10n::tr("manage_table_at_most_tables_at_once"),
                                {{"{count}", QString::number(kMaxRun)}});
    return std::nullopt;
}

// Opens the box by name on every call before taking the typed view, so no method has to rely on
// another having opened it.
localdb::TypedBox<shop::ServiceModel> AddServiceProvider::servicesBox() const
{
    const QString name = QString::fromLatin1(shop::kServiceBox);
    m_store.openBox(name);
    return m_store.box<shop::ServiceModel>(name);
}

void AddServiceProvider::setPage(int page)
{
    // The pager follows the change signal, so setting the page it already shows must not announce
    // a change again.
    if (page == m_page)
        return;
    m_page = page;
    notify();
}

void AddServiceProvider::selectService(const std::optional<QString> &type)
{
    m_selectedService = type;
    notify();
}

void AddServiceProvider::selectTableType(const QString &type)
{
    m_tableType = type;
    notify();
}

void AddServiceProvider::selectDesignType(shop::ServiceShape shape)
{
    m_designType = shape;
    notify();
}

void AddServiceProvider::selectPreOrPost(const QString &value)
{
    m_preOrPost = value;
    notify();
}

void AddServiceProvider::setTableNoError(const std::optional<QString> &text)
{
    m_tableNoError = text;
    notify();
}

void AddServiceProvider::setFromNoError(const std::optional<QString> &text)
{
    m_fromNoError = text;
    notify();
}

void AddServiceProvider::setSectionError(const std::optional<QString> &text)
{
    m_sectionError = text;
    notify();
}

// Returns the member itself, not a copy, so that failIn() can write the text under the field the
// user is looking at. Any table type other than "single" counts as a run and uses the from field.
std::optional<QString> &AddServiceProvider::modeError()
{
    return m_tableType == QLatin1String("single") ? m_tableNoError : m_fromNoError;
}

// The field is set and announced before the throw, so the screen already shows the reason when the
// caller sees the exception. As this never returns, the checks that call it need no return of
// their own.
void AddServiceProvider::failIn(std::optional<QString> &field, const QString &text)
{
    field = text;
    notify();
    throw FormRefusal(text);
}

// Looks through the tables of every stored service, so a number is taken across all services and
// floors. The match is exact: "7" and "07" are two numbers. A table without an id does not count,
// and excludeTableId leaves out the table being edited.
bool AddServiceProvider::isTableNumberExists(const QString &number, const QString &excludeTableId) const
{
    for (const shop::ServiceModel &service : servicesBox().values()) {
        for (const shop::TableChild &table : service.tables) {
            if (table.tableNumber == number && table.id != excludeTableId && !table.id.isEmpty())
                return true;
        }
    }
    return false;
}

void AddServiceProvider::validateTableNumbers(const QStringList &numbers, const QString &excludeTableId)
{
    QStringList existing;
    // Gathers every taken number before failing, so one message can name them all: with "A1" and
    // "A3" stored, a run from A1 to A3 reports "A1, A3". Numbers are compared with stored tables
    // only, not with each other; a run from numbersToAdd() holds no repeats.
    for (const QString &number : numbers)
        if (isTableNumberExists(number, excludeTableId))
            existing.append(number);
    if (existing.isEmpty())
        return;
    const QString text = existing.size() == 1 ? l10n::fillTokens(l10n::tr("manage_table_child_already_exists"),
                                                                 {{"{number}", existing.first()}})
                                              : l10n::fillTokens(l10n::tr("manage_table_numbers_already_exist"),
                                                                 {{"{numbers}", existing.join(QStringLiteral(", "))}});
    failIn(modeError(), text);
}

// Expects the texts to be trimmed already, which addTable() does before calling. The checks run
// from missing to unreadable, reversed and too long, so each later one can rely on two valid ends.
QStringList AddServiceProvider::numbersToAdd()
{
    const ServiceTypeInfo *info = serviceTypeInfo(m_selectedService.value_or(QString()));
    if (m_tableType == QLatin1String("single")) {
        if (m_tableNo.isEmpty())
            failIn(m_tableNoError,
                   l10n::fillTokens(l10n::tr("manage_table_word_number_required"), {{"{word}", serviceWord(info)}}));
        return {m_tableNo};
    }
    if (m_from.isEmpty() || m_to.isEmpty())
        failIn(m_fromNoError, l10n::tr("manage_table_from_and_to_required"));
    const std::optional<qint64> from = wholeNumber(m_from);
    const std::optional<qint64> to = wholeNumber(m_to);
    if (!from || !to)
        throw OperationFailure(QStringLiteral("From and To are not whole numbers"));
    if (*to < *from)
        failIn(m_fromNoError, l10n::tr("manage_table_from_bigger_than_to"));
    if (const std::optional<QString> tooLong = runCapError(*from, *to))
        failIn(m_fromNoError, *tooLong);
    QStringList numbers;
    // Both ends are included. "pre" with the prefix "A" and 1 to 3 gives A1, A2, A3; any other
    // choice puts the postfix behind, as in 1B, 2B, 3B. The names are built from the parsed
    // values, so leading zeros are lost: 01 to 03 gives 1, 2, 3.
    for (qint64 n = *from; n <= *to; ++n)
        numbers.append(m_preOrPost == QLatin1String("pre") ? m_prefix + QString::number(n)
                                                           : QString::number(n) + m_postfix);
    return numbers;
}

// The form checks, the duplicate check and the match of the service type all come before the bulk
// call, so a refusal there creates nothing on the server. The floor id is taken by value because
// it is read after the first wait, when a caller's string could be gone.
QCoro::Task<> AddServiceProvider::addTable(QString floorId)
{
    const QString shopId = CommonFunctions::shopIdText();
    // Old error texts go first, so a reason left from an earlier try does not stand beside the new
    // result.
    m_tableNoError.reset();
    m_fromNoError.reset();
    m_sectionError.reset();
    notify();
    // Trims the members themselves, since numbersToAdd(), personCount() and fileNewTables() read
    // them again later.
    for (QString *text : {&m_tableNo, &m_from, &m_to, &m_section, &m_prefix, &m_postfix, &m_persons})
        *text = text->trimmed();

    auto asking = m_repository.getAllMainServices();
    const Json typesReply = co_await std::move(asking);
    if (typesReply.is_null())
        throw OperationFailure(QStringLiteral("no service types"));
    const auto types = ApiResponse<ServiceObject>::fromJson(typesReply, &ServiceObject::fromJson);

    const QString serviceType = m_selectedService.value_or(QString());
    const ServiceTypeInfo *info = serviceTypeInfo(serviceType);
    const bool withSection = needsSection(serviceType);
    if (withSection && m_section.isEmpty())
        failIn(m_sectionError,
               l10n::fillTokens(l10n::tr("manage_table_word_name_required"), {{"{word}", sectionWord(info)}}));

    const QStringList numbers = numbersToAdd();
    validateTableNumbers(numbers);

    // The bulk call needs the server's numeric id for the type, while the form holds only its
    // name; the list fetched above translates one into the other.
    const auto type = std::find_if(types.data.cbegin(), types.data.cend(),
                                   [&](const ServiceObject &t) { return t.serviceType == serviceType; });
    if (type == types.data.cend())
        throw OperationFailure(QStringLiteral("the server has no service type %1").arg(serviceType));
    bool isNumber = false;
    int floor = floorId.toInt(&isNumber);
    // A failed toInt() yields 0, so the fallback to floor 1 has to be set by hand.
    if (!isNumber)
        floor = 1;
    // personCount() is evaluated as an argument, before anything is sent, so an unreadable count
    // throws without creating tables. An empty count goes out as 0, and a section left over from
    // another service type is replaced by empty text.
    auto sending = m_repository.addBulkChildForService(numbers, floor, personCount(m_persons).value_or(0),
                                                       withSection ? m_section : QString(), type->id,
                                                       shop::serverWord(m_designType), shopId);
    const Json reply = co_await std::move(sending);
    if (reply.is_null())
        throw OperationFailure(QStringLiteral("no reply to the new tables"));
    const auto created = ApiResponse<AddTable>::fromJson(reply, &AddTable::fromJson);
    // A successful reply with an empty list is refused too. This check also keeps the promise
    // fileNewTables() needs, that there is a first table to read.
    if (!created.success || created.data.isEmpty())
        failIn(modeError(), created.message);
    auto filing = fileNewTables(created.data);
    co_await std::move(filing);
}

// Needs a non-empty list. The whole list is filed under one service, whose key and names come from
// the first table, so all its tables must belong to the same service and section.
QCoro::Task<> AddServiceProvider::fileNewTables(QList<AddTable> created)
{
    if (m_tableType == QLatin1String("single"))
        created = created.mid(0, 1);
    const std::optional<int> persons = personCount(m_persons);
    QList<shop::TableChild> tables;
    for (const AddTable &made : std::as_const(created)) {
        shop::TableChild table(QString::number(made.childId), shop::shapeFromServerWord(made.shape), made.childNumber);
        // Here number is the person count and tableNumber the label the user sees. An empty count
        // is stored as none, although the server was sent 0.
        table.number = persons;
        table.floor = QString::number(made.floorId);
        tables.append(table);
    }
    const AddTable &first = created.first();
    // The key under which the service is stored: the child name "Hall" with the section "A" gives
    // "Hall / A", and without a section just "Hall". Another spelling would start a second entry
    // beside the existing one.
    const QString key =
        first.sectionName.isEmpty() ? first.childName : first.childName + QStringLiteral(" / ") + first.sectionName;
    auto box = servicesBox();
    std::optional<shop::ServiceModel> service = box.get(key);
    // An existing service only gains tables and keeps its other fields; the type's info is needed
    // only to build a new one with its icon.
    if (service) {
        service->tables.append(tables);
    } else {
        const ServiceTypeInfo *info = serviceTypeInfo(first.serviceType);
        if (!info)
            throw OperationFailure(QStringLiteral("unknown service type %1").arg(first.serviceType));
        service.emplace();
        service->serviceType = first.serviceType;
        service->serviceId = QString::number(first.serviceId);
        service->childName = first.childName;
        service->sectionName = first.sectionName;
        if (info->icon)
            service->icon = QString::fromLatin1(info->icon);
        service->tables = tables;
    }
    if (const localdb::Status stored = box.put(key, *service); !stored)
        throw OperationFailure(stored.error());
    // Comes last because it sets the table type and person count read above back to their
    // defaults, and because a failed put() should leave the user's input in the form.
    resetFields();
    co_return;
}

// Checks the edit against the stored service, sends it, and changes the stored table only once the
// server has accepted it. Whatever fails on the way ends in tableNoError() and is thrown on. Both
// parameters are values because they are used after the wait.
QCoro::Task<> AddServiceProvider::updateTable(QString childId, shop::ServiceModel service)
{
    // The form may have opened on an older copy.
    if (std::optional<shop::ServiceModel> current = servicesBox().get(service.boxKey()))
        service = std::move(*current);
    std::exception_ptr failure;
    try {
        const auto table = std::find_if(service.tables.begin(), service.tables.end(),
                                        [&](const shop::TableChild &t) { return t.id == childId; });
        if (table == service.tables.end())
            throw OperationFailure(QStringLiteral("no table %1 in %2").arg(childId, service.boxKey()));
        // Trimmed as an add does, so " 7" cannot stand beside "7".
        const QString number = m_tableNo.trimmed();
        if (number.isEmpty()) {
            const ServiceTypeInfo *info = serviceTypeInfo(service.serviceType);
            throw OperationFailure(
                l10n::fillTokens(l10n::tr("manage_table_word_number_required"), {{"{word}", serviceWord(info)}}));
        }
        // The table's own id is excluded, so saving only a new person count under the same number
        // is not taken for a duplicate.
        validateTableNumbers({number}, table->id);
        const std::optional<int> persons = personCount(m_persons);
        table->tableNumber = number;
        table->number = persons;
        // Shape, size and position are sent along unchanged from the stored table; missing values
        // go out as 0.
        auto sending = m_repository.updateSingleChildService(
            CommonFunctions::idNumber(childId), number, table->floor ? CommonFunctions::idNumber(*table->floor) : 0,
            table->number.value_or(0), CommonFunctions::idNumber(service.serviceId), shop::serverWord(table->shape),
            table->height.value_or(0.0), table->positionX.value_or(0.0), table->positionY.value_or(0.0),
            table->width.value_or(0.0), CommonFunctions::shopIdText());
        const Json reply = co_await std::move(sending);
        const Json &data = textform::at(reply, "data");
        const bool refused = textform::at(reply, "success") == Json(false);
        // A reply counts as saved unless it is no object, has success false, or carries an empty
        // data list. So an object without any data key is saved, while success true with an empty
        // list is not.
        const bool saved =
            reply.is_object() && !refused && (!reply.contains("data") || !(data.is_array() && data.empty()));
        if (saved) {
            // Into the service as stored now, not the copy the form opened with.
            CommonFunctions::changeStoredTables(m_store, service.boxKey(), {childId}, [&](shop::TableChild &stored) {
                stored.tableNumber = number;
                stored.number = persons;
            });
            resetFields();
        } else {
            const QString message = reply.is_object() ? textform::text(reply, "message") : QString();
            throw OperationFailure(reply.is_null() ? l10n::tr("manage_table_table_update_failed") : message);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Replaces whatever text a check put there, such as the one from validateTableNumbers(),
        // by the reason without its exception prefixes.
        m_tableNoError = afterLastException(failureText(failure));
        notify();
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> AddServiceProvider::addPickupCounter()
{
    auto running = handleAsync([this]() -> QCoro::Task<> {
        const QString name = QString::fromLatin1("pickup_counter");
        // The result of opening is checked before the typed box is taken, so a storage failure
        // reaches the caller and the typed text stays in the form.
        const localdb::Result<localdb::Box *> opened = m_store.openBox(name);
        if (!opened)
            throw OperationFailure(opened.error());
        if (const localdb::Result<quint32> added = m_store.box<QString>(name).add(m_pickupCounter); !added)
            throw OperationFailure(added.error());
        resetFields();
        co_return;
    });
    co_await std::move(running);
}

namespace {

// The open box of pickup counters holding `key`; throws otherwise.
localdb::TypedBox<QString> pickupCounterBox(localdb::LocalStore &store, const localdb::BoxKey &key)
{
    const QString name = QString::fromLatin1("pickup_counter");
    if (const localdb::Result<localdb::Box *> opened = store.openBox(name); !opened)
        throw OperationFailure(opened.error());
    localdb::TypedBox<QString> box = store.box<QString>(name);
    // Without this check, an edit of a counter deleted in the meantime would go on to put() under
    // a key that no longer exists.
    if (!box.containsKey(key))
        throw OperationFailure(QStringLiteral("the pickup counter is no longer stored"));
    return box;
}

// Turns a failed storage status into an exception, the form in which handleAsync() tasks report
// failure here.
void throwOnFailure(const localdb::Status &status)
{
    if (!status)
        throw OperationFailure(status.error());
}

}   // namespace

QCoro::Task<> AddServiceProvider::updatePickupCounter(localdb::BoxKey key, QString instructions)
{
    auto running = handleAsync([this, key, instructions]() -> QCoro::Task<> {
        // An emptied text would leave a row nobody can read at the counter.
        if (instructions.trimmed().isEmpty())
            throw OperationFailure(QStringLiteral("the instructions are empty"));
        // Trimming serves only the check for emptiness; the text is stored as typed, with its
        // outer spaces.
        throwOnFailure(pickupCounterBox(m_store, key).put(key, instructions));
        co_return;
    });
    co_await std::move(running);
}

QCoro::Task<> AddServiceProvider::deletePickupCounter(localdb::BoxKey key)
{
    auto running = handleAsync([this, key]() -> QCoro::Task<> {
        throwOnFailure(pickupCounterBox(m_store, key).remove(key));
        co_return;
    });
    co_await std::move(running);
}

// Restores the values the members start with, including the error texts and the pickup counter.
// The page is left alone, so a stored form does not move the pager.
void AddServiceProvider::resetFields()
{
    m_selectedService.reset();
    m_tableType = QStringLiteral("single");
    m_designType = shop::ServiceShape::square;
    m_preOrPost = QStringLiteral("pre");
    m_tableNoError.reset();
    m_fromNoError.reset();
    m_sectionError.reset();
    for (QString *text : {&m_tableNo, &m_persons, &m_from, &m_to, &m_prefix, &m_postfix, &m_section, &m_pickupCounter})
        text->clear();
    notify();
}

}   // namespace managetable
