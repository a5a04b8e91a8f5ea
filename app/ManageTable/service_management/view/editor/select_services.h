#pragma once

#include "ManageTable/service_management/view/editor/editor_context.h"

#include <QWidget>

class QStackedWidget;

namespace managetable {

// The add-service screen: the service choice, then its tables; the add
// state's page decides which shows.
class SelectServices : public QWidget {
    Q_OBJECT

public:
    explicit SelectServices(EditorContext context, QWidget *parent = nullptr);

    QStackedWidget *pages() const { return m_pages; }

private:
    EditorContext m_context;
    QStackedWidget *m_pages = nullptr;
};

}   // namespace managetable
