#pragma once

#include "ManageTable/live_map/read_only_floor_data.h"
#include "ManageTable/live_map/table_shape_widget.h"
#include "ManageTable/live_map/table_tap.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;

namespace managetable {

class MainPageProvider;

struct LiveMapServices {
    MainPageProvider *tables = nullptr;
    // Calls the action, for as long as the context lives, whenever the active orders change.
    std::function<void(QObject *context, std::function<void()> action)> onOrdersChanged;
    std::function<QList<orders::ActiveOrderModel>()> activeOrders;
    ReadOnlyFloorData::CombinedOrder combinedOrder;
    std::function<QList<shop::ServiceModel>()> services;
    std::function<void()> reloadActiveOrders;
    std::function<bool()> online;
    std::function<QString(double)> currency;
    // What a tap reaches; without one a tap does nothing.
    std::shared_ptr<TableTapTarget> tap;
    // Back to ordering after a tap that opened a table.
    std::function<void()> leave;
    // Opens the reservation list as a page of its own; none shows no button.
    std::function<void()> reservations;
    // The title bar's back arrow; none shows no arrow.
    std::function<void()> back;
    bool phone = false;
};

QColor statusColor(const QString &status);

// The live table map: floors, the service areas of the chosen floor with
// their tables coloured by status, merging and the legend.
class NewTableHomePage : public QWidget {
public:
    explicit NewTableHomePage(LiveMapServices services, QWidget *parent = nullptr);

    // Re-reads the state holders; tiles whose picture did not change are left alone.
    void rebuild();
    // Tiles repainted by the last rebuild.
    int repaintedTiles() const { return m_repainted; }
    TableShapeWidget *tileWidget(const QString &childId) const { return m_tiles.value(childId); }
    void tapTable(const QString &childId);
    void setTapTarget(std::shared_ptr<TableTapTarget> tap) { m_services.tap = std::move(tap); }
    // A long press on a merged table asks whether to split its group.
    QCoro::Task<> askToSplit(QString childId);
    void setLeave(std::function<void()> leave) { m_services.leave = std::move(leave); }

protected:
    void resizeEvent(class QResizeEvent *event) override;

private:
    void buildFloorStrip();
    void fitStripHeight();
    void placeSection(QWidget *area, const TableSectionData &section, int width);

    LiveMapServices m_services;
    QScrollArea *m_stripScroll = nullptr;
    QWidget *m_strip = nullptr;
    class QVBoxLayout *m_sectionsColumn = nullptr;
    QWidget *m_sectionsHost = nullptr;
    QWidget *m_empty = nullptr;
    QHash<QString, QPointer<QWidget>> m_sections;
    QHash<QString, QPointer<TableShapeWidget>> m_tiles;
    QHash<QString, TableTileData> m_tileData;
    QHash<QString, std::pair<QString, QList<QRectF>>> m_layouts;
    QHash<QString, QSizeF> m_layoutSizes;
    QString m_stripSignature;
    int m_repainted = 0;
    bool m_busy = false;
};

}   // namespace managetable
