#pragma once

#include "ManageTable/core/providers/base_provider.h"
#include "ManageTable/models/table_api_models.h"
#include "core/local_db/box_key.h"
#include "local_database_source/models/shop/table_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace localdb {
class LocalStore;
}

namespace managetable {

class ApiRepository;

// The add and edit forms of the table editor: creates tables (one, or a
// numbered run with a prefix or postfix) on the server and files them in
// box "services", checks table numbers for duplicates across the whole
// restaurant, saves an edited table and stores pickup counters. Everything
// the user is told goes into the three error texts.
class AddServiceProvider : public BaseProvider {
    Q_OBJECT

public:
    // The longest run one bulk add may create.
    static constexpr int kMaxRun = 500;

    struct DesignOption {
        QString path;
        QString selectedPath;
        shop::ServiceShape value;
    };

    AddServiceProvider(ApiRepository &repository, localdb::LocalStore &store, QObject *parent = nullptr);

    static QList<DesignOption> designOptions();
    // The refusal of a run longer than kMaxRun; none for a shorter one.
    static std::optional<QString> runCapError(qint64 from, qint64 to);

    int page() const { return m_page; }
    // The add-service screen's pager follows changed().
    void setPage(int page);

    // The form's texts.
    QString tableNo() const { return m_tableNo; }
    void setTableNo(const QString &text) { m_tableNo = text; }
    QString persons() const { return m_persons; }
    void setPersons(const QString &text) { m_persons = text; }
    QString from() const { return m_from; }
    void setFrom(const QString &text) { m_from = text; }
    QString to() const { return m_to; }
    void setTo(const QString &text) { m_to = text; }
    QString prefix() const { return m_prefix; }
    void setPrefix(const QString &text) { m_prefix = text; }
    QString postfix() const { return m_postfix; }
    void setPostfix(const QString &text) { m_postfix = text; }
    QString section() const { return m_section; }
    void setSection(const QString &text) { m_section = text; }
    QString pickupCounter() const { return m_pickupCounter; }
    void setPickupCounter(const QString &text) { m_pickupCounter = text; }

    std::optional<QString> selectedService() const { return m_selectedService; }
    QString tableType() const { return m_tableType; }
    shop::ServiceShape designType() const { return m_designType; }
    QString preOrPost() const { return m_preOrPost; }
    std::optional<QString> tableNoError() const { return m_tableNoError; }
    std::optional<QString> fromNoError() const { return m_fromNoError; }
    std::optional<QString> sectionError() const { return m_sectionError; }

    void selectService(const std::optional<QString> &type);
    // "single" or "multiple".
    void selectTableType(const QString &type);
    void selectDesignType(shop::ServiceShape shape);
    // "pre" or "post".
    void selectPreOrPost(const QString &value);
    void setTableNoError(const std::optional<QString> &text);
    void setFromNoError(const std::optional<QString> &text);
    void setSectionError(const std::optional<QString> &text);

    // Creates the table or run on the floor (1 when the id is no number).
    // Throws after placing the reason in an error text.
    QCoro::Task<> addTable(QString floorId);
    // Saves the number and person count of one table of a stored service;
    // throws with the reason in tableNoError().
    QCoro::Task<> updateTable(QString childId, shop::ServiceModel service);
    // Throws "child "7" already exists" (or the several-numbers text), also
    // placed in the error text of the current mode.
    void validateTableNumbers(const QStringList &numbers, const QString &excludeTableId = {});
    bool isTableNumberExists(const QString &number, const QString &excludeTableId) const;
    QCoro::Task<> addPickupCounter();
    // Replace or drop the counter stored under `key` of box "pickup_counter";
    // a key no longer there fails and changes nothing.
    QCoro::Task<> updatePickupCounter(localdb::BoxKey key, QString instructions);
    QCoro::Task<> deletePickupCounter(localdb::BoxKey key);
    void resetFields();

private:
    localdb::TypedBox<shop::ServiceModel> servicesBox() const;
    QStringList numbersToAdd();
    [[noreturn]] void failIn(std::optional<QString> &field, const QString &text);
    std::optional<QString> &modeError();
    QCoro::Task<> fileNewTables(QList<AddTable> created);

    ApiRepository &m_repository;
    localdb::LocalStore &m_store;
    int m_page = 0;
    QString m_tableNo;
    QString m_persons;
    QString m_from;
    QString m_to;
    QString m_prefix;
    QString m_postfix;
    QString m_section;
    QString m_pickupCounter;
    std::optional<QString> m_selectedService;
    QString m_tableType = QStringLiteral("single");
    shop::ServiceShape m_designType = shop::ServiceShape::square;
    QString m_preOrPost = QStringLiteral("pre");
    std::optional<QString> m_tableNoError;
    std::optional<QString> m_fromNoError;
    std::optional<QString> m_sectionError;
};

}   // namespace managetable
