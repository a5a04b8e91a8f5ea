/*
 * Holds the state behind the terminal list and its form, and talks to the server through the
 * repository. Each request is a coroutine that raises a flag, emits the change signal, awaits the
 * reply and checks that the provider still exists before it touches a member. Loads are numbered
 * and a newer one outdates the older, whereas a save or delete is turned away while another of its
 * kind runs. An accepted save clears the form and reloads the terminals; a delete does not reload
 * them itself.
 */
#include "settings/kds_terminal/kds_terminal_provider.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"

#include <QDebug>
#include <QPointer>

namespace settings {

namespace {

using json = nlohmann::ordered_json;

// The objects of a reply's "data"; a missing or null "data" is an empty
// list. False when "data" is something else.
bool dataObjects(const json &body, QList<json> *objects)
{
    const json &data = textform::at(body, "data");
    if (data.is_null())
        return true;
    if (!data.is_array())
        return false;
    // Entries that are not objects are skipped without failing the list: an object, a number and a
    // null give one object.
    for (const json &entry : data) {
        if (entry.is_object())
            objects->append(entry);
    }
    return true;
}

// Text for the log only: a server error gives its status, such as "HTTP 500", other failures their
// message. What the form can show is kept in m_refusal.
QString failureOf(const ApiResult &result)
{
    if (result.error().kind == ApiErrorKind::ServerError)
        return QStringLiteral("HTTP ") + QString::number(result.error().status);
    return result.error().message;
}

}   // namespace

KdsTerminalProvider::KdsTerminalProvider(ApiClient &client, QObject *parent) : QObject(parent), m_repository(client) {}

// A name of nothing but spaces counts as empty. This is for callers to ask beforehand, as save
// tests only m_isSaving.
bool KdsTerminalProvider::canSave() const
{
    return !m_isSaving && !m_terminalName.trimmed().isEmpty() && !m_selectedCategoryIds.isEmpty();
}

QCoro::Task<> KdsTerminalProvider::fetchKdsTerminals()
{
    // Starting a load makes the earlier ones outdated. If load 1 answers after load 2 has begun,
    // its reply is dropped whatever the order of arrival.
    const int number = m_terminalLoads.start();
    m_isTerminalsLoading = true;
    emit changed();
    // A holder dropped while its reply is out (not the registry's) is
    // left alone when the reply comes.
    const QPointer<KdsTerminalProvider> self(this);
    auto sending = m_repository.getTerminals(AppPref::getShopId().value_or(QString()));
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return;
    // An outdated load leaves the loading flag raised, because it now belongs to the newer load,
    // which lowers it.
    if (!m_terminalLoads.isCurrent(number))
        co_return;
    // The old terminals stay in place during the wait and go only now. As this comes before the
    // result is examined, a failed load ends with an empty list.
    m_terminals.clear();
    QList<json> objects;
    if (!result.ok()) {
        if (result.error().kind == ApiErrorKind::ServerError)
            qDebug().noquote() << "Failed to load KDS terminals: HTTP " + QString::number(result.error().status);
        else
            qDebug().noquote() << "Error fetching KDS terminals: " + result.error().message;
    } else if (!dataObjects(result.value().body, &objects)) {
        qDebug().noquote() << QStringLiteral("Error fetching KDS terminals: \"data\" is not a list");
    } else {
        for (const json &object : std::as_const(objects))
            m_terminals.append(KdsTerminal::fromJson(object));
    }
    m_isTerminalsLoading = false;
    emit changed();
}

QCoro::Task<> KdsTerminalProvider::fetchKdsCategories()
{
    const int number = m_categoryLoads.start();
    // Unlike the terminals, the categories are emptied before the request, so old ones are not
    // offered during the load.
    m_categories.clear();
    m_isCategoriesLoading = true;
    emit changed();
    const QPointer<KdsTerminalProvider> self(this);
    auto sending = m_repository.getCategories(AppPref::getShopId().value_or(QString()));
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return;
    if (!m_categoryLoads.isCurrent(number))
        co_return;
    QList<json> objects;
    if (!result.ok()) {
        if (result.error().kind == ApiErrorKind::ServerError)
            qDebug().noquote() << "Failed to load KDS categories: HTTP " + QString::number(result.error().status);
        else
            qDebug().noquote() << "Error loading KDS categories: " + result.error().message;
    } else if (!dataObjects(result.value().body, &objects)) {
        qDebug().noquote() << QStringLiteral("Error loading KDS categories: \"data\" is not a list");
    } else {
        for (const json &object : std::as_const(objects)) {
            const std::optional<int> id = textform::intOf(textform::at(object, "id"));
            // A category without an id could never be ticked or sent.
            if (id && *id != 0)
                m_categories.append({*id, textform::text(object, "cate_name")});
        }
    }
    m_isCategoriesLoading = false;
    emit changed();
}

QCoro::Task<int> KdsTerminalProvider::insertKdsTerminal()
{
    return save(false);
}

QCoro::Task<int> KdsTerminalProvider::updateKdsTerminal()
{
    return save(true);
}

// Shared by insert and update. Gives 1 when the server accepted the terminal, and 0 when it
// failed, when another save is running or when the provider is gone.
QCoro::Task<int> KdsTerminalProvider::save(bool update)
{
    if (m_isSaving)
        co_return 0;
    m_isSaving = true;
    m_refusal.clear();
    emit changed();
    // The form's values are copied before the wait, so edits made while the request is out do not
    // change what is sent.
    const QString shopId = AppPref::getShopId().value_or(QString());
    const QString name = m_terminalName;
    const QString ids = KdsTerminal::idsText(m_selectedCategoryIds);
    const int terminalId = m_editingTerminalId;
    const QPointer<KdsTerminalProvider> self(this);
    auto sending = update ? m_repository.updateTerminal(shopId, terminalId, name, ids)
                          : m_repository.insertTerminal(shopId, name, ids);
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return 0;
    int outcome = 0;
    if (result.ok()) {
        // Only an accepted save clears the form; after a failure the name and ticks remain for
        // another try.
        clearKdsForm();
        auto reloading = fetchKdsTerminals();
        // m_isSaving stays raised during the reload, so no second save starts before it ends. A
        // failed reload does not alter the outcome, since the terminal is already stored.
        co_await std::move(reloading);
        outcome = 1;
    } else {
        m_refusal = result.error().replyMessage();
        qDebug().noquote() << (update ? "Error updating KDS terminal: " : "Error inserting KDS terminal: ")
                                  + failureOf(result);
    }
    m_isSaving = false;
    emit changed();
    co_return outcome;
}

// Has a flag of its own, so a delete may overlap a save, though both write m_refusal. Gives 1 on
// success and 0 otherwise.
QCoro::Task<int> KdsTerminalProvider::deleteKdsTerminal(int terminalId)
{
    if (m_isDeleting)
        co_return 0;
    m_isDeleting = true;
    m_refusal.clear();
    emit changed();
    const QPointer<KdsTerminalProvider> self(this);
    auto sending = m_repository.deleteTerminal(AppPref::getShopId().value_or(QString()), terminalId);
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return 0;
    int outcome = 1;
    if (!result.ok()) {
        outcome = 0;
        m_refusal = result.error().replyMessage();
        qDebug().noquote() << "Error deleting KDS terminal: " + failureOf(result);
    }
    m_isDeleting = false;
    emit changed();
    co_return outcome;
}

void KdsTerminalProvider::clearKdsForm()
{
    m_selectedCategoryIds.clear();
    m_terminalName.clear();
    m_editingTerminalId = 0;
    emit changed();
}

void KdsTerminalProvider::toggleKdsCategory(int categoryId)
{
    // removeOne reports whether the id was there, so one call both tests and unticks. Ids keep the
    // order of ticking: toggling 3 in 3, 5 leaves 5, and toggling it again gives 5, 3.
    if (!m_selectedCategoryIds.removeOne(categoryId))
        m_selectedCategoryIds.append(categoryId);
    emit changed();
}

void KdsTerminalProvider::setKdsTerminalName(const QString &name)
{
    m_terminalName = name;
    emit changed();
}

void KdsTerminalProvider::setKdsEditData(const KdsTerminal &terminal)
{
    // All three form values are replaced before the single signal, so listeners never see one
    // terminal's name with another's categories. Unsaved input is overwritten.
    m_editingTerminalId = terminal.terminalId;
    m_terminalName = terminal.terminalName;
    m_selectedCategoryIds = terminal.categoryIds;
    emit changed();
}

}   // namespace settings
