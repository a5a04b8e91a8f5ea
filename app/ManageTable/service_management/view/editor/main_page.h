#pragma once

#include "ManageTable/service_management/view/editor/editor_context.h"

#include <QWidget>

namespace managetable {

class AddServiceHeader;
class FloorList;
class PickupCounterList;
class ServiceList;

// The dining-area editor: the header bar, then the floors with their
// service cards, or the pickup counters in pickup mode.
class MainPage : public QWidget {
    Q_OBJECT

public:
    explicit MainPage(EditorContext context, QWidget *parent = nullptr);

    AddServiceHeader *header() const { return m_header; }
    ServiceList *serviceList() const { return m_services; }
    FloorList *floorList() const { return m_floors; }
    PickupCounterList *pickupList() const { return m_pickup; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showMode();

    EditorContext m_context;
    class QVBoxLayout *m_body = nullptr;
    AddServiceHeader *m_header = nullptr;
    FloorList *m_floors = nullptr;
    ServiceList *m_services = nullptr;
    PickupCounterList *m_pickup = nullptr;
    QString m_mode;
};

}   // namespace managetable
