// The kitchen-ticket job: one ticket per kitchen printer with the items meant
// for it, grouped by kitchen section when asked.

#include "print_module/controller/ticket_printer.h"

#include "core/local_db/local_store.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "print_module/controller/document_printer.h"
#include "print_module/controller/label_printer.h"
#include "print_module/controller/print_content_settings.h"
#include "print_module/controller/print_queue.h"
#include "print_module/controller/ticket_tables.h"
#include "print_module/helper/print_logger.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QHash>

namespace print {

using jsonutil::Json;

namespace {

// A section download that hangs must not hold the print queue.
constexpr std::chrono::milliseconds kSectionDownloadTimeout{10000};

// The fallback is returned as it is, so orderDate must already be formatted; only text is
// formatted here.
QString orDate(const QString &text, const QString &orderDate)
{
    return text.isEmpty() ? orderDate : AppUtils::formatDateString(text);
}

// Why a kitchen-section row cannot place items, or nothing for a usable row.
std::optional<QString> sectionRowFault(const Json &row)
{
    // Has to come first: at() throws on a value that is not an object.
    if (!row.is_object())
        return QStringLiteral("not an object");
    // Takes one of Json's own type tests as a member pointer. A missing key gives false like a
    // wrong type, so the faults below cover both cases.
    const auto has = [&row](const char *key, bool (Json::*kind)() const) {
        return row.contains(key) && (row.at(key).*kind)();
    };
    // The number 12 passes, while the text "12" and the fraction 12.0 do not. The section id is
    // the other way round: the text "3" passes and the number 3 does not. The get calls in
    // processSectionsForPrinting rely on these types.
    if (!has("cate_id", &Json::is_number_integer))
        return QStringLiteral("cate_id is not a whole number");
    if (!has("section_id", &Json::is_string))
        return QStringLiteral("section_id is not a text");
    if (!has("section_name", &Json::is_string))
        return QStringLiteral("section_name is not a text");
    return std::nullopt;
}

// The usable rows; each other one is logged under `where` and left out.
QList<Json> usableSectionRows(const QList<Json> &rows, const QString &where)
{
    QList<Json> usable;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The logged number is the row's position in the given list, counted from 0 with the
        // skipped rows included.
        if (const std::optional<QString> fault = sectionRowFault(rows.at(i)))
            PrintLogger::logError(where, QStringLiteral("kitchen section row %1 skipped: %2: %3")
                                             .arg(i)
                                             .arg(*fault, QString::fromStdString(rows.at(i).dump())));
        else
            usable.append(rows.at(i));
    }
    return usable;
}

}   // namespace

TicketPrinter::TicketPrinter(DocumentPrinter &printers, PrintQueue &queue, LabelPrinter &labels,
                             const PrintContentSettings &content, QObject *parent)
    : QObject(parent), m_printers(printers), m_queue(queue), m_labels(labels), m_content(content)
{
}

TicketPrinter::~TicketPrinter() = default;

void TicketPrinter::setKotPrinting(bool flag)
{
    m_isKotPrinting = flag;
    emit changed();
}

bool TicketPrinter::openHiveBox()
{
    // A store set in m_store takes precedence over the registered one; the other methods choose in
    // the same way, so all of them work on the same box.
    localdb::LocalStore &store = m_store ? *m_store : getIt().get<localdb::LocalStore>();
    const auto opened = store.openBox(QString::fromLatin1(menu::kMenuSectionBox));
    if (!opened)
        PrintLogger::log(QStringLiteral("PrinterProvider.openHiveBox: box menuSection is not available: ")
                         + opened.error());
    return bool(opened);
}

void TicketPrinter::getStoredData()
{
    // Cleared before the box is opened, so if it cannot be opened no rows of an earlier load
    // remain, and items then end up under "Others".
    m_sectionRows.clear();
    if (openHiveBox()) {
        localdb::LocalStore &store = m_store ? *m_store : getIt().get<localdb::LocalStore>();
        m_storedMenuSection =
            menu::storedSections(store.box<menu::MenuSection>(QString::fromLatin1(menu::kMenuSectionBox)));
        if (m_storedMenuSection)
            for (const Json &row : m_storedMenuSection->rows) {
                // Keeps five keys and fills the missing ones with null. A row holding only cate_id
                // 7 gets a null section_id, and usableSectionRows later skips it with "section_id
                // is not a text".
                Json kept = Json::object();
                for (const char *key : {"section_id", "section_name", "cate_id", "cate_name", "shop_id"})
                    kept[key] = row.is_object() && row.contains(key) ? row.at(key) : Json();
                m_sectionRows.append(kept);
            }
    }
    emit changed();
}

// A failed download does not throw: it is shown or logged, and the stored rows stay as they were,
// so the tickets can still be grouped by them.
QCoro::Task<> TicketPrinter::fetchMenuSections()
{
    openHiveBox();
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/GetCatListForkds"));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(AppPref::getShopId().value_or(QString())));
    request.timeout = kSectionDownloadTimeout;
    request.successRule = SuccessRule::AnyJson;
    ApiClient &client = m_apiClient ? *m_apiClient : getIt().get<ApiClient>();
    const ApiResult result = co_await client.send(request);
    if (!result) {
        const ApiError &error = result.error();
        // A server error is the one kind shown to the user; other kinds, such as a timeout, are
        // only logged and do not interrupt the print with a toast.
        if (error.kind == ApiErrorKind::ServerError)
            CustomToast::showFailedCustomToast(l10n::tr("printer_setting_something_went_wrong"));
        else
            PrintLogger::logError(QStringLiteral("PrinterProvider.fetchMenuSections"),
                                  error.message + QStringLiteral("; printing with the stored sections"));
        emit changed();
        co_return;
    }
    const Json &body = result.value().body;
    // The rows are expected as JSON text inside the "data" field, so the reply is parsed twice. A
    // body without "data" gives null here and, unless its response code is "0", ends as a reply
    // without a list.
    const Json data = body.is_object() && body.contains("data") ? body.at("data") : Json();
    // Two replies mean that there are no sections: the text "[]" as data, or the response code "0"
    // as text.
    const bool noRows = (data.is_string() && data.get<std::string>() == "[]")
                        || (body.is_object() && body.contains("response_code") && body.at("response_code").is_string()
                            && body.at("response_code").get<std::string>() == "0");
    std::optional<Json> rows;
    if (!noRows && data.is_string())
        rows = jsonutil::parse(QString::fromStdString(data.get<std::string>()));
    if (noRows) {
        // Clears the downloaded list but not the box, so processSectionsForPrinting goes on
        // reading the rows stored earlier.
        m_downloadedSections.clear();
    } else if (!rows || !rows->is_array()) {
        PrintLogger::logError(
            QStringLiteral("PrinterProvider.fetchMenuSections"),
            QStringLiteral("the sections reply holds no list of sections; printing with the stored sections"));
    } else {
        // One bad row must not stop every ticket: it stays out of the store.
        m_downloadedSections = usableSectionRows(QList<Json>(rows->begin(), rows->end()),
                                                 QStringLiteral("PrinterProvider.fetchMenuSections"));
        localdb::LocalStore &store = m_store ? *m_store : getIt().get<localdb::LocalStore>();
        const localdb::Status stored = menu::storeSections(
            store.box<menu::MenuSection>(QString::fromLatin1(menu::kMenuSectionBox)), m_downloadedSections);
        // A failed write is only logged. getStoredData then reads whatever the box holds, so
        // grouping follows the stored rows and not the downloaded ones.
        if (!stored)
            PrintLogger::logError(QStringLiteral("PrinterProvider.fetchMenuSections"), stored.error());
        getStoredData();
    }
    emit changed();
}

// Sorts the items into sections by category and returns the sections in the order in which the
// stored rows first name them. With rows 1 Grill, 2 Bar, 3 Grill and items of categories 2, 3 and
// 9, the result is Grill with the second item, Bar with the first, and Others with the third.
KotSections TicketPrinter::processSectionsForPrinting(const QList<orders::OrderItemModel> &items)
{
    if (!AppPref::getSectionPrinter())
        return {};
    // Loads the rows anew on each call, so a ticket uses what the box holds at that moment.
    getStoredData();
    QHash<qint64, QString> sectionOfCategory;
    QHash<QString, QString> nameOfSection;
    QStringList sectionOrder;
    // Rows stored before they were checked may still be bad: those are skipped too.
    for (const Json &row :
         usableSectionRows(m_sectionRows, QStringLiteral("PrinterProvider.processSectionsForPrinting"))) {
        const Json &cate = row.at("cate_id");
        const Json &id = row.at("section_id");
        const Json &name = row.at("section_name");
        const QString sectionName = QString::fromStdString(name.get<std::string>());
        const QString sectionId = QString::fromStdString(id.get<std::string>());
        // A category listed in several rows belongs to the last of them, because insert replaces
        // the earlier value.
        sectionOfCategory.insert(cate.get<qint64>(), sectionName);
        nameOfSection.insert(sectionId, sectionName);
        // Only the first sight of an id sets its place; a section has one row per category and
        // would otherwise be listed repeatedly.
        if (!sectionOrder.contains(sectionId))
            sectionOrder.append(sectionId);
    }
    QHash<QString, QList<orders::OrderItemModel>> grouped;
    QList<orders::OrderItemModel> others;
    for (const orders::OrderItemModel &item : items) {
        const auto found = sectionOfCategory.constFind(item.itemCategoryId);
        if (found == sectionOfCategory.constEnd())
            others.append(item);
        else
            grouped[*found].append(item);
    }
    KotSections sections;
    QStringList done;
    for (const QString &id : std::as_const(sectionOrder)) {
        const QString name = nameOfSection.value(id);
        // Items are grouped by name, so two ids with one name share a group, and the done list
        // keeps that group from being printed twice. A section without items gets no heading.
        if (grouped.contains(name) && !done.contains(name)) {
            sections.append({name, grouped.value(name)});
            done.append(name);
        }
    }
    // Placed last and left out when empty. If no usable rows exist, all items come out under this
    // one heading, so none is lost from the ticket.
    if (!others.isEmpty())
        sections.append({QStringLiteral("Others"), others});
    return sections;
}

// The lambda holds its own copies of the ticket data, because the job may start long after the
// caller has returned. It also holds this, so the printer must still exist when its turn comes.
QCoro::Task<> TicketPrinter::printKotNew(QString kotId, PrintingObj data, bool printLabels)
{
    // Not a coroutine itself, as printBillNew.
    return m_queue.enqueue(
        [this, kotId, data, printLabels](PrintQueue::Turn turn) { return runKotJob(kotId, data, printLabels, turn); });
}

QCoro::Task<> TicketPrinter::runKotJob(QString kotId, PrintingObj data, bool printLabels, PrintQueue::Turn turn)
{
    {
        // Jobs can overlap, since turn.pass() below lets the next one start early. With A and B
        // running the count is 2; when A ends it is 1 and the printing flag stays up, and B's end
        // brings it to 0 and lowers it.
        ++m_kotJobsRunning;
        setKotPrinting(true);
        try {
            // Fetched once per job and before any ticket is built, so all tickets of the job can
            // use the refreshed rows.
            if (AppPref::getSectionPrinter())
                co_await fetchMenuSections();
            std::vector<QCoro::Task<>> printing;
            if (AppPref::getIsSeparateKotForEachItem()) {
                // Built before the co_await: GCC cannot keep a braced list across it.
                QList<PrintingObj> tickets;
                // Two items and one deal make three tickets, each holding a single entry. An item
                // with a quantity of 3 is still one entry and so one ticket.
                for (const orders::OrderItemModel &item : data.items) {
                    QList<orders::OrderItemModel> one;
                    one.append(item);
                    tickets.append(data.copyWith(one, QList<orders::OrderDealModel>()));
                }
                for (const orders::OrderDealModel &deal : data.deals) {
                    QList<orders::OrderDealModel> one;
                    one.append(deal);
                    tickets.append(data.copyWith(QList<orders::OrderItemModel>(), one));
                }
                // A QCoro task runs at once up to its first wait, and printKotOrdersNew has none
                // before its dispatch calls. Those calls have therefore been made when push_back
                // returns, which is what lets the turn be passed below.
                for (const PrintingObj &ticket : std::as_const(tickets))
                    printing.push_back(printKotOrdersNew(kotId, ticket));
            } else {
                printing.push_back(printKotOrdersNew(kotId, data));
            }
            // Already inside the queue: the unqueued routine, never a new job.
            if (printLabels)
                printing.push_back(m_labels.printLabelsUnqueued(kotId, data));
            // Every ticket and label is on its printer's line: the next job
            // may start while these wait for their printers.
            turn.pass();
            auto ending = whenAllEnded(std::move(printing));
            co_await std::move(ending);
        } catch (const std::exception &e) {
            const QString error = QString::fromUtf8(e.what());
            PrintLogger::logError(QStringLiteral("PrinterProvider.printKotNew"), error);
            qDebug().noquote() << "Error in printKotNew: " + error;
        }
        // Placed after the catch so that a job that failed with a standard exception is counted
        // down too; otherwise the printing flag would stay raised.
        if (--m_kotJobsRunning == 0)
            setKotPrinting(false);
    }
}

// Gathers what is the same on all tickets into one KotInputs, then copies it for each kitchen
// printer and adds that printer's items, sections and paper width.
QCoro::Task<> TicketPrinter::printKotOrdersNew(QString kotId, PrintingObj data)
{
    if (!m_printers.hasAvailablePrinters())
        co_return;
    KotInputs shared;
    shared.orderDate = AppUtils::formatDateString(data.deliveryDatetime);
    shared.customerName = data.customer.userName;
    shared.deliveryAddress = data.customer.userAddress;
    const std::optional<QString> tableLabel = m_ticketTables ? m_ticketTables->tableLabel(data.tableNo) : std::nullopt;
    // The raw table number is printed when there is no table source or it knows no label for this
    // table.
    shared.table = tableLabel.value_or(data.tableNo);
    const QString method = data.orderDetails.deliveryMethod;
    shared.orderType = method == QLatin1String("Home Delivery") ? QStringLiteral("Delivery") : method;
    shared.isPreOrder = data.isPreOrder();
    shared.placedTime = orDate(data.placedOrderTime, shared.orderDate);
    shared.dueTime = orDate(data.orderDeliveryTime, shared.orderDate);
    if (AppPref::getIsReadyTimeOnKot()) {
        const auto ready = AppUtils::tryParseDateTime(data.readyTime);
        // A ready time that cannot be parsed is printed as it was received instead of being
        // dropped.
        shared.readyTime = ready ? AppUtils::formatDateTime(*ready, QStringLiteral("hh:mm a")) : data.readyTime;
    }
    shared.shopName = AppPref::getShopName().value_or(QString());
    shared.captainName = data.captainName;
    shared.orderNote = data.orderNotes;
    shared.deals = data.deals;
    shared.extraIndicator = AppPref::getExtraIndicator();
    shared.markExtras = AppPref::getIsExtraIndicator();
    shared.printGroupNames = AppPref::getIsPrintExtraCategoryName();
    shared.printShopName = AppPref::getIsResName();
    shared.printOrderTime = AppPref::getIsOrderTime();
    shared.printPoweredBy = AppPref::getIsPowered();
    shared.strikeReducedQty = AppPref::getIsStrikeReducedQtyOnKot();
    shared.printBySection = AppPref::getSectionPrinter();
    shared.theme = m_printers.buildPrintTheme().value_or(printpage::Theme{});
    shared.ticketNumber = kotId;
    shared.fontScale = m_content.fontSizeForPrint();
    const PrintLabelFormat fmt = m_printers.currentLabelFormat();
    shared.primaryLabels = fmt.primary();
    shared.secondaryLabels = fmt.secondary();
    shared.primaryRtl = fmt.primaryRtl();
    shared.secondaryRtl = fmt.secondaryRtl();

    std::vector<QCoro::Task<bool>> prints;
    // The list is read once, before the loop begins. An entry that cannot be read makes
    // readSavedPrinters throw at this point, so no printer gets a ticket from this call.
    for (const PrinterConfig &printer : readSavedPrinters()) {
        // The label role wins: a printer marked for both kitchen tickets and labels gets no ticket
        // here.
        if (!printer.kot || printer.label)
            continue;
        QList<orders::OrderItemModel> items;
        for (const orders::OrderItemModel &item : data.items)
            if (printer.categories.isEmpty() || printer.categories.contains(QString::number(item.orderItemId)))
                items.append(item);
        // Deals are not filtered by printer, so a printer without matching items still prints a
        // ticket when the order has deals.
        if (items.isEmpty() && data.deals.isEmpty())
            continue;
        // A fresh copy for each printer, so the items and sections of one do not carry over to the
        // next.
        KotInputs in = shared;
        in.items = items;
        // From this printer's own items, so a drinks printer shows no food.
        in.sections = processSectionsForPrinting(items);
        in.is80mm = printer.is80MM;
        // Started without waiting, so a slow printer does not hold back the tickets of the others;
        // the wait for all of them follows the loop.
        prints.push_back(m_printers.dispatchToHardware(kotDocument(in), printer, DispatchOptions()));
    }
    auto printing = whenAllPrinted(std::move(prints));
    co_await std::move(printing);
}

}   // namespace print
