#pragma once

#include "local_database_source/models/shop/table_models.h"

#include <QWidget>

namespace managetable {

class AddServiceProvider;
class MainPageProvider;

// The phone dialog's body for adding tables to an existing service: the
// single-or-bulk choice and the matching form, the shape left as it is.
class BothAdd : public QWidget {
    Q_OBJECT

public:
    BothAdd(MainPageProvider &editor, AddServiceProvider &holder, shop::ServiceModel service, bool phone,
            QWidget *parent = nullptr);

signals:
    // After a successful add.
    void closeRequested(bool result);

private:
    void showForm();

    MainPageProvider &m_editor;
    AddServiceProvider &m_holder;
    shop::ServiceModel m_service;
    bool m_phone;
    QWidget *m_right = nullptr;
    QWidget *m_form = nullptr;
    QString m_formType;
};

}   // namespace managetable
