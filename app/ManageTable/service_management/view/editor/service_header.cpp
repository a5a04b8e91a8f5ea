/*
 * Builds the title band of a service card and keeps its buttons in step with the table selection.
 * Clicks go straight to the callbacks passed in, so the header itself changes no data. The
 * selection lives in the shared editor state; each change announced there or by the add state runs
 * refresh(), which sets the visibility of edit, move and delete, while the two add buttons stay
 * visible.
 */
#include "ManageTable/service_management/view/editor/service_header.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/editor/editor_actions.h"
#include "ManageTable/service_management/view/forms/editor_controls.h"
#include "localization/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace managetable {

ServiceHeader::ServiceHeader(EditorContext context, shop::ServiceModel service, Actions actions, QWidget *parent)
    : QWidget(parent), m_context(context), m_service(std::move(service))
{
    setObjectName(QStringLiteral("ServiceHeader"));
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    // Reads the member, since the service parameter has already been moved from.
    auto *title = new QLabel(editoractions::serviceTitle(m_service), this);
    title->setObjectName(QStringLiteral("title"));
    title->setProperty("role", "sectionHeading");
    row->addWidget(title);
    row->addStretch(1);

    // Names the button and copies the action into its click handler, so the Actions struct need
    // not outlive the constructor. An empty action makes the click do nothing.
    const auto wire = [this](QPushButton *button, const char *name, std::function<void()> action) {
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, [action] {
            if (action)
                action();
        });
        return button;
    };
    m_edit = wire(editIconButton(this), "edit", actions.edit);
    m_move = wire(moveIconButton(this), "move", actions.move);
    m_addBulk = wire(CustomButton(l10n::tr("manage_table_add_bulk"), this), "addBulk", actions.addBulk);
    m_addSingle = wire(CustomButton(l10n::tr("manage_table_add_single"), this), "addSingle", actions.addSingle);
    m_delete = wire(deleteIconButton(this), "delete", actions.remove);
    // The shared controls draw their own faces; until they do, say what they are.
    if (m_edit->text().isEmpty() && m_edit->icon().isNull())
        m_edit->setText(QStringLiteral("\u270E"));
    if (m_move->text().isEmpty() && m_move->icon().isNull())
        m_move->setText(QStringLiteral("\u2725 ") + l10n::tr("manage_table_move_to_floor"));
    if (m_delete->text().isEmpty() && m_delete->icon().isNull())
        m_delete->setText(QStringLiteral("\u2716"));
    for (QPushButton *button : {m_edit, m_move, m_addBulk, m_addSingle, m_delete})
        row->addWidget(button);

    connect(&m_context.editor, &BaseProvider::changed, this, &ServiceHeader::refresh);
    connect(&m_context.addState, &BaseProvider::changed, this, &ServiceHeader::refresh);
    // Sets the initial visibility, as no change signal has arrived yet.
    refresh();
}

void ServiceHeader::refresh()
{
    // Only selected tables of this service count: with none, all three buttons hide; with one, all
    // three show; with two, edit hides while move and delete stay.
    const qsizetype selected = editoractions::selectedOf(m_service, m_context.editor.selectedTableIds()).size();
    m_edit->setVisible(selected == 1);
    m_move->setVisible(selected >= 1);
    m_delete->setVisible(selected >= 1);
}

}   // namespace managetable
