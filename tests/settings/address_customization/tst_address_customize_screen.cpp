// The address-field screen against the back end's stand-in: a field hidden
// and one moved on the screen reach the checkout's address form once saved,
// and not before.
#include "address_test_support.h"
#include "backend_stub.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/reference_models.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/checkout/repository/check_out_repository.h"
#include "ordering_module/checkout/view/widgets/address_fields_form.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/address_customize_list_view.h"
#include "settings/view/address_customize_screen.h"
#include "shared/toast/custom_toast.h"
#include "support/stand_in.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The checkout form's inputs by field id, in the order shown.
QList<int> formOrder(const AddressFieldsForm &form)
{
    // The pattern is anchored at both ends, so addressField3 gives 3, while a line edit whose name
    // carries anything before or after that is skipped.
    static const QRegularExpression name(QStringLiteral("^addressField(\\d+)$"));
    QList<int> ids;
    // findChildren() walks the object tree, so the ids come in child order and not by position on
    // screen. The order checks below hold as long as the form creates its inputs in display order.
    for (const QLineEdit *edit : form.findChildren<QLineEdit *>()) {
        const QRegularExpressionMatch match = name.match(edit->objectName());
        if (match.hasMatch())
            ids << match.captured(1).toInt();
    }
    return ids;
}

QList<QWidget *> rowsOf(settings::AddressCustomizeListView &list)
{
    return list.rows();
}

// A row in edit mode has no addressLabel and gets a placeholder, so the result keeps one entry per
// row and its indexes match those of rowsOf().
QStringList labelsOf(settings::AddressCustomizeListView &list)
{
    QStringList labels;
    for (QWidget *row : rowsOf(list)) {
        if (auto *label = row->findChild<QLabel *>(QStringLiteral("addressLabel")))
            labels << label->text();
        else
            labels << QStringLiteral("<editing>");
    }
    return labels;
}

}   // namespace

class TestAddressCustomizeScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(addresstest::startPreferencesAndToasts(m_dir, m_window)); }

    void init()
    {
        CustomToast::closeAll();
        quint16 port = 0;
        standin::start(m_stub, port);
        // A failed check inside the helper only returns from the helper, so init() has to ask for
        // the failure itself before it uses the port.
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(port));
        m_boxes = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<localdb::LocalStore>();
        m_store->init(m_boxes->path());
        shop::registerReferenceAdapters(m_store->adapters());
        QVERIFY(m_store->openBox(QString::fromLatin1(shop::kAddressCustomizationBox)).ok());
        // The provider works on the same store that the checkout repository reads in the first
        // test, which is how a saved layout gets from one to the other.
        m_settings = std::make_unique<settings::SettingProvider>(*m_client, *m_store);
    }

    void cleanup()
    {
        m_settings.reset();
        m_client.reset();
        m_stub.reset();
    }

    void hiddenAndMovedFieldsReachTheCheckoutOnSave()
    {
        // The login's download: House and Street shown, Landmark hidden.
        QCoro::waitFor(m_settings->getAddressFromAPIAndStoreInHive());
        CheckOutRepository repository(*m_store);
        CheckOutCustomerProvider checkout(&repository);
        QCoro::waitFor(checkout.fetchEnableFields());
        AddressFieldsForm form(false, checkout);
        // Ids 1 and 2 are House and Street. Landmark, id 3, is hidden and has no input.
        QCOMPARE(formOrder(form), (QList<int>{1, 2}));

        // The opening downloads again; edits wait for it to end.
        QSignalSpy changes(m_settings.get(), &settings::SettingProvider::changed);
        settings::AddressCustomizeScreen screen(*m_settings, &m_window);
        screen.resize(1280, 800);
        screen.show();
        settings::AddressCustomizeListView &list = *screen.listView();
        // The loading flag alone could still be false because the download hasn't begun, so two
        // change signals are required as well.
        QTRY_VERIFY(changes.count() >= 2 && !m_settings->isAddressLoading());
        QCOMPARE(labelsOf(list), (QStringList{"House / Flat", "Street", "Landmark"}));

        // Hide Street; drag Landmark above House and show it.
        rowsOf(list).at(1)->findChild<QCheckBox *>(QStringLiteral("addressVisible"))->click();
        // The drop point is computed from row positions, so the test first waits until the rows
        // are laid out again after the click. Rows are fetched anew at each step instead of
        // keeping pointers across a change.
        QTRY_VERIFY(rowsOf(list).at(2)->isVisible() && rowsOf(list).at(2)->y() > rowsOf(list).at(0)->y());
        QWidget *handle = rowsOf(list).at(2)->findChild<QWidget *>(QStringLiteral("addressDragHandle"));
        // QTest takes positions local to the widget, so a point 2 pixels below the top of the
        // first row is mapped from the list to the handle. With that row at y 0 and the handle at
        // y 100, the result is y -98, above the handle.
        const QPoint top = handle->mapFrom(&list, QPoint(10, rowsOf(list).at(0)->y() + 2));
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 5));
        // The release goes to the handle although the point lies outside it. No move event is
        // sent, so the drop has to be worked out from the release position.
        QTest::mouseRelease(handle, Qt::LeftButton, {}, top);
        QTRY_COMPARE(labelsOf(list), (QStringList{"Landmark", "House / Flat", "Street"}));
        rowsOf(list).at(0)->findChild<QCheckBox *>(QStringLiteral("addressVisible"))->click();
        // Display positions count from 1: Landmark, now at index 0, has position 1. Index 2 is
        // Street, whose visible flag went to 0 with the first click.
        QCOMPARE(m_settings->addressFields().at(0).displayPosition, 1);
        QCOMPARE(m_settings->addressFields().at(2).isVisible, 0);

        // Not saved yet: the checkout keeps the stored fields.
        QCoro::waitFor(checkout.fetchEnableFields());
        QCOMPARE(formOrder(form), (QList<int>{1, 2}));

        QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
        QTRY_COMPARE(addresstest::toastsOf(CustomToast::Kind::Success),
                     QStringList{"setting_address_configuration_updated_successfully"});
        // The toast can appear while the provider is still loading, so the checkout is read only
        // after that has ended.
        QTRY_VERIFY(!m_settings->isAddressLoading());
        QCOMPARE(addresstest::toastsOf(CustomToast::Kind::Failure), QStringList{});
        QCoro::waitFor(checkout.fetchEnableFields());
        // Landmark (3) now comes before House (1), and Street (2) has gone. The form is the one
        // built at the start, so it has followed the provider's new fields.
        QCOMPARE(formOrder(form), (QList<int>{3, 1}));
        QCOMPARE(labelsOf(list), (QStringList{"Landmark", "House / Flat", "Street"}));
    }

    void labelEditing()
    {
        settings::AddressCustomizeScreen screen(*m_settings, &m_window);
        screen.resize(1280, 800);
        screen.show();
        QSignalSpy changes(m_settings.get(), &settings::SettingProvider::changed);
        settings::AddressCustomizeListView &list = *screen.listView();
        QTRY_VERIFY(changes.count() >= 2 && !m_settings->isAddressLoading());
        QCOMPARE(labelsOf(list).size(), 3);
        // One button both opens the editor and saves it. It is looked up at each press, because
        // the row's widgets may have been replaced since the last one.
        const auto press = [&list](int row) {
            rowsOf(list).at(row)->findChild<QPushButton *>(QStringLiteral("addressEditOrSave"))->click();
        };
        press(1);
        QCOMPARE(labelsOf(list), (QStringList{"House / Flat", "<editing>", "Landmark"}));
        QLineEdit *input = rowsOf(list).at(1)->findChild<QLineEdit *>(QStringLiteral("addressLabelInput"));
        QCOMPARE(input->text(), QStringLiteral("Street"));
        QCOMPARE(rowsOf(list).at(1)->findChild<QPushButton *>(QStringLiteral("addressEditOrSave"))->text(),
                 QStringLiteral("setting_save"));

        // Blanks only: refused, the row stays in edit mode.
        input->setText(QStringLiteral("   "));
        press(1);
        QCOMPARE(addresstest::toastsOf(CustomToast::Kind::Failure), QStringList{"setting_value_is_required"});
        // The selected index names the row being edited, so it stays at 1 after the refusal.
        QCOMPARE(m_settings->selectedAddressIndex(), std::optional<int>(1));

        rowsOf(list)
            .at(1)
            ->findChild<QLineEdit *>(QStringLiteral("addressLabelInput"))
            ->setText(QStringLiteral("  Road name "));
        press(1);
        // The blanks around the text are trimmed before it is stored, and only the edited row
        // changes.
        QCOMPARE(labelsOf(list), (QStringList{"House / Flat", "Road name", "Landmark"}));
        // A successful save ends the editing: no row is selected and the draft is empty.
        QCOMPARE(m_settings->selectedAddressIndex(), std::nullopt);
        QCOMPARE(list.labelDraft(), QString());
    }

private:
    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<QTemporaryDir> m_boxes;
    std::unique_ptr<localdb::LocalStore> m_store;
    // Declared last and so destroyed first, ahead of the client and store it was built on.
    std::unique_ptr<settings::SettingProvider> m_settings;
};

QTEST_MAIN(TestAddressCustomizeScreen)
#include "tst_address_customize_screen.moc"
