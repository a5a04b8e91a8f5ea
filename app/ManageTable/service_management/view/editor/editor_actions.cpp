/*
 * Carries out what the editor's service cards offer for the selected tables: edit, delete, move to
 * a floor and download QR codes, along with helpers for selecting, filtering and storing tables.
 * The selection belongs to the editor provider and may span several services, while a card passes
 * in only its own service. That copy may be out of date, so the edit, delete and QR actions fetch
 * the stored one by its box key first. Actions that open a dialog are coroutines and continue once
 * it is answered.
 */
#include "ManageTable/service_management/view/editor/editor_actions.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/editor/delete_dialog.h"
#include "ManageTable/service_management/view/editor/move_floor_dialog.h"
#include "ManageTable/service_management/view/editor/qr_download_service.h"
#include "ManageTable/service_management/view/forms/service_modals.h"
#include "ManageTable/utils/common_functions.h"
#include "core/local_db/local_store.h"
#include "core/utils/failure_text.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace managetable::editoractions {

namespace {

// Opens the box before handing it out, so callers need not care whether it was opened earlier.
localdb::TypedBox<shop::ServiceModel> servicesBox(localdb::LocalStore &store)
{
    const QString name = QString::fromLatin1(shop::kServiceBox);
    store.openBox(name);
    return store.box<shop::ServiceModel>(name);
}

// Removes the tables from every stored service but `except`.
void dropTables(localdb::LocalStore &store, const QString &except, const QStringList &ids)
{
    // Each service is copied out of the list, because its tables are changed before it is written
    // back.
    for (shop::ServiceModel other : servicesBox(store).values()) {
        if (other.boxKey() == except)
            continue;
        // removeIf returns how many tables went; with none removed the service is not written.
        if (other.tables.removeIf([&](const shop::TableChild &t) { return ids.contains(t.id); }) == 0)
            continue;
        // A service left without tables is deleted from the box instead of being stored empty. A
        // failed write is logged and the loop goes on with the next service.
        const localdb::Status stored = other.tables.isEmpty() ? other.deleteFromBox() : other.save();
        if (!stored)
            qWarning().noquote() << "services: deleted tables stay in" << other.boxKey() << stored.error();
    }
}

}   // namespace

// The box's version of the service, or the caller's copy when the box has none under that key.
shop::ServiceModel storedService(localdb::LocalStore &store, const shop::ServiceModel &service)
{
    return servicesBox(store).get(service.boxKey()).value_or(service);
}

// Splits where a capital follows a lowercase letter or digit and at every run of other characters,
// then joins the parts in lowercase. "groundFloor 2" gives "ground_floor_2", while "VIPRoom" gives
// "viproom", as no lowercase letter precedes a capital there. Letters outside A to Z act as
// separators, so a text made only of them gives an empty result.
QString snakeCase(const QString &text)
{
    QString spaced = text;
    spaced.replace(QRegularExpression(QStringLiteral("([a-z0-9])([A-Z])")), QStringLiteral("\\1 \\2"));
    const QStringList words = spaced.split(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), Qt::SkipEmptyParts);
    return words.join(QLatin1Char('_')).toLower();
}

QString serviceTitle(const shop::ServiceModel &service)
{
    return service.sectionName.isEmpty() ? service.childName
                                         : service.childName + QStringLiteral(" / ") + service.sectionName;
}

// Narrows the editor's selection to the tables of this service, in the order of the selection.
QStringList selectedOf(const shop::ServiceModel &service, const QStringList &selected)
{
    QStringList mine;
    for (const QString &id : selected)
        if (std::any_of(service.tables.cbegin(), service.tables.cend(),
                        [&](const shop::TableChild &t) { return t.id == id; }))
            mine.append(id);
    return mine;
}

// Unticking clears the editor's selection without looking at the given tables.
void selectAll(MainPageProvider &editor, const QList<shop::TableChild> &tables, bool ticked)
{
    if (!ticked) {
        QCoro::connect(editor.clearSelection(), &editor, [] {});
        return;
    }
    for (const shop::TableChild &table : tables)
        if (!editor.isTableSelected(table.id))
            editor.toggleTableSelection(table.id);
}

QList<shop::TableChild> tablesOnFloor(const shop::ServiceModel &service, const QString &floorId)
{
    const QString key = snakeCase(floorId);
    QList<shop::TableChild> kept;
    for (const shop::TableChild &table : service.tables)
        if (table.floor ? *table.floor == key : key == QLatin1String("1"))
            kept.append(table);
    return kept;
}

// Writes the new rectangles, keyed by table id, into the stored service. It starts from the box's
// version, so other stored fields are kept, and tables without a rectangle stay where they are.
// True means the service was saved; an unknown key, no matching table or a failed save gives
// false.
bool storePositions(localdb::LocalStore &store, const QString &serviceKey, const QHash<QString, QRectF> &rects)
{
    auto box = servicesBox(store);
    std::optional<shop::ServiceModel> service = box.get(serviceKey);
    if (!service)
        return false;
    bool written = false;
    for (shop::TableChild &table : service->tables) {
        const auto found = rects.constFind(table.id);
        if (found == rects.cend())
            continue;
        table.positionX = found->left();
        table.positionY = found->top();
        table.width = found->width();
        table.height = found->height();
        written = true;
    }
    if (!written)
        return false;
    if (const localdb::Status saved = service->save(); !saved) {
        qWarning().noquote() << "services: the moved tables were not stored:" << saved.error();
        return false;
    }
    return true;
}

// Edits only the first selected table, and only if this service holds it; otherwise nothing opens.
QCoro::Task<> editSelected(EditorContext context, QWidget *where, shop::ServiceModel service)
{
    const QStringList selected = context.editor.selectedTableIds();
    if (selected.isEmpty())
        co_return;
    service = storedService(context.store, service);
    // Searched after service is replaced, because the iterator points into its tables. Replacing
    // service again before the last use would leave it dangling.
    const auto table = std::find_if(service.tables.cbegin(), service.tables.cend(),
                                    [&](const shop::TableChild &t) { return t.id == selected.first(); });
    if (table == service.tables.cend())
        co_return;
    // The form state is filled before the dialog opens, so that it can start from the table's
    // present values.
    context.addState.setTableNo(table->tableNumber);
    if (table->number)
        context.addState.setPersons(QString::number(*table->number));
    context.addState.selectDesignType(table->shape);
    const QSize screen = where && where->window() ? where->window()->size() : QSize();
    co_await ServiceModals::showSingleEditModal(where, context.editor, context.addState, screen, service);
}

QCoro::Task<> deleteSelected(EditorContext context, QWidget *where, shop::ServiceModel service)
{
    // Copied before the question, so the wording and the deletion use the same tables even if the
    // selection changes while the dialog is open. Two or more ids ask in the plural.
    const QStringList ids = context.editor.selectedTableIds();
    // On the window: a card rebuilt meanwhile must not take the question with it.
    const bool confirmed =
        co_await DeleteDialog::ask(where ? where->window() : nullptr, service.serviceType, ids.size() >= 2);
    if (!confirmed)
        co_return;
    // The failure is carried out of the catch block and handled below, before any other service is
    // changed.
    std::exception_ptr failure;
    std::optional<shop::ServiceModel> kept;
    try {
        // The service is read from the box again here, since it may have changed while the
        // question was open.
        auto deleting = CommonFunctions::deleteTablesInParallel(context.api, context.store,
                                                                storedService(context.store, service), ids);
        kept = co_await std::move(deleting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A failure is only logged, and the selection stays as it was.
        qWarning().noquote() << "tables: not deleted:" << failureText(failure);
        co_return;
    }
    // The server deleted every selected table, also those of the other
    // cards; kept here they would come back on the map until a download.
    if (kept)
        dropTables(context.store, service.boxKey(), ids);
    co_await context.editor.clearSelection(true);
}

// Works on the editor's whole selection; the service only supplies the type for the dialog's
// wording. With nothing selected, the caller's message appears instead of the dialog.
QCoro::Task<> moveSelected(EditorContext context, QWidget *where, shop::ServiceModel service, QString emptyMessage)
{
    const QStringList selected = context.editor.selectedTableIds();
    if (selected.isEmpty()) {
        showMessageBar(where, emptyMessage);
        co_return;
    }
    co_await MoveFloorDialog::show(context, where ? where->window() : nullptr, context.editor.floors(),
                                   service.serviceType, selected.size() >= 2);
}

QCoro::Task<> downloadSelectedQr(EditorContext context, QWidget *where, shop::ServiceModel service)
{
    service = storedService(context.store, service);
    QList<shop::TableChild> tables;
    // Goes through the ids in selection order and skips those this service does not hold. A
    // selection lying wholly in other services therefore ends in the same toast as an empty one.
    for (const QString &id : context.editor.selectedTableIds()) {
        const auto table = std::find_if(service.tables.cbegin(), service.tables.cend(),
                                        [&](const shop::TableChild &t) { return t.id == id; });
        if (table != service.tables.cend())
            tables.append(*table);
    }
    if (tables.isEmpty()) {
        CustomToast::showFailedCustomToast(
            l10n::tr("manage_table_please_select_at_least_one_table_to_download_qr_code"));
        co_return;
    }
    auto downloading = context.qr.downloadQRCodes(
        where, [] { CustomToast::showFailedCustomToast(l10n::tr("manage_table_error_downloading_qr_code")); },
        [] { CustomToast::showCustomToast(l10n::tr("manage_table_qr_code_downloaded_successfully")); }, tables);
    co_await std::move(downloading);
}

// Shows the text for two seconds along the bottom edge of the window, over its content. Without a
// window the text goes to the debug log.
void showMessageBar(QWidget *where, const QString &text)
{
    QWidget *window = where ? where->window() : nullptr;
    if (!window) {
        qDebug().noquote() << text;
        return;
    }
    auto *bar = new QLabel(text, window);
    bar->setObjectName(QStringLiteral("messageBar"));
    // The width is fixed first, so adjustSize() settles the height, and move() needs that height
    // to place the bar at the bottom.
    bar->setFixedWidth(window->width());
    bar->adjustSize();
    bar->move(0, window->height() - bar->height());
    bar->show();
    bar->raise();
    // The bar is the timer's context object, so if the window is destroyed earlier and takes the
    // bar with it, the call is dropped.
    QTimer::singleShot(2000, bar, &QObject::deleteLater);
}

}   // namespace managetable::editoractions
