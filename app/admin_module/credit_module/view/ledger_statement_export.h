#pragma once

#include "admin_module/credit_module/model/credit_models.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace credit {

// Saves a customer's whole ledger as a PDF statement in the documents
// folder through the report export engine, then offers to open it.
class CreditLedgerExportService {
public:
    // Never fails to its caller: an empty ledger or a failure becomes a
    // failure toast; the dialog opens only while `context` is still shown.
    static QCoro::Task<> exportPdf(QWidget *context, CustomerLedgerModel ledger);
};

}   // namespace credit
