#pragma once

// The dining area as the table map shows it offline: services with their
// tables (shape, place and live order state), floors, and a flat table
// record that is registered but never written.

#include "core/local_db/managed_object.h"
#include "core/local_db/value.h"
#include "core/local_db/record_adapter.h"
#include "core/utils/json_utils.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace shop {

inline constexpr char kServiceBox[] = "services";
inline constexpr char kFloorBox[] = "floors";
inline constexpr char kTableListBox[] = "offlineTableListDatabase";

enum class ServiceShape { square, hexagon, circle, rectangle };

// "ServiceShape.square" and so on; the part after the point is the server's word.
QString serviceShapeText(ServiceShape shape);
QString serverWord(ServiceShape shape);
// Any other or a missing word is a square.
ServiceShape shapeFromServerWord(const QString &word);

struct TableChild {
    QString id;
    QString tableNumber;
    std::optional<int> number;   // seats
    std::optional<QString> floor;
    ServiceShape shape = ServiceShape::square;
    std::optional<double> positionX;
    std::optional<double> positionY;
    std::optional<double> width;
    std::optional<double> height;
    // The live order state.
    QString status = QStringLiteral("Available");
    QString time;
    QString date;
    QString customerName;
    QString customerContactNo;
    QList<localdb::Map> orderListWithKot;
    localdb::Value activeOrderId = localdb::Value(QString());
    QString isReserved;
    QList<localdb::Map> reservationObj;
    bool isSync = false;
    QString shopId;
    QString customerEmail;
    QString captainName;
    QString isOrderSettled;
    QString splitAmt = QStringLiteral("0");
    localdb::Value splitOrderId = localdb::Value(QString());
    localdb::Value isSplit = localdb::Value(QStringLiteral("false"));
    localdb::Value isOnlineOrder = localdb::Value(QStringLiteral("false"));
    localdb::Value categoryName = localdb::Value(QString());
    localdb::Value categoryId = localdb::Value(QString());
    localdb::Value noOfPerson = localdb::Value(QString());
    localdb::Value orderTotalAmount = localdb::Value(QString());
    QString orderPersonName;

    TableChild() = default;
    TableChild(QString id, ServiceShape shape, QString tableNumber)
        : id(std::move(id)), tableNumber(std::move(tableNumber)), shape(shape)
    {
    }

    friend bool operator==(const TableChild &, const TableChild &) = default;
};

struct ServiceModel : localdb::ManagedObject<ServiceModel> {
    QString serviceType;   // "Resturant", "Hotel", "Stadium" or "Custom"
    QString serviceId;
    std::optional<QString> icon;
    QString childName;
    QList<TableChild> tables;
    QString sectionName;

    // The key in the box: the name, and " / " and the section when there is one.
    QString boxKey() const;
    QString toString() const;

    friend bool operator==(const ServiceModel &, const ServiceModel &) = default;
};

// Where the table a number names lies in services listed in box order:
// where `floor` is given, the table with the number on that floor (a table
// without a floor lies on "1"); otherwise, or when that floor has none, the
// first table with the number that is in use, else the first with the
// number. The lookups by number and the carrying of live state over a
// download both go by it.
struct TablePlace {
    qsizetype service = 0;
    qsizetype table = 0;
};
std::optional<TablePlace> tableNamed(const QList<ServiceModel> &services, const QString &tableNumber,
                                     const std::optional<QString> &floor = std::nullopt);
// In use: it has orders, a status other than "Available" or a customer name.
bool isTableInUse(const TableChild &table);

// The table a number names (tableNamed), in box order.
struct TableInfo {
    QString childName;
    QString sectionName;
    std::optional<QString> floor;
    QString status;
    std::optional<QString> orderId;   // no value for an empty or absent id
};
std::optional<TableInfo> tableInfo(const localdb::TypedBox<ServiceModel> &box, const QString &tableNumber);
// Sets the status and active order of the table the number names and saves
// its service; false when no table has the number.
localdb::Result<bool> setTableStatus(localdb::TypedBox<ServiceModel> box, const QString &tableNumber,
                                     const QString &status, const localdb::Value &orderId);
QStringList tablesOnHold(const localdb::TypedBox<ServiceModel> &box);
// The status shown for a group of merged tables.
QString combinedStatus(const QStringList &statuses);

// Whether a download keeps this terminal's positions and sizes of tables.
enum class Placement { keepStored, takeServer };

// The server's table list with what this terminal knows kept: positions and
// sizes by table id (unless `placement` says the server's win), and the live
// order state of tables that are in use by (floor, number), or by number
// where the floor is unknown or the table moved, each to the table that
// tableNamed() will find in the box. Tables that are no longer listed are
// dropped; new ones keep what the server gave them.
QList<ServiceModel> carryOverTableState(const QList<ServiceModel> &stored, QList<ServiceModel> fresh,
                                        Placement placement = Placement::keepStored);
// Replaces the stored services with the server's list, carried over as above.
// On failure to write, the stored services stay as they were.
localdb::Status refreshServices(localdb::TypedBox<ServiceModel> box, const QList<ServiceModel> &fresh);
// The same with the server's positions and sizes winning (an explicit sync).
localdb::Status resyncServices(localdb::TypedBox<ServiceModel> box, const QList<ServiceModel> &fresh);

struct OfflineFloorModel : localdb::ManagedObject<OfflineFloorModel> {
    int floorId = 0;
    QString floorName;
    int shopId = 0;

    // Snake-case keys first, then camel case. Throws textform::MapFormError
    // on a present value of the wrong kind.
    static OfflineFloorModel fromJson(const jsonutil::Json &json);
    jsonutil::Json toJson() const;

    friend bool operator==(const OfflineFloorModel &, const OfflineFloorModel &) = default;
};

// Fields without a meaning in the system; only index 1 is ever read.
struct OfflineTableListModel {
    std::array<QString, 6> texts;          // 0 to 5
    QList<localdb::Map> orders;            // 6
    localdb::Value value7;                 // 7
    QString text8;                         // 8
    QList<localdb::Map> reservations;      // 9
    bool flag10 = false;                   // 10
    std::array<QString, 5> texts11;        // 11 to 15
    std::array<localdb::Value, 7> any16;   // 16 to 22
    QString text23;                        // 23
    friend bool operator==(const OfflineTableListModel &, const OfflineTableListModel &) = default;
};

class ServiceShapeAdapter final : public localdb::EnumAdapter<ServiceShape> {
public:
    ServiceShapeAdapter();
};

class OfflineTableListModelAdapter final : public localdb::RecordAdapter<OfflineTableListModel> {
public:
    OfflineTableListModelAdapter();
    OfflineTableListModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const OfflineTableListModel &r) const override;
};

void registerTableAdapters(localdb::AdapterRegistry &adapters);

}   // namespace shop
