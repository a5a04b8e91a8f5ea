/*
 * Builds the strip above the service cards: a button that starts a sync, on a phone a help button
 * if that entry is offered, and a scrolling row of floor chips. A chip does not mark itself when
 * clicked; it hands its floor id to the editor state, whose signals lead back to rebuild(), and
 * that draws the row from the state. A signature of what is on show lets signals that change
 * nothing here pass without touching the widgets.
 */
#include "ManageTable/service_management/view/editor/floor_list.h"

#include "ManageTable/live_map/floor_chip.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "localization/app_localizations.h"
#include "shared/navigation/app_registry.h"
#include "shared/responsive.h"
#include "shared/app_bars/chrome_pictures.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace managetable {

FloorList::FloorList(EditorContext context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("FloorList"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 8, 10, 0);
    outer->setSpacing(16);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *sync = new QPushButton(QStringLiteral("\u27F3 ") + l10n::tr("sync_tables"), this);
    sync->setObjectName(QStringLiteral("syncTables"));
    sync->setProperty("variant", "filledAction");
    connect(sync, &QPushButton::clicked, this, [this] { QCoro::connect(m_context.editor.syncWithAPI(), this, [] {}); });
    buttons->addWidget(sync);
    // The parent is asked when there is one, as this strip is still under construction and not
    // laid out. The answer is taken once; MainPage makes a new strip when the layout switches.
    if (Responsive::isMobile(parent ? parent : this) && nav::registry().offers(nav::Id::VideoHelp)) {
        auto *help = new QToolButton(this);
        help->setObjectName(QStringLiteral("videoHelp"));
        help->setIcon(chrome::pictureIcon(QStringLiteral("video_help"), 25, std::nullopt));
        help->setIconSize(QSize(25, 25));
        help->setAutoRaise(true);
        connect(help, &QToolButton::clicked, this,
                [] { nav::registry().callIfOffered<nav::Id::VideoHelp>(QStringLiteral("Manage Table")); });
        buttons->addWidget(help);
    }
    buttons->addStretch(1);
    outer->addLayout(buttons);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chips = new QWidget(scroll);
    // The constructor installs the layout on m_chips. rebuild() casts it back to QHBoxLayout, so
    // it has to stay that type.
    new QHBoxLayout(m_chips);
    m_chips->layout()->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(m_chips);
    scroll->setFixedHeight(48);
    outer->addWidget(scroll);
    connect(&m_context.editor, &MainPageProvider::floorsChanged, this, &FloorList::rebuild);
    connect(&m_context.editor, &BaseProvider::changed, this, &FloorList::rebuild);
    rebuild();
}

void FloorList::rebuild()
{
    // With floor 2 selected, the floors 1 "Hall" and 2 "Roof" give "2|1:Hall|2:Roof". A new
    // selection, a renamed floor or another order each alters the text and so leads to a rebuild.
    QString signature = m_context.editor.selectedFloorId();
    for (const shop::OfflineFloorModel &floor : m_context.editor.floors())
        signature += QLatin1Char('|') + QString::number(floor.floorId) + QLatin1Char(':') + floor.floorName;
    if (signature == m_signature)
        return;
    m_signature = signature;
    auto *row = static_cast<QHBoxLayout *>(m_chips->layout());
    // takeAt() gives up the layout item but not its widget, so both are disposed of here. The
    // chips go on a later turn because a chip's own click can lead here through selectFloor().
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    row->setSpacing(8);
    MainPageProvider &editor = m_context.editor;
    for (const shop::OfflineFloorModel &floor : editor.floors()) {
        const QString id = QString::number(floor.floorId);
        QPushButton *chip = floorChip(floor.floorName, id == editor.selectedFloorId(), m_chips);
        chip->setObjectName(QStringLiteral("floor-") + id);
        connect(chip, &QPushButton::clicked, this, [&editor, id] { editor.selectFloor(id); });
        row->addWidget(chip);
    }
    row->addStretch(1);
}

}   // namespace managetable
