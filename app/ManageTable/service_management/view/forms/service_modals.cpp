/*
 * Opens the table editor's dialogs. For a table form it first loads the shared add-table holder
 * from the service, then builds the form over it, links the form's close request to its host and
 * shows it. That order matters because SingleAdd reads its words and texts from the holder while
 * it is being constructed. Adding or editing on a wide screen uses the floating modal, while phone
 * editing and the combined add form use the plain dialog. The editor and holder are passed by
 * reference and must outlive the dialogs.
 */
#include "ManageTable/service_management/view/forms/service_modals.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/view/forms/both_add.h"
#include "ManageTable/service_management/view/forms/bulk_add.h"
#include "ManageTable/service_management/view/forms/edit_floor_dialog.h"
#include "ManageTable/service_management/view/forms/floating_modal.h"
#include "ManageTable/service_management/view/forms/forms_style.h"
#include "ManageTable/service_management/view/forms/single_add.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/responsive.h"

#include <QCoro/QCoroSignal>
#include <QDialog>
#include <QPointer>
#include <QVBoxLayout>

namespace managetable::ServiceModals {

namespace {

// New tables take the shape of the service's last table.
void prepare(AddServiceProvider &addState, const shop::ServiceModel &service)
{
    // A service with no tables sets no shape here, so the holder keeps the one it has after
    // selectService().
    addState.selectService(service.serviceType);
    if (!service.tables.isEmpty())
        addState.selectDesignType(service.tables.last().shape);
}

// The phone dialogs: a plain white card around the form.
QCoro::Task<> showPlainDialog(QWidget *context, QWidget *content)
{
    // The parent is the top-level window around `context`, or none when `context` is null.
    auto *dialog = new QDialog(context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("plainTableDialog"));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(16, 16, 16, 16);
    // The forms are created without a parent, so from here the dialog owns the form. This also
    // puts the dialog on the parent chain that closeHost() climbs.
    content->setParent(dialog);
    layout->addWidget(content);
    auto running = runDialog(dialog);
    co_await std::move(running);
}

// A template because closeRequested is declared by each form class, not by a common base.
// Connecting before the form has a host is fine, since closeHost() looks for one when the signal
// fires. The form is also the context object, so the connection ends with it.
template<typename Form>
Form *closingForm(Form *form)
{
    QObject::connect(form, &Form::closeRequested, form, [form](bool result) { formsstyle::closeHost(form, result); });
    return form;
}

// One dialog class serves both floor actions, and `kind` tells them apart. The returned task
// finishes when runDialog() does.
QCoro::Task<> showFloorModal(FloorModal::Kind kind, QWidget *context, MainPageProvider &editor, ApiRepository &api)
{
    auto running = runDialog(new FloorModal(kind, editor, api, context));
    co_await std::move(running);
}

}   // namespace

void showSingleAddModal(QWidget *context, MainPageProvider &editor, AddServiceProvider &addState, QSize screenSize,
                        const shop::ServiceModel &service)
{
    prepare(addState, service);
    // Starts the new table in the section of the service at hand. The edit path leaves the section
    // alone, as its form has no section field.
    addState.setSection(service.sectionName);
    auto *form = closingForm(new SingleAdd(editor, addState, false, std::nullopt, false));
    // The floating modal gets half the screen width: 1200 gives 600, and dividing by 2.0 keeps the
    // half for an odd width, so 1201 gives 600.5.
    showFloatingModal(context, form, l10n::tr("manage_table_add_single"), screenSize.width() / 2.0, addState);
}

void showBulkAddModal(QWidget *context, MainPageProvider &editor, AddServiceProvider &addState, QSize screenSize,
                      const shop::ServiceModel &service)
{
    prepare(addState, service);
    addState.setSection(service.sectionName);
    auto *form = closingForm(new BulkAdd(editor, addState, false));
    showFloatingModal(context, form, l10n::tr("manage_table_add_bulk"), screenSize.width() / 2.0, addState);
}

QCoro::Task<> showSingleEditModal(QWidget *context, MainPageProvider &editor, AddServiceProvider &addState,
                                  QSize screenSize, shop::ServiceModel service)
{
    prepare(addState, service);
    // This one flag picks both the form's layout and its host, so the narrow layout with its own
    // close button goes with the plain dialog, which adds no title or button of its own.
    const bool phone = Responsive::isMobileWidth(screenSize.width());
    auto *form = closingForm(new SingleAdd(editor, addState, true, service, phone));
    if (phone) {
        auto showing = showPlainDialog(context, form);
        co_await std::move(showing);
    } else {
        auto showing =
            showFloatingModal(context, form, l10n::tr("manage_edit_single"), screenSize.width() / 2.0, addState);
        co_await std::move(showing);
    }
}

QCoro::Task<> showAddModalMobile(QWidget *context, MainPageProvider &editor, AddServiceProvider &addState,
                                 shop::ServiceModel service)
{
    // Here only the service type is put into the holder. Shape and section are not set, and
    // BothAdd receives the whole service instead.
    addState.selectService(service.serviceType);
    const bool phone = Responsive::isMobile(context);
    auto showing = showPlainDialog(context, closingForm(new BothAdd(editor, addState, service, phone)));
    co_await std::move(showing);
}

QCoro::Task<> showAddFloorModal(QWidget *context, MainPageProvider &editor, ApiRepository &api)
{
    auto showing = showFloorModal(FloorModal::Kind::add, context, editor, api);
    co_await std::move(showing);
}

QCoro::Task<> showEditFloorModal(QWidget *context, MainPageProvider &editor, ApiRepository &api)
{
    auto showing = showFloorModal(FloorModal::Kind::edit, context, editor, api);
    co_await std::move(showing);
}

}   // namespace managetable::ServiceModals
