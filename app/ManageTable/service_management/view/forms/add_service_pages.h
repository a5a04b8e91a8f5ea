#pragma once

#include <QWidget>

namespace managetable {

class AddServiceProvider;
class MainPageProvider;

// Page 1 of the add-service screen: which kind of service to add.
class ServiceSelectionWidget : public QWidget {
    Q_OBJECT

public:
    ServiceSelectionWidget(MainPageProvider &editor, AddServiceProvider &addState, QWidget *parent = nullptr);
};

// Page 2 of the add-service screen: the tables of the new service.
class TableSelectionWidget : public QWidget {
    Q_OBJECT

public:
    TableSelectionWidget(MainPageProvider &editor, AddServiceProvider &addState, QWidget *parent = nullptr);
};

}   // namespace managetable
