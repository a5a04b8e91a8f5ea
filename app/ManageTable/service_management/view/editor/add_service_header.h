#pragma once

#include "ManageTable/service_management/view/editor/editor_context.h"

#include <QWidget>

class QPushButton;
class QRadioButton;
class QScrollArea;

namespace managetable {

// The editor page's top bar: the title, the dine-in / pickup switch once
// pickup counters exist, and the floor and add-service buttons.
class AddServiceHeader : public QWidget {
    Q_OBJECT

public:
    explicit AddServiceHeader(EditorContext context, QWidget *parent = nullptr);

    QWidget *modeSwitch() const { return m_switch; }
    QRadioButton *deliveryOption() const { return m_delivery; }
    QRadioButton *pickupOption() const { return m_pickup; }
    QScrollArea *scroller() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void openSelectServices();

    EditorContext m_context;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_row = nullptr;
    QWidget *m_gap = nullptr;
    QWidget *m_stretch = nullptr;
    QWidget *m_tail = nullptr;
    QWidget *m_switch = nullptr;
    QRadioButton *m_delivery = nullptr;
    QRadioButton *m_pickup = nullptr;
    bool m_phone = false;
};

}   // namespace managetable
