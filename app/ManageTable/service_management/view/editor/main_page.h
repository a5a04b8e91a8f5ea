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
    // Leaving the editor sends the selected tables' moves.
    ~MainPage() override;

    AddServiceHeader *header() const { return m_header; }
    ServiceList *serviceList() const { return m_services; }
    FloorList *floorList() const { return m_floors; }
    PickupCounterList *pickupList() const { return m_pickup; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The bar, the header and the body for the phone or the wide layout,
    // whichever the window's width asks for.
    void build();
    void followWidth();
    void showMode();

    EditorContext m_context;
    class QVBoxLayout *m_column = nullptr;
    class QVBoxLayout *m_body = nullptr;
    QWidget *m_appBar = nullptr;
    AddServiceHeader *m_header = nullptr;
    FloorList *m_floors = nullptr;
    ServiceList *m_services = nullptr;
    PickupCounterList *m_pickup = nullptr;
    QString m_mode;
    bool m_phone = false;
};

}   // namespace managetable
