#pragma once

#include "ManageTable/service_management/view/editor/editor_context.h"
#include "local_database_source/models/shop/table_models.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QWidget;

// What the service card and the phone grid do for their buttons: edit,
// delete, move and the QR download of the selected tables, and storing the
// canvas's committed positions.
namespace managetable::editoractions {

// The service as stored now (the card's copy may be older).
shop::ServiceModel storedService(localdb::LocalStore &store, const shop::ServiceModel &service);
// The service's tables that lie on the floor: its `floor` is the floor id
// in snake case, or it has none and the floor is "1".
QList<shop::TableChild> tablesOnFloor(const shop::ServiceModel &service, const QString &floorId);
// Lower-case words joined by "_"; a number stays as it is.
QString snakeCase(const QString &text);
// The name, and " / " and the section when there is one.
QString serviceTitle(const shop::ServiceModel &service);
// The ids of `selected` that are tables of the service, in selection order.
QStringList selectedOf(const shop::ServiceModel &service, const QStringList &selected);
// Select-all ticked selects the tables not yet selected, in their order;
// unticked clears the selection.
void selectAll(MainPageProvider &editor, const QList<shop::TableChild> &tables, bool ticked);

// Writes the rectangles into the named tables of the stored service and
// saves it; false when no table of it was named.
bool storePositions(localdb::LocalStore &store, const QString &serviceKey, const QHash<QString, QRectF> &rects);

// The first selected table into the edit form, then the edit dialog.
QCoro::Task<> editSelected(EditorContext context, QWidget *where, shop::ServiceModel service);
// Asks first; on yes deletes the selected tables in one call and clears the
// selection without sending positions. A failed deletion keeps the selection.
QCoro::Task<> deleteSelected(EditorContext context, QWidget *where, shop::ServiceModel service);
// With nothing selected shows `emptyMessage` for 2 seconds; else the move dialog.
QCoro::Task<> moveSelected(EditorContext context, QWidget *where, shop::ServiceModel service, QString emptyMessage);
// The selected tables of the service, in selection order, to the QR download.
QCoro::Task<> downloadSelectedQr(EditorContext context, QWidget *where, shop::ServiceModel service);

// A message at the bottom of the window for two seconds.
void showMessageBar(QWidget *where, const QString &text);

}   // namespace managetable::editoractions
