// The merged table groups of MainPageProvider: loading and saving them,
// merge mode on the live map, and the merges and splits that travel between
// terminals.
#include "ManageTable/service_management/controllers/main_page_provider.h"

#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "localization/app_keys.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

namespace managetable {

namespace {

using json = nlohmann::ordered_json;

// The first stored service holding the table number.
std::optional<shop::ServiceModel> serviceOfNumber(localdb::LocalStore &store, const QString &tableNumber)
{
    // Box order decides: a number held by two services resolves to the earlier one, and
    // sectionKeyOf and the section check of a tap both build on that. The result is a copy, so it
    // stays usable after the box has gone.
    const auto box = store.box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox));
    for (const shop::ServiceModel &service : box.values()) {
        for (const shop::TableChild &table : service.tables)
            if (table.tableNumber == tableNumber)
                return service;
    }
    return std::nullopt;
}

// Two services share a key only when child name and section both match. Without a section there is
// no trailing slash: child "Hall" gives "Hall", and with section "A" it gives "Hall/A".
QString sectionKey(const shop::ServiceModel &service)
{
    return service.sectionName.isEmpty() ? service.childName
                                         : service.childName + QLatin1Char('/') + service.sectionName;
}

// The first occurrence keeps its place, so 4, 5, 4 becomes 4, 5.
QStringList withoutRepeats(QStringList numbers)
{
    numbers.removeDuplicates();
    return numbers;
}

// One shared number is enough. An empty list on either side overlaps nothing, so an event without
// tables removes no group.
bool overlaps(const QStringList &group, const QStringList &numbers)
{
    return std::any_of(numbers.cbegin(), numbers.cend(), [&](const QString &n) { return group.contains(n); });
}

// The pointer leads into the caller's list: it holds only until that list is changed or destroyed,
// so callers copy the group out at once.
const QStringList *groupHolding(const QList<QStringList> &groups, const QString &tableNumber)
{
    for (const QStringList &group : groups)
        if (group.contains(tableNumber))
            return &group;
    return nullptr;
}

// Gives an array of arrays of texts, such as [["4","5"],["7","8"]], the shape loadMergedGroups
// accepts. Numbers must stay texts, since a group with any other entry is skipped on loading.
QString encodeGroups(const QList<QStringList> &groups)
{
    json array = json::array();
    for (const QStringList &group : groups) {
        json numbers = json::array();
        for (const QString &number : group)
            numbers.push_back(jsonutil::toStd(number));
        array.push_back(numbers);
    }
    return jsonutil::dump(array);
}

// The text is taken by value because saveMergedGroups does not wait: the coroutine's own copy must
// outlive the call.
QCoro::Task<> storeGroups(QString text)
{
    auto saving = AppPref::setMergedTableGroups(text);
    if (!co_await std::move(saving))
        qWarning() << "Error saving merged groups: the preference was not written";
}

// The engine awaits its appliers; this one is done at once.
QCoro::Task<> applied(MainPageProvider &tables, netsync::PosNetworkEvent event)
{
    tables.applyTableEvent(event);
    co_return;
}

}   // namespace

// None means that no stored service holds the number, which callers must keep apart from a key.
std::optional<QString> MainPageProvider::sectionKeyOf(const QString &tableNumber) const
{
    const std::optional<shop::ServiceModel> service = serviceOfNumber(m_store, tableNumber);
    return service ? std::optional<QString>(sectionKey(*service)) : std::nullopt;
}

QCoro::Task<> MainPageProvider::loadMergedGroups()
{
    // An empty or unreadable preference leaves the groups in memory as they are and notifies
    // nobody; they are cleared only once an array has been parsed.
    const QString stored = AppPref::getMergedTableGroups();
    if (stored.isEmpty())
        co_return;
    const std::optional<json> parsed = jsonutil::parse(stored);
    if (!parsed || !parsed->is_array()) {
        qWarning() << "Error loading merged groups: the stored groups are not a JSON array";
        co_return;
    }
    m_mergedGroups.clear();
    for (const json &element : *parsed) {
        if (!element.is_array() || element.size() < 2)
            continue;
        QStringList numbers;
        const bool allTexts = std::all_of(element.begin(), element.end(), [](const json &e) { return e.is_string(); });
        if (!allTexts) {
            // One damaged entry must not cost the groups after it.
            qWarning().noquote() << "Error loading merged groups: a table number is not a text. Skipping group: "
                                        + jsonutil::dump(element);
            continue;
        }
        for (const json &entry : element)
            numbers.append(jsonutil::toQString(entry.get<std::string>()));
        const QStringList group = withoutRepeats(numbers);
        // The first table sets the section for the whole group. If it is unknown, `first` is none
        // and the group is dropped; an unknown later table yields none too, which never equals a
        // present key.
        const std::optional<QString> first = sectionKeyOf(group.first());
        const bool sameSection = first && std::all_of(group.cbegin(), group.cend(), [&](const QString &number) {
                                     return sectionKeyOf(number) == first;
                                 });
        if (!sameSection) {
            qWarning().noquote() << "Invalid merged group detected: tables from different sections. Skipping group: "
                                        + jsonutil::dump(element);
            continue;
        }
        m_mergedGroups.append(group);
    }
    // Fewer groups kept than stored means some were skipped, so the preference is rewritten
    // without them: with three stored and one invalid, 2 < 3 triggers the save. Repeats removed
    // inside a group do not change the count and cause no rewrite by themselves.
    if (m_mergedGroups.size() < qsizetype(parsed->size()))
        saveMergedGroups();
    notify();
}

// The groups are encoded before the write starts, so later changes to the list do not reach this
// write. The task is not awaited: callers go on at once, and a failed write is only logged while
// the groups in memory stay.
void MainPageProvider::saveMergedGroups()
{
    storeGroups(encodeGroups(m_mergedGroups));
}

QList<QStringList> MainPageProvider::storedMergeGroups()
{
    QList<QStringList> groups;
    const std::optional<json> parsed = jsonutil::parse(AppPref::getMergedTableGroups());
    if (!parsed || !parsed->is_array())
        return groups;
    // Unlike loadMergedGroups, this looks at neither sections nor group size, so empty and
    // one-table groups can be returned. Entries without a text form are left out of their group.
    for (const json &element : *parsed) {
        if (!element.is_array())
            continue;
        QStringList numbers;
        for (const json &entry : element)
            if (const std::optional<QString> number = textform::textOf(entry))
                numbers.append(*number);
        groups.append(numbers);
    }
    return groups;
}

std::optional<QString> MainPageProvider::mergedTableLabel(const QStringList &numbers)
{
    if (numbers.size() < 2)
        return std::nullopt;
    QStringList marked;
    for (const QString &number : numbers)
        marked.append(QLatin1Char('#') + number);
    return marked.join(QStringLiteral(", "));
}

std::optional<QString> MainPageProvider::storedMergedTableLabel(const QString &tableNumber)
{
    // The list needs a name here, because groupHolding returns a pointer into it that is read on
    // the next line.
    const QList<QStringList> groups = storedMergeGroups();
    const QStringList *group = groupHolding(groups, tableNumber);
    return group ? mergedTableLabel(*group) : std::nullopt;
}

std::optional<QString> MainPageProvider::mergedTableLabelFor(const QString &tableNumber) const
{
    // A table outside every group gives an empty list, which mergedTableLabel turns into none.
    return mergedTableLabel(getTablesInMergedGroup(tableNumber));
}

QStringList MainPageProvider::getTablesInMergedGroup(const QString &tableNumber) const
{
    const QStringList *group = groupHolding(m_mergedGroups, tableNumber);
    return group ? *group : QStringList();
}

std::optional<QStringList> MainPageProvider::getMergedGroupForTable(const QString &tableNumber) const
{
    const QStringList *group = groupHolding(m_mergedGroups, tableNumber);
    return group ? std::optional<QStringList>(*group) : std::nullopt;
}

bool MainPageProvider::isTableInMergedGroup(const QString &tableNumber) const
{
    return groupHolding(m_mergedGroups, tableNumber) != nullptr;
}

// Tables of saved groups count as selected too, whether merge mode is on or not.
bool MainPageProvider::isReadonlyTableSelected(const QString &tableNumber) const
{
    return groupHolding(m_pendingMergeGroups, tableNumber) || groupHolding(m_mergedGroups, tableNumber);
}

void MainPageProvider::setMergeTable(bool on)
{
    m_isMergeTable = on;
    // With the flag set, the first tap opens a group of its own. Switching off leaves the flag
    // alone, while the pending groups are dropped in both directions.
    if (on)
        m_startNewGroup = true;
    m_pendingMergeGroups.clear();
    notify();
}

void MainPageProvider::toggleReadonlyTableSelection(const QString &tableNumber)
{
    // This check comes first so that a table never enters a pending group while a merged one holds
    // it; it has to be split off before it can be merged anew.
    if (const std::optional<QStringList> merged = getMergedGroupForTable(tableNumber)) {
        CustomToast::showDetailedFailedCustomToast(
            l10n::fillTokens(l10n::tr("manage_table_already_in_merged_group"),
                             {{"{table}", tableNumber}, {"{group}", merged->join(QStringLiteral(", "))}}));
        return;
    }
    const std::optional<shop::ServiceModel> own = serviceOfNumber(m_store, tableNumber);
    if (!own)
        return;
    // The section matters only when the tap would join an existing group. The first pending table
    // that can still be found in the store stands for that group's section; if none can be found,
    // the tap is let through.
    if (!m_pendingMergeGroups.isEmpty() && !m_startNewGroup) {
        std::optional<shop::ServiceModel> other;
        for (const QStringList &group : std::as_const(m_pendingMergeGroups)) {
            for (const QString &number : group) {
                other = serviceOfNumber(m_store, number);
                if (other)
                    break;
            }
            if (other)
                break;
        }
        if (other && sectionKey(*other) != sectionKey(*own)) {
            CustomToast::showDetailedFailedCustomToast(l10n::fillTokens(
                l10n::tr("manage_table_merge_across_sections"),
                {{"{table}", tableNumber}, {"{section}", own->boxKey()}, {"{other}", other->boxKey()}}));
            return;
        }
    }
    // Tapping 4, 5, 4, 5 gives [[4]], [[4,5]], [[5]] and then no group at all. An emptied group is
    // erased at once, and the next tap opens a new one even though m_startNewGroup is still false.
    const auto pending = std::find_if(m_pendingMergeGroups.begin(), m_pendingMergeGroups.end(),
                                      [&](const QStringList &group) { return group.contains(tableNumber); });
    if (pending != m_pendingMergeGroups.end()) {
        pending->removeAll(tableNumber);
        if (pending->isEmpty())
            m_pendingMergeGroups.erase(pending);
    } else if (!m_startNewGroup && !m_pendingMergeGroups.isEmpty()) {
        m_pendingMergeGroups.last().append(tableNumber);
    } else {
        m_pendingMergeGroups.append(QStringList{tableNumber});
        m_startNewGroup = false;
    }
    notify();
}

void MainPageProvider::saveAndMergeTables()
{
    // A pending group with a single table is neither sent nor kept. For tables 4 and 5 the payload
    // is {"tableNos":["4","5"]}.
    for (const QStringList &group : std::as_const(m_pendingMergeGroups)) {
        if (group.size() < 2)
            continue;
        json payload{{"tableNos", json::array()}};
        for (const QString &number : group)
            payload["tableNos"].push_back(jsonutil::toStd(number));
        broadcastMerge(netsync::PosNetworkEvent::make(netsync::PosEventAction::mergeTables, sourceDeviceId(), {},
                                                      std::nullopt, std::nullopt, payload));
        m_mergedGroups.append(group);
    }
    m_pendingMergeGroups.clear();
    // This notifies the listeners, so the merged groups must already be complete here. It does not
    // reset m_startNewGroup when switching off, hence the line after it.
    setMergeTable(false);
    m_startNewGroup = true;
    saveMergedGroups();
}

void MainPageProvider::splitMergedGroup(const QString &tableNumber)
{
    const auto group = std::find_if(m_mergedGroups.begin(), m_mergedGroups.end(),
                                    [&](const QStringList &g) { return g.contains(tableNumber); });
    if (group != m_mergedGroups.end()) {
        // The event must be built before the erase, which invalidates `group`. It names all tables
        // of the group, not just the tapped one.
        broadcastMerge(netsync::PosNetworkEvent::unmergeTables(sourceDeviceId(), *group));
        m_mergedGroups.erase(group);
    }
    saveMergedGroups();
    notify();
}

QString MainPageProvider::sourceDeviceId() const
{
    // The local IP address serves as the id of the sending terminal; without a network it is
    // empty.
    return m_network ? m_network->service().localIp() : QString();
}

void MainPageProvider::broadcastMerge(const netsync::PosNetworkEvent &event)
{
    // Without a network, merges and splits still take effect and are saved on this terminal.
    if (m_network)
        m_network->broadcast(event);
}

void MainPageProvider::applyRemoteMerge(const QStringList &tableNumbers)
{
    // The remote handlers change, save and notify but do not broadcast; sending from here would
    // pass each received event on again. With [4,5] and [7,8] saved, a merge of 5 and 6 leaves
    // [7,8] and [5,6], so table 4 ends up in no group.
    const QStringList group = withoutRepeats(tableNumbers);
    m_mergedGroups.removeIf([&](const QStringList &saved) { return overlaps(saved, group); });
    // An event without two tables names no group.
    if (group.size() >= 2)
        m_mergedGroups.append(group);
    saveMergedGroups();
    notify();
}

void MainPageProvider::applyRemoteUnmerge(const QStringList &tableNumbers)
{
    // A single shared table removes the whole group: a split naming only 5 also frees 4 and 6 from
    // [4,5,6].
    m_mergedGroups.removeIf([&](const QStringList &saved) { return overlaps(saved, tableNumbers); });
    saveMergedGroups();
    notify();
}

void MainPageProvider::replaceMergeGroups(const QList<QStringList> &groups)
{
    // The list is cleared before `groups` is read, so the argument must not be m_mergedGroups
    // itself. An empty snapshot leaves no groups, and size is checked after removing repeats, so
    // [4,4] is dropped.
    m_mergedGroups.clear();
    for (const QStringList &group : groups) {
        const QStringList set = withoutRepeats(group);
        if (set.size() > 1)
            m_mergedGroups.append(set);
    }
    saveMergedGroups();
    notify();
}

void MainPageProvider::applyTableEvent(const netsync::PosNetworkEvent &event)
{
    switch (event.action) {
    case netsync::PosEventAction::mergeTables:
        applyRemoteMerge(event.tableNos());
        break;
    case netsync::PosEventAction::unmergeTables:
        applyRemoteUnmerge(event.tableNos());
        break;
    case netsync::PosEventAction::snapshot:
        replaceMergeGroups(event.mergeGroups());
        break;
    default:
        break;
    }
}

void MainPageProvider::addAppliers(netsync::PosNetworkProvider &network)
{
    // The lambda captures `this`, so the provider must live as long as the engine may call these
    // appliers. It is a plain function that moves the event into the coroutine `applied`, whose
    // frame then owns it. A further action needs both an entry here and a case in applyTableEvent.
    for (netsync::PosEventAction action : {netsync::PosEventAction::mergeTables, netsync::PosEventAction::unmergeTables,
                                           netsync::PosEventAction::snapshot})
        network.addApplier(action, [this](netsync::PosNetworkEvent event) { return applied(*this, std::move(event)); });
}

}   // namespace managetable
