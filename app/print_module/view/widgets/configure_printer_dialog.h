/*
 * Declares a dialog that keeps its edits in a working copy until they are saved.
 */
#pragma once

#include "core/utils/json_utils.h"
#include "print_module/model/printer_setup_rules.h"

#include <QDialog>

class PrinterProvider;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// Edits one saved printer's label, roles and paper; stores them on Save.
class ConfigurePrinterDialog : public QDialog {
    Q_OBJECT

public:
    ConfigurePrinterDialog(jsonutil::Json record, int position, PrinterProvider &provider, QWidget *parent = nullptr);

    void onDone();

private:
    void showRoles();

    // The record as passed in; it fills the form and stands in when the stored entry cannot be
    // read.
    jsonutil::Json m_record;
    int m_position;
    PrinterProvider &m_provider;
    // Built from m_record, so it has to be declared after it.
    print::PrinterRoles m_roles;
    QLineEdit *m_label = nullptr;
    QList<QCheckBox *> m_boxes;
    QRadioButton *m_58 = nullptr;
    QRadioButton *m_80 = nullptr;
};
