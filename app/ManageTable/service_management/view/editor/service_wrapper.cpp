/*
 * Presents one service on one floor, as a phone grid or as a card with header and canvas, the
 * choice being made once at construction. On the card, header clicks run the lambdas set up here,
 * which open the add dialogs or start the coroutines for edit, delete and move. Rectangles changed
 * on the canvas come back through a callback that writes them to the store under the service's box
 * key.
 */
#include "ManageTable/service_management/view/editor/service_wrapper.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/editor/delete_dialog.h"
#include "ManageTable/service_management/view/editor/editor_actions.h"
#include "ManageTable/service_management/view/editor/service_header.h"
#include "ManageTable/service_management/view/editor/table_layout.h"
#include "ManageTable/service_management/view/editor/table_layout_mobile.h"
#include "ManageTable/service_management/view/forms/service_modals.h"
#include "localization/app_keys.h"
#include "shared/responsive.h"

#include <QFrame>
#include <QVBoxLayout>

namespace managetable {

ServiceWrapper::ServiceWrapper(EditorContext context, shop::ServiceModel service, QString floorId, QWidget *parent)
    : QWidget(parent), m_context(context), m_service(std::move(service)), m_floorId(std::move(floorId))
{
    setObjectName(QStringLiteral("ServiceWrapper"));
    auto *outer = new QVBoxLayout(this);
    const QList<shop::TableChild> tables = editoractions::tablesOnFloor(m_service, m_floorId);
    // The parent is measured where there is one, because this widget has not been laid out yet.
    if (Responsive::isMobile(parent ? parent : this)) {
        outer->setContentsMargins(0, 0, 0, 0);
        m_phone = new TableLayoutMobile(m_context, tables, m_service, this);
        outer->addWidget(m_phone);
        // On a phone the header and canvas stay null, and on the card the phone grid does, so
        // users of the accessors must check.
        return;
    }
    outer->setContentsMargins(10, 10, 10, 10);
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("serviceCard"));
    card->setProperty("role", "serviceCard");
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    ServiceHeader::Actions actions;
    // The service is looked up in the store at the click, since m_service is a copy taken when the
    // card was built.
    actions.addBulk = [this] {
        ServiceModals::showBulkAddModal(this, m_context.editor, m_context.addState, window()->size(),
                                        editoractions::storedService(m_context.store, m_service));
    };
    actions.addSingle = [this] {
        ServiceModals::showSingleAddModal(this, m_context.editor, m_context.addState, window()->size(),
                                          editoractions::storedService(m_context.store, m_service));
    };
    // A click handler cannot await, so the task is handed to QCoro::connect with nothing left to
    // do at its end.
    actions.edit = [this] { QCoro::connect(handleEdit(), this, [] {}); };
    actions.remove = [this] { QCoro::connect(handleDelete(), this, [] {}); };
    actions.move = [this] { QCoro::connect(handleMove(), this, [] {}); };
    m_header = new ServiceHeader(m_context, m_service, std::move(actions), card);
    column->addWidget(m_header);
    // The store outlives the canvas, which commits what is pending when it goes.
    localdb::LocalStore &store = m_context.store;
    const QString key = m_service.boxKey();
    // The callback captures the store and a copy of the key, not this: the canvas is destroyed as
    // a child, after the wrapper's own members are gone, and may still commit then.
    m_canvas = new TableLayout(
        m_context, m_service, m_floorId, tables,
        [&store, key](const QHash<QString, QRectF> &rects) { editoractions::storePositions(store, key, rects); }, card);
    column->addWidget(m_canvas);
    outer->addWidget(card);
}

QCoro::Task<> ServiceWrapper::handleEdit()
{
    co_await editoractions::editSelected(m_context, this, m_service);
}

QCoro::Task<> ServiceWrapper::handleDelete()
{
    co_await editoractions::deleteSelected(m_context, this, m_service);
}

QCoro::Task<> ServiceWrapper::handleMove()
{
    // The prompt is built before the await: GCC 12 refuses a braced list inside a co_await call.
    const QString prompt = l10n::fillTokens(l10n::tr("manage_table_please_select_word_to_move"),
                                            {{"{word}", serviceWord(m_service.serviceType, false)}});
    // The prompt is a local of this coroutine, so it stays alive until the move has finished.
    auto moving = editoractions::moveSelected(m_context, this, m_service, prompt);
    co_await std::move(moving);
}

}   // namespace managetable
