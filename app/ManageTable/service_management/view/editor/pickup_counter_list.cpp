/*
 * Shows the stored pickup counters in a grid of three columns, with buttons for QR download, edit
 * and delete in the last. Rows are read from the "pickup_counter" box together with their keys;
 * edits and deletions go by key to the add state, and its changed signal makes rebuild() read the
 * box again. Both run as coroutines that ask in a dialog first and then check that the list still
 * exists. Their failures end in reportFailure(), which logs them and shows a toast.
 */
#include "ManageTable/service_management/view/editor/pickup_counter_list.h"

#include "ManageTable/data/repositories/api_repository.h"
#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/editor/delete_dialog.h"
#include "ManageTable/service_management/view/forms/editor_controls.h"
#include "ManageTable/service_management/view/forms/limited_text_field.h"
#include "admin_module/download_qr/export/downlode_qr_helper.h"
#include "admin_module/download_qr/state/download_qr_page_provider.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QDebug>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace managetable {

namespace {

// The instructions of one counter, edited as the add page edits them:
// counted against 100, never cut, and not saved empty.
class PickupCounterEditDialog : public QDialog {
public:
    PickupCounterEditDialog(const QString &instructions, QWidget *parent) : QDialog(parent), m_text(instructions)
    {
        setObjectName(QStringLiteral("pickupCounterEditDialog"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);
        LimitedTextField::Options options;
        options.label = l10n::tr("manage_table_instructions_where_order_can_be_picked_up");
        options.hint = l10n::tr("manage_table_enter_instructions");
        options.maxLength = 100;
        options.filters = QList<InputFilter>{};
        // m_save is created further down, so this relies on the field not reporting a change while
        // it is being constructed. Blank text such as "   " disables saving, whereas " door " can
        // be saved and is returned with its spaces.
        options.onChanged = [this](const QString &) { m_save->setEnabled(!m_text.trimmed().isEmpty()); };
        // The field has no copy to hand back at the end: it reads and writes m_text through these
        // two functions, so text() is current at any moment.
        auto *field = new LimitedTextField({[this] { return m_text; }, [this](const QString &text) { m_text = text; }},
                                           options, this);
        field->setObjectName(QStringLiteral("instructionsField"));
        column->addWidget(field);
        auto *buttons = new QHBoxLayout;
        auto *cancel = new QPushButton(l10n::tr("manage_table_cancel"), this);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        m_save = new QPushButton(l10n::tr("manage_table_save"), this);
        m_save->setObjectName(QStringLiteral("saveButton"));
        // No change has been reported yet, so the state for the initial text is set by hand; a
        // counter with blank instructions opens with saving disabled.
        m_save->setEnabled(!m_text.trimmed().isEmpty());
        buttons->addWidget(cancel, 1);
        buttons->addWidget(m_save, 1);
        column->addLayout(buttons);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    }

    const QString &text() const { return m_text; }

private:
    QString m_text;
    QPushButton *m_save = nullptr;
};

// Runs a change of the holder; a failure keeps the list as it was and says so.
QCoro::Task<> reportFailure(QCoro::Task<> changing)
{
    // The task is a by-value parameter and so lives in this coroutine's frame until it is done.
    // The exception ends here, which means a caller that awaits this carries on after a failure
    // too.
    try {
        co_await std::move(changing);
    } catch (...) {
        qWarning().noquote() << "pickup counter:" << failureText(std::current_exception());
        CustomToast::showFailedCustomToast(l10n::tr("manage_table_pickup_counter_not_saved"));
    }
}

}   // namespace

QList<std::pair<localdb::BoxKey, QString>> storedPickupCounterEntries(localdb::LocalStore &store)
{
    const QString name = QStringLiteral("pickup_counter");
    // The box is opened on each call, before it is asked for, so callers need not have opened it.
    store.openBox(name);
    const localdb::TypedBox<QString> box = store.box<QString>(name);
    QList<std::pair<localdb::BoxKey, QString>> counters;
    for (const localdb::BoxKey &key : box.keys()) {
        // A key that yields no value is left out, so the result can be shorter than the list of
        // keys.
        if (std::optional<QString> text = box.get(key))
            counters.append({key, *text});
    }
    return counters;
}

// Same order as the entries, without the keys; counters with equal text stay separate items.
QStringList storedPickupCounters(localdb::LocalStore &store)
{
    QStringList counters;
    for (const auto &[key, text] : storedPickupCounterEntries(store))
        counters.append(text);
    return counters;
}

PickupCounterList::PickupCounterList(EditorContext context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("PickupCounterList"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(0);
    m_grid->setVerticalSpacing(8);
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, 1);
    outer->addLayout(m_grid);
    outer->addStretch(1);
    connect(&m_context.addState, &BaseProvider::changed, this, &PickupCounterList::rebuild);
    rebuild();
}

void PickupCounterList::rebuild()
{
    const QList<std::pair<localdb::BoxKey, QString>> counters = storedPickupCounterEntries(m_context.store);
    // The add state also signals changes that have nothing to do with counters, and an equal list
    // then keeps the widgets. The count matters on the first call: with an empty box the list
    // equals the still empty m_shown, yet the headings have to be drawn.
    if (counters == m_shown && m_grid->count() > 0)
        return;
    m_shown = counters;
    // Removing an item from the grid leaves its widget alive as a child of this list, so the
    // widget is scheduled for deletion as well; otherwise old rows would stay visible under the
    // new ones.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const char *heads[] = {"manage_table_service", "manage_table_instructions", "manage_table_action"};
    for (int c = 0; c < 3; ++c) {
        auto *head = new QLabel(l10n::tr(heads[c]), this);
        head->setProperty("role", "counterHead");
        m_grid->addWidget(head, 0, c);
    }
    // Row 0 holds the headings, so counters start at row 1; with two counters they take rows 1 and
    // 2 and m_rows ends at 2.
    m_rows = 0;
    for (const auto &[key, instructions] : counters) {
        ++m_rows;
        auto *service = new QLabel(l10n::tr("manage_table_pickup_from_counter"), this);
        service->setProperty("role", "counterCell");
        m_grid->addWidget(service, m_rows, 0);
        auto *text = new QLabel(instructions, this);
        text->setObjectName(QStringLiteral("instructions"));
        text->setProperty("role", "counterCell");
        text->setWordWrap(true);
        m_grid->addWidget(text, m_rows, 1);
        auto *controls = new QWidget(this);
        controls->setProperty("role", "counterCell");
        auto *row = new QHBoxLayout(controls);
        row->setContentsMargins(8, 4, 8, 4);
        row->setSpacing(8);
        QPushButton *download =
            CustomButton(QStringLiteral("\u2193 ") + l10n::tr("manage_table_download_qr_code"), controls);
        download->setObjectName(QStringLiteral("downloadQrButton"));
        QPushButton *edit = editIconButton(controls);
        edit->setObjectName(QStringLiteral("editButton"));
        QPushButton *remove = deleteIconButton(controls);
        remove->setObjectName(QStringLiteral("deleteButton"));
        for (QPushButton *button : {download, edit, remove})
            row->addWidget(button);
        // Copies for the click handlers: `key` and `instructions` refer into the local list, which
        // is gone by the time a button is clicked. The key identifies the counter even when two
        // have the same text.
        const localdb::BoxKey stored = key;
        const QString shown = instructions;
        connect(download, &QPushButton::clicked, this, [this, shown] { downloadQrCode(shown); });
        connect(edit, &QPushButton::clicked, this, [this, stored, shown] { editCounter(stored, shown); });
        connect(remove, &QPushButton::clicked, this, [this, stored] { deleteCounter(stored); });
        row->addStretch(1);
        m_grid->addWidget(controls, m_rows, 2);
    }
}

// The link is built from the storefront alone, so it is the same for all counters; what tells the
// sheets apart is the instructions passed along with it. Returns whatever the helper reports.
QString PickupCounterList::downloadQrCode(const QString &instructions) const
{
    const QString storefront = downloadqr::qrlinks::storefront(AppPref::getShopSubDomain(),
                                                               m_context.api.client().settings().storefrontDomain());
    return downloadqr::DownlodeQrHelper(storefront)
        .downloadCustomQrFromDataPdf(downloadqr::qrlinks::takeAway(storefront, true),
                                     QStringLiteral("qr_pickup_counter"), instructions);
}

void PickupCounterList::editCounter(localdb::BoxKey key, const QString &instructions)
{
    // The coroutine lambda captures nothing and takes its data as parameters. The lambda object is
    // a temporary that is destroyed after this statement, captures included, while parameters are
    // copied into the coroutine's frame and last through the waits.
    QCoro::connect(
        [](QPointer<PickupCounterList> list, localdb::BoxKey stored, QString text) -> QCoro::Task<> {
            // The answer is read from the dialog by this function: the text if it was accepted,
            // nothing if it was cancelled or closed.
            auto asking = askDialog(new PickupCounterEditDialog(text, list), [](const PickupCounterEditDialog &dialog) {
                return dialog.result() == QDialog::Accepted ? std::optional(dialog.text()) : std::nullopt;
            });
            const std::optional<QString> edited = co_await std::move(asking);
            // Stops when the list was deleted while the dialog was open, when the user cancelled,
            // or when the text is unchanged, so that no needless write is made.
            if (!list || !edited || *edited == text)
                co_return;
            co_await reportFailure(list->m_context.addState.updatePickupCounter(stored, *edited));
        }(this, key, instructions),
        this, [] {});
}

void PickupCounterList::deleteCounter(localdb::BoxKey key)
{
    // Data goes in as parameters for the same reason as in editCounter().
    QCoro::connect(
        [](QPointer<PickupCounterList> list, localdb::BoxKey stored) -> QCoro::Task<> {
            auto asking = DeleteDialog::ask(list, l10n::tr("manage_table_delete_pickup_counter_confirmation"));
            const bool yes = co_await std::move(asking);
            if (!list || !yes)
                co_return;
            // Reached again after a failure as well, since reportFailure() absorbs it; the box
            // then still holds the counter and the mode stays. The list is checked once more below
            // because it can be deleted during this wait too. Deleting one of two counters leaves
            // the box non-empty, so only deleting the last one switches the mode.
            co_await reportFailure(list->m_context.addState.deletePickupCounter(stored));
            // Without counters the header has no switch back to the tables.
            if (list && storedPickupCounterEntries(list->m_context.store).isEmpty())
                list->m_context.editor.selectDeliveryMode(QStringLiteral("delivery"));
        }(this, key),
        this, [] {});
}

}   // namespace managetable
