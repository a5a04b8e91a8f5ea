#pragma once

#include "core/utils/json_utils.h"
#include "local_database_source/models/menu/menu_sections.h"
#include "print_module/controller/kot_layout.h"
#include "print_module/controller/print_queue.h"
#include "print_module/controller/printing_obj.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class ApiClient;

namespace print {

class DocumentPrinter;
class LabelPrinter;
class PrintContentSettings;
class TicketTables;

// The kitchen-ticket job: one ticket per kitchen printer with the items meant
// for it, grouped by kitchen section when asked, then the ticket's labels.
class TicketPrinter : public QObject {
    Q_OBJECT

public:
    TicketPrinter(DocumentPrinter &printers, PrintQueue &queue, LabelPrinter &labels,
                  const PrintContentSettings &content, QObject *parent = nullptr);
    ~TicketPrinter() override;

    // Queues one kitchen ticket, with its labels when asked; completes when
    // the job has run. Failures go to the print log, not to the caller.
    QCoro::Task<> printKotNew(QString kotId, PrintingObj printData, bool printLabels = true);
    // One ticket of the data on every kitchen printer; run by the ticket job.
    // Each ticket takes its place in its printer's line at the call.
    QCoro::Task<> printKotOrdersNew(QString kotId, PrintingObj data);
    bool isKotPrinting() const { return m_isKotPrinting; }
    void setKotPrinting(bool flag);

    // The ticket's items grouped by section; empty while section printing is
    // off. Throws at a stored row of the wrong shape.
    KotSections processSectionsForPrinting(const QList<orders::OrderItemModel> &items);
    // Downloads and stores the sections; a failed download is logged and the
    // stored sections stay in use.
    QCoro::Task<> fetchMenuSections();
    void getStoredData();
    const QList<jsonutil::Json> &downloadedSections() const { return m_downloadedSections; }
    const QList<jsonutil::Json> &sectionRows() const { return m_sectionRows; }
    // Names the table of a ticket (merged tables); unset, its number.
    void setTicketTables(const TicketTables *tables) { m_ticketTables = tables; }
    // Tests give their own store and client; unset, the global ones.
    void setLocalStore(localdb::LocalStore *store) { m_store = store; }
    void setApiClient(ApiClient *client) { m_apiClient = client; }

signals:
    void changed();

private:
    bool openHiveBox();
    QCoro::Task<> runKotJob(QString kotId, PrintingObj data, bool printLabels, PrintQueue::Turn turn);

    DocumentPrinter &m_printers;
    PrintQueue &m_queue;
    LabelPrinter &m_labels;
    const PrintContentSettings &m_content;
    bool m_isKotPrinting = false;
    // Jobs overlap while they wait for their printers: the flag stays on
    // until the last has ended.
    int m_kotJobsRunning = 0;
    QList<jsonutil::Json> m_downloadedSections;
    QList<jsonutil::Json> m_sectionRows;
    std::optional<menu::MenuSection> m_storedMenuSection;
    localdb::LocalStore *m_store = nullptr;
    ApiClient *m_apiClient = nullptr;
    const TicketTables *m_ticketTables = nullptr;
};

}   // namespace print
