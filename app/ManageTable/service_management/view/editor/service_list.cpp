/*
 * Shows a scrollable column of service cards for the selected floor, read afresh from the local
 * store. A change signal from the editor, add or move state leads to refresh(), which queues one
 * check for the next event loop pass. That check compares signature(), a text built from the floor
 * and the stored services, with the one kept from the last build, and calls rebuild() only if they
 * differ. Every rebuild replaces all the cards, so pointers from wrappers() or emptyPicture() must
 * not be kept across one.
 */
#include "ManageTable/service_management/view/editor/service_list.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/controllers/service_provider.h"
#include "ManageTable/service_management/view/editor/editor_actions.h"
#include "ManageTable/service_management/view/editor/service_wrapper.h"
#include "core/local_db/local_store.h"
#include "shared/svg_picture.h"

#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace managetable {

namespace {

// The box is opened before each read, so callers need no earlier setup.
QList<shop::ServiceModel> storedServices(localdb::LocalStore &store)
{
    const QString name = QString::fromLatin1(shop::kServiceBox);
    store.openBox(name);
    return store.box<shop::ServiceModel>(name).values();
}

// A missing value reads "-" and so stays distinct from a stored 0. Numbers keep six significant
// digits: 100.0001 and 100.0002 both read "100" and count as equal.
QString optionalText(const std::optional<double> &value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

}   // namespace

ServiceList::ServiceList(EditorContext context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("ServiceList"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_content = new QWidget(scroll);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(8, 8, 8, 8);
    scroll->setWidget(m_content);
    outer->addWidget(scroll);
    // The store has no change notices of its own: every holder that writes
    // the services announces it.
    for (BaseProvider *holder :
         {static_cast<BaseProvider *>(&m_context.editor), static_cast<BaseProvider *>(&m_context.addState),
          static_cast<BaseProvider *>(&m_context.move)})
        connect(holder, &BaseProvider::changed, this, &ServiceList::refresh);
    rebuild();
}

// A change to a field left out of this text triggers no rebuild, so whatever else the cards come
// to depend on has to be added here.
QString ServiceList::signature() const
{
    QString text = m_context.editor.selectedFloorId();
    for (const shop::ServiceModel &service : storedServices(m_context.store)) {
        text += QLatin1Char('|') + service.boxKey() + QLatin1Char(':') + service.serviceType;
        for (const shop::TableChild &table : service.tables)
            text += QLatin1Char(';') + table.id + QLatin1Char(',') + table.tableNumber + QLatin1Char(',')
                    + table.floor.value_or(QString()) + QLatin1Char(',') + QString::number(int(table.shape))
                    + QLatin1Char(',') + QString::number(table.number.value_or(-1)) + QLatin1Char(',')
                    + optionalText(table.positionX) + QLatin1Char(',') + optionalText(table.positionY)
                    + QLatin1Char(',') + optionalText(table.width) + QLatin1Char(',') + optionalText(table.height);
    }
    return text;
}

void ServiceList::refresh()
{
    // Later: the change may come from inside a card that a rebuild removes.
    if (m_queued)
        return;
    // Several changes before the timer fires share one check. The timer is bound to this widget,
    // so it does not fire after the list is gone.
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the check, so that a change announced during the rebuild can queue
        // another one.
        m_queued = false;
        if (signature() != m_signature)
            rebuild();
    });
}

void ServiceList::rebuild()
{
    m_signature = signature();
    // takeAt() hands over the layout item, which is deleted at once. Its widget is hidden
    // immediately but deleted later, as its own code may still be running.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_empty = nullptr;
    m_wrappers.clear();
    const QString floorId = m_context.editor.selectedFloorId();
    int shown = 0;
    for (const shop::ServiceModel &service : storedServices(m_context.store)) {
        // A service without tables on this floor gets no card and does not count as shown.
        if (editoractions::tablesOnFloor(service, floorId).isEmpty())
            continue;
        auto *wrapper = new ServiceWrapper(m_context, service, floorId, m_content);
        m_wrappers.append(wrapper);
        m_column->addWidget(wrapper);
        ++shown;
    }
    if (shown == 0) {
        auto *picture = new QLabel(m_content);
        picture->setObjectName(QStringLiteral("noTables"));
        const QPixmap pixmap = svgPixmap(QStringLiteral("assets/table/images/no_table_add.svg"), QSize(240, 240));
        if (pixmap.isNull())
            picture->setText(QStringLiteral("\u2395"));
        else
            picture->setPixmap(pixmap);
        picture->setAlignment(Qt::AlignCenter);
        m_column->addWidget(picture, 1);
        m_empty = picture;
    } else {
        // The stretch takes up the spare height, keeping the cards at the top.
        m_column->addStretch(1);
    }
}

}   // namespace managetable
