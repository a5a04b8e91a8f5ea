#pragma once

#include "ManageTable/service_management/view/editor/editor_context.h"
#include "local_database_source/models/shop/table_models.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace managetable {

// The band on top of a service card: its title, the two add buttons, and
// edit (one selected table of this service), move and delete (any).
class ServiceHeader : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> addBulk;
        std::function<void()> addSingle;
        std::function<void()> edit;
        std::function<void()> remove;
        std::function<void()> move;
    };

    ServiceHeader(EditorContext context, shop::ServiceModel service, Actions actions, QWidget *parent = nullptr);

    QPushButton *editButton() const { return m_edit; }
    QPushButton *moveButton() const { return m_move; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *addBulkButton() const { return m_addBulk; }
    QPushButton *addSingleButton() const { return m_addSingle; }

private:
    void refresh();

    EditorContext m_context;
    shop::ServiceModel m_service;
    QPushButton *m_edit = nullptr;
    QPushButton *m_move = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_addBulk = nullptr;
    QPushButton *m_addSingle = nullptr;
};

}   // namespace managetable
