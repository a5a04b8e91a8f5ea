#pragma once

#include "ManageTable/service_management/view/editor/editor_context.h"
#include "local_database_source/models/shop/table_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

namespace managetable {

class ServiceHeader;
class TableLayout;
class TableLayoutMobile;

// One service on the chosen floor: the phone grid below 600 pixels, else a
// card with the header and the canvas. It carries out the header's actions.
class ServiceWrapper : public QWidget {
    Q_OBJECT

public:
    ServiceWrapper(EditorContext context, shop::ServiceModel service, QString floorId, QWidget *parent = nullptr);

    ServiceHeader *header() const { return m_header; }
    TableLayout *layoutCanvas() const { return m_canvas; }
    TableLayoutMobile *phoneGrid() const { return m_phone; }

    QCoro::Task<> handleEdit();
    QCoro::Task<> handleDelete();
    QCoro::Task<> handleMove();

private:
    EditorContext m_context;
    shop::ServiceModel m_service;
    QString m_floorId;
    ServiceHeader *m_header = nullptr;
    TableLayout *m_canvas = nullptr;
    TableLayoutMobile *m_phone = nullptr;
};

}   // namespace managetable
