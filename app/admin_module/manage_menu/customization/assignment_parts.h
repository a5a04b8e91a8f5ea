#pragma once

// What the choice, variant and extra assignments share: the toasts of a
// failed call, the save that assigns the chosen entries one at a time, and
// the common parts of their screens. Included from their sources only.

#include "admin_module/manage_menu/customization/assignment_table.h"
#include "core/utils/interval_timer.h"
#include "core/utils/time_bound.h"
#include "shared/operation/run_operation.h"

#include <QBoxLayout>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRgb>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QIcon;
class QLabel;
class QStackedWidget;

namespace menusync {
class MenuSyncProvider;
}

namespace manageitem {

struct ItemWriteResult;

namespace assignment {

// The operation of one assignment call: a failure goes to the debug log
// under `logLine` and shows the menu module's connection or time-out text,
// else the text of `failedKey`.
Operation assignmentOperation(QObject *holder, const char *logLine, const char *failedKey);

// What a bounded call gave: its value on success, and how it ended.
template<typename T>
struct Answer {
    T value{};
    OperationOutcome outcome = OperationOutcome::Failed;

    bool failed() const { return outcome != OperationOutcome::Succeeded; }
    // Cut off (lost connection, time-out) rather than answered with a
    // failure: what was shown may stay.
    bool cutOff() const { return outcome == OperationOutcome::NoConnection || outcome == OperationOutcome::TimedOut; }
};

// `call` bounded by `limit`, run as assignmentOperation(); it is started
// inside, so its own throw counts as well.
template<typename Call, typename T = typename std::invoke_result_t<Call>::value_type>
QCoro::Task<Answer<T>> answerOf(QObject *holder, Call call, QString name, std::chrono::milliseconds limit,
                                IntervalTimerFactory timers, const char *logLine, const char *failedKey)
{
    Operation operation = assignmentOperation(holder, logLine, failedKey);
    auto work = [&call, &name, limit, &timers]() -> QCoro::Task<T> {
        auto calling = call();
        auto waiting = asyncutil::boundedBy(std::move(calling), limit, name, timers);
        T value = co_await std::move(waiting);
        co_return value;
    };
    auto running = runOperationFor<T>(std::move(operation), work);
    OperationResult<T> result = co_await std::move(running);
    Answer<T> answer{result.valueOr(T{}), result.outcome};
    co_return answer;
}

// How one kind of assignment is sent and reported.
struct AssignRun {
    QString callName;   // names the call in a time-out
    const char *logLine;
    const char *failedKey;
    const char *succeededKey;
    std::chrono::milliseconds limit;
    IntervalTimerFactory timers;
    menusync::MenuSyncProvider &menuSync;
};

// Sends the entries one at a time, each bounded by the run's limit, as one
// assignmentOperation(); a throw ends the run. The terminals hear of the change once anything reached the
// server. The indices of the accepted entries, or none when nothing was
// accepted, a call threw or `holder` went.
QCoro::Task<std::optional<QList<int>>> assignInTurn(QObject *holder, QStringList names,
                                                    std::function<QCoro::Task<ItemWriteResult>(int index)> send,
                                                    AssignRun run);

// assignInTurn over the values themselves; `send` must hold nothing of
// the holder, which may go while a call runs.
template<typename Value, typename NameOf, typename Send>
QCoro::Task<std::optional<QList<Value>>> assignEach(QObject *holder, QList<Value> chosen, NameOf nameOf, Send send,
                                                    AssignRun run)
{
    QStringList names;
    for (const Value &value : std::as_const(chosen))
        names.append(nameOf(value));
    auto running = assignInTurn(
        holder, names, [chosen, send](int index) { return send(chosen.at(index)); }, std::move(run));
    const std::optional<QList<int>> accepted = co_await std::move(running);
    if (!accepted)
        co_return std::nullopt;
    QList<Value> taken;
    for (int index : *accepted)
        taken.append(chosen.at(index));
    co_return taken;
}

// The teal plus of the buttons that create a master on the spot.
QIcon newMasterIcon();
void paintText(QLabel *label, QRgb color);
// The text of `key` with {var1} and {var2} filled in.
QString counted(const char *key, int first, int second = 0);

// The column of an assignment's sections, headed by the item's name.
QVBoxLayout *sectionsColumn(QWidget *sections, const QString &itemName, const QString &headingName);
// The spinner shown while the masters load.
QWidget *loaderPane(QWidget *parent);
// The loader while loading, the empty state without masters, else `content`.
void showPage(QStackedWidget *pages, QWidget *loader, QWidget *empty, QWidget *content, bool loading, bool nothing);
// The page of a selection table and its count of chosen ones.
void showTable(const SelectionTable &table, bool loading, int selected, int total);

// The empty state of a selection table: a large mark, a heading and a hint.
struct EmptyTexts {
    QString mark;
    bool greyMark = false;
    const char *titleKey;
    QString titleName;
    const char *hintKey;
};

// The object names and title of a selection table.
struct SelectionTableNames {
    QString pages;
    QString table;
    QString nameTitle;
    QString count;
};
// The framed selection table under the item's name.
SelectionTable addSelectionTable(QVBoxLayout *column, const SelectionTableNames &names, const EmptyTexts &empty);

// Brings the widgets of `column` in line with `models`, keyed by `keyOf`:
// widgets of vanished keys go (told to `dropping` first), new ones come from
// `make`, the others move into place. `placed(widget, model, index, made)`
// follows for each one in order.
template<typename Key, typename Row, typename Model, typename KeyOf, typename Make, typename Placed, typename Dropping>
void syncRows(QHash<Key, Row *> &rows, QVBoxLayout *column, const QList<Model> &models, KeyOf keyOf, Make make,
              Placed placed, Dropping dropping)
{
    QSet<Key> wanted;
    for (const Model &model : models)
        wanted.insert(keyOf(model));
    for (auto it = rows.begin(); it != rows.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        dropping(it.value());
        column->removeWidget(it.value());
        it.value()->deleteLater();
        it = rows.erase(it);
    }
    for (int index = 0; index < models.size(); ++index) {
        const Model &model = models.at(index);
        Row *row = rows.value(keyOf(model));
        const bool made = !row;
        if (made) {
            row = make(model);
            rows.insert(keyOf(model), row);
            column->insertWidget(index, row);
        } else if (column->indexOf(row) != index) {
            column->removeWidget(row);
            column->insertWidget(index, row);
        }
        placed(row, model, index, made);
    }
}

template<typename Key, typename Row, typename Model, typename KeyOf, typename Make, typename Placed>
void syncRows(QHash<Key, Row *> &rows, QVBoxLayout *column, const QList<Model> &models, KeyOf keyOf, Make make,
              Placed placed)
{
    syncRows(rows, column, models, keyOf, make, placed, [](Row *) {});
}

// Shows the table's page and count and brings its rows in line with
// `models`; a row has refresh(model) and setLast(last).
template<typename Key, typename Row, typename Model, typename KeyOf, typename Make>
void refreshTable(const SelectionTable &table, QHash<Key, Row *> &rows, const QList<Model> &models, bool loading,
                  int selected, KeyOf keyOf, Make make)
{
    showTable(table, loading, selected, int(models.size()));
    syncRows(rows, table.rows, models, keyOf, make, [&models](Row *row, const Model &model, int index, bool made) {
        if (!made)
            row->refresh(model);
        row->setLast(index == models.size() - 1);
    });
}

// Saves through the holder; true once the chosen list is in `result` and
// the screen, still there, may finish.
template<typename Controller, typename Value>
QCoro::Task<bool> saveInto(QObject *screen, Controller &controller, std::shared_ptr<std::optional<QList<Value>>> result)
{
    if (controller.isSaving())
        co_return false;
    QPointer<QObject> self(screen);
    auto saving = controller.save();
    std::optional<QList<Value>> chosen = co_await std::move(saving);
    if (!self || !chosen)
        co_return false;
    *result = std::move(chosen);
    co_return true;
}

// The closing call of an assignment screen: the chosen list after Save,
// none otherwise.
template<typename Value>
std::function<void(bool)> handBack(std::shared_ptr<std::optional<QList<Value>>> result,
                                   std::function<void(std::optional<QList<Value>>)> done)
{
    return [result = std::move(result), done = std::move(done)](bool saved) {
        if (done)
            done(saved ? *result : std::nullopt);
    };
}

}   // namespace assignment

}   // namespace manageitem
