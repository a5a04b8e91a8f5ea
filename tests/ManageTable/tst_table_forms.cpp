// The table forms as the administrator meets them: what the From/To check,
// the counters and the buttons allow, the add-service pages, and the
// floating and phone dialogs around the forms.
#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/forms/add_service_pages.h"
#include "ManageTable/service_management/view/forms/bulk_add.h"
#include "ManageTable/service_management/view/forms/floating_modal.h"
#include "ManageTable/service_management/view/forms/limited_text_field.h"
#include "ManageTable/service_management/view/forms/pickup_counter_page.h"
#include "ManageTable/service_management/view/forms/service_modals.h"
#include "ManageTable/service_management/view/forms/single_add.h"
#include "localization/app_localizations.h"
#include "support/program_looks.h"
#include "support/guarded_test_main.h"
#include "support/ui_lookups.h"
#include "table_test_world.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace managetable;
using namespace tabletest;

namespace {

QLineEdit *edit(LimitedTextField *field)
{
    return field->field();
}

// Replaces the text by simulated keys rather than by setText, so the typing limits of the field
// and its edit signals act as they would for a user. An empty text leaves just the Backspace,
// which is how fromToCheck clears one end.
void type(LimitedTextField *field, const QString &text)
{
    field->field()->selectAll();
    QTest::keyClick(field->field(), Qt::Key_Backspace);
    QTest::keyClicks(field->field(), text);
}

// Returns the error text, or an empty string while the error label is hidden. It asks
// isVisibleTo(field) because these forms are mostly built without being shown, and isVisible()
// would then be false even for a label the field has switched on.
QString shownError(LimitedTextField *field)
{
    return field->error()->isVisibleTo(field) ? field->error()->text() : QString();
}

// Reads the counter in the same way as shownError, so an empty result means the counter is hidden
// and not that it counts nothing.
QString shownCounter(LimitedTextField *field)
{
    return field->counter()->isVisibleTo(field) ? field->counter()->text() : QString();
}

}   // namespace

// Qt Test runs init and cleanup around each test function and each row of its _data function, so a
// case starts with a fresh world, fresh providers and a fresh window. The forms get both providers
// by reference and write what is typed into m_add. That is why the tests can drive a form with
// keys and read the result from the provider, or preset the provider and read the form.
class TstTableForms : public QObject {
    Q_OBJECT

    std::unique_ptr<TableWorld> m_world;
    std::unique_ptr<MainPageProvider> m_editor;
    std::unique_ptr<AddServiceProvider> m_add;
    std::unique_ptr<QWidget> m_window;

private slots:
    void init()
    {
        // The world comes first because both providers are built from its api and store. The
        // stored service and the prepared reply are in place before the providers exist, so
        // neither can start from an empty store.
        m_world = std::make_unique<TableWorld>();
        QVERIFY(m_world->start());
        // Table T2 is the existing name that refusedRunKeepsTheButtonDisabled runs into; changing
        // it here breaks that test.
        m_world->put(service("Resturant", "Hall", "", {table("11", "T2")}));
        m_world->reply(
            "GET", "getAllServices",
            ok(Json::array(
                {Json{{"id", 1}, {"service_type", "Resturant"}, {"child_name", "Hall"}, {"icon", "table icon"}}})));
        m_editor = std::make_unique<MainPageProvider>(*m_world->api, *m_world->store);
        m_add = std::make_unique<AddServiceProvider>(*m_world->api, *m_world->store);
        // The forms under test start with a service already chosen. Tests that need another type
        // select it again, and serviceChoiceAndTableType first resets this choice.
        m_add->selectService(QStringLiteral("Resturant"));
        m_window = std::make_unique<QWidget>();
        m_window->resize(1200, 800);
        m_window->show();
    }

    void cleanup()
    {
        // A failed check returns from a test at once and can leave a dialog open. Such dialogs are
        // top-level widgets even when m_window is their parent, so they are deleted here before
        // the window goes; otherwise they would still be found by the dialog lookups of the next
        // test.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget != m_window.get() && qobject_cast<QDialog *>(widget))
                delete widget;
        // Widgets go before the providers they use, and the providers before the world whose api
        // and store they were given. Changing this order could leave a widget or provider holding
        // a reference to a destroyed object.
        m_window.reset();
        m_add.reset();
        m_editor.reset();
        m_world.reset();
    }

    void firstPageShowsWholeSubtitles_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1200;
        QTest::newRow("tablet") << 700;
        QTest::newRow("phone") << 400;
    }

    // With the program's texts and looks, every subtitle of the service
    // tiles gets the height its wrapped lines need.
    void firstPageShowsWholeSubtitles()
    {
        QFETCH(int, width);
        // Kept in a local variable so that the looks stay in force until the heights have been
        // measured.
        const testsupport::ProgramLooks looks;
        // The English texts wrap where the keys would not; no check here reads a key.
        QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QStringLiteral("US")}));
        m_window->resize(width, 800);
        auto *page = new ServiceSelectionWidget(*m_editor, *m_add, m_window.get());
        page->resize(width, 800);
        page->show();
        // Lets the pending layout work run; before that the labels may not have their final width
        // and height.
        QApplication::processEvents();
        int subtitles = 0;
        for (QLabel *label : page->findChildren<QLabel *>()) {
            if (label->property("role").toString() != QLatin1String("hint") || !label->isVisible())
                continue;
            ++subtitles;
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
        }
        // Without this check the test would pass when no label carries the hint role and the loop
        // compares nothing.
        QVERIFY(subtitles > 0);
        delete page;
    }

    void fromToCheck_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("canAdd");
        // Compared as texts, "9" would come after "10" and the run would be refused. The next row
        // is the reverse case, where a text comparison would wrongly let 10 to 9 through.
        QTest::newRow("9 to 10 compares numbers, not texts") << "9"
                                                             << "10"
                                                             << "" << true;
        QTest::newRow("10 to 9") << "10"
                                 << "9"
                                 << "From can't be bigger than To" << false;
        QTest::newRow("equal ends make a run of one") << "5"
                                                      << "5"
                                                      << "" << true;
        // An unfinished entry is no error, yet the button stays disabled: the missing message and
        // the enabled button are separate results, hence the two columns.
        QTest::newRow("To still empty") << "5"
                                        << ""
                                        << "" << false;
        // Both ends count, so 1 to 500 is 500 - 1 + 1 = 500 tables and just allowed, while 1 to
        // 501 makes 501 and is refused.
        QTest::newRow("500 tables at the cap") << "1"
                                               << "500"
                                               << "" << true;
        QTest::newRow("501 tables beyond the cap") << "1"
                                                   << "501"
                                                   << "At most 500 tables can be added at once" << false;
        // The number has 20 digits and is larger than 18446744073709551615, the highest unsigned
        // 64-bit value, so it can't be converted and must end in an error instead of a wrapped
        // number.
        QTest::newRow("beyond 64 bits") << "1"
                                        << "99999999999999999999"
                                        << "Please enter valid numbers" << false;
    }

    void fromToCheck()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, error);
        QFETCH(bool, canAdd);
        BulkAdd form(*m_editor, *m_add, false);
        // From is typed first, so the check also passes through the half-typed states of To. In
        // the row 9 to 10, To reads "1" for a moment, which is smaller than 9; the final key has
        // to clear that error again.
        type(form.fromField(), from);
        type(form.toField(), to);
        QCOMPARE(m_add->fromNoError().value_or(QString()), error);
        // The one text shows under both ends.
        QCOMPARE(shownError(form.fromField()), error);
        QCOMPARE(shownError(form.toField()), error);
        QCOMPARE(form.addButton()->isEnabled(), canAdd);
        // Rows without an error have nothing to clear, so the rest applies to the refused ones.
        if (error.isEmpty())
            return;
        // Clearing one end drops the error at once, the button waits for both.
        type(form.toField(), QString());
        QVERIFY(!m_add->fromNoError());
        QVERIFY(!form.addButton()->isEnabled());
    }

    void refusedRunKeepsTheButtonDisabled()
    {
        BulkAdd form(*m_editor, *m_add, false);
        // Prefix T with 1 to 3 gives T1, T2 and T3, and T2 is already in the store from init. The
        // ends themselves are valid, so the button can be clicked and the refusal comes from the
        // click.
        type(form.prefixField(), QStringLiteral("T"));
        type(form.fromField(), QStringLiteral("1"));
        type(form.toField(), QStringLiteral("3"));
        QTest::mouseClick(form.addButton(), Qt::LeftButton);
        // The refusal may arrive after the click has returned, so it is awaited. It lands in the
        // same fromNoError that the From/To check uses, which is what disables the button, and no
        // bulk request has been sent by then.
        QTRY_COMPARE(m_add->fromNoError().value_or(QString()), QStringLiteral("child \"T2\" already exists"));
        QVERIFY(!form.addButton()->isEnabled());
        QVERIFY(m_world->requestsTo("addTablesInBulkForService").isEmpty());
        // Editing the prefix alone does not clear it; editing an end does.
        type(form.prefixField(), QStringLiteral("A"));
        // A1 to A3 would not clash with T2, but the old refusal still stands, because the prefix
        // is not what resets it.
        QVERIFY(!form.addButton()->isEnabled());
        type(form.toField(), QStringLiteral("4"));
        QVERIFY(form.addButton()->isEnabled());
    }

    void switchingTheAffixEmptiesBoth()
    {
        BulkAdd form(*m_editor, *m_add, false);
        type(form.prefixField(), QStringLiteral("T"));
        // Sets a refusal directly, without a bulk run, to show that switching the affix clears it
        // together with both texts.
        m_add->setFromNoError(QStringLiteral("refused"));
        QTest::mouseClick(form.postfixChoice(), Qt::LeftButton);
        QCOMPARE(m_add->preOrPost(), QStringLiteral("post"));
        QVERIFY(m_add->prefix().isEmpty() && m_add->postfix().isEmpty() && !m_add->fromNoError());
        QVERIFY(!form.prefixField()->isVisibleTo(&form));
        QVERIFY(form.postfixField()->isVisibleTo(&form));
        QVERIFY(edit(form.postfixField())->text().isEmpty());
    }

    void singleForm()
    {
        // No table is passed in, so this is the form for adding. It has no section field because
        // init selected "Resturant"; sectionField covers the other types.
        SingleAdd form(*m_editor, *m_add, false, std::nullopt, false);
        QVERIFY(!form.addButton()->isEnabled());
        QVERIFY(!form.sectionField());
        // Cut at 30, counted, and the counter gives way to an error.
        type(form.tableNoField(), QString(35, QLatin1Char('7')));
        QCOMPARE(m_add->tableNo().size(), 30);
        QCOMPARE(shownCounter(form.tableNoField()), QStringLiteral("30/30"));
        // Blanks enable the button; the holder refuses them under the field.
        type(form.tableNoField(), QStringLiteral("   "));
        QVERIFY(form.addButton()->isEnabled());
        QTest::mouseClick(form.addButton(), Qt::LeftButton);
        QTRY_COMPARE(shownError(form.tableNoField()), QStringLiteral("Table number is required"));
        QVERIFY(shownCounter(form.tableNoField()).isEmpty());
        // The person count takes digits only, at most 10.
        type(form.personsField(), QStringLiteral("12a345678901"));
        QCOMPARE(m_add->persons(), QStringLiteral("1234567890"));
    }

    void sectionField_data()
    {
        QTest::addColumn<QString>("serviceType");
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<QString>("label");
        QTest::newRow("restaurant") << "Resturant" << false << "";
        QTest::newRow("hotel") << "Hotel" << false << "";
        QTest::newRow("stadium") << "Stadium" << false << "Section Name";
        QTest::newRow("custom") << "Custom" << false << "Custom Name";
        QTest::newRow("stadium in edit mode") << "Stadium" << true << "";
    }

    void sectionField()
    {
        QFETCH(QString, serviceType);
        QFETCH(bool, editMode);
        QFETCH(QString, label);
        m_add->selectService(serviceType);
        SingleAdd single(*m_editor, *m_add, editMode, std::nullopt, false);
        BulkAdd bulk(*m_editor, *m_add, false);
        // A form without a section gives a null field, which becomes an empty label here and
        // matches the empty label in the data rows.
        const auto labelOf = [](LimitedTextField *field) {
            return field ? field->findChild<QLabel *>(QStringLiteral("fieldLabel"))->text() : QString();
        };
        QCOMPARE(labelOf(single.sectionField()), label);
        // The bulk form is not told about editMode. For the stadium row in edit mode it would
        // still show "Section Name", so the empty label expected there holds for the single form
        // alone.
        if (!editMode)
            QCOMPARE(labelOf(bulk.sectionField()), label);
    }

    void pickupCounterPage()
    {
        m_add->selectService(QStringLiteral("Pickup From Counter"));
        TableSelectionWidget page(*m_editor, *m_add);
        // For this service type the second page holds the pickup page in place of both table
        // forms.
        auto *pickup = page.findChild<PickupCounterPage *>();
        QVERIFY(pickup);
        QVERIFY(!page.findChild<SingleAdd *>() && !page.findChild<BulkAdd *>());
        QVERIFY(!pickup->continueButton()->isEnabled());
        // Counted against 100, never cut.
        const QString instructions(120, QLatin1Char('a'));
        type(pickup->instructionsField(), instructions);
        QCOMPARE(shownCounter(pickup->instructionsField()), QStringLiteral("120/100"));
        QVERIFY(pickup->continueButton()->isEnabled());
        // The spy must exist before the click, or a signal sent straight away would be missed. The
        // checks after the wait show what finishing does: the full 120 characters are stored, the
        // delivery mode changes and the service choice is dropped.
        QSignalSpy closed(&page, &TableSelectionWidget::closed);
        QTest::mouseClick(pickup->continueButton(), Qt::LeftButton);
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(m_world->store->box<QString>(QStringLiteral("pickup_counter")).values(), QStringList{instructions});
        QCOMPARE(m_editor->deliveryMode(), QStringLiteral("pickup"));
        QVERIFY(!m_add->selectedService());
    }

    void serviceChoiceAndTableType()
    {
        // Undoes the choice made in init, since the continue button must start disabled with no
        // service chosen.
        m_add->resetFields();
        ServiceSelectionWidget first(*m_editor, *m_add);
        QVERIFY(!first.continueButton()->isEnabled());
        QTest::mouseClick(first.findChild<QRadioButton *>(QStringLiteral("service_Hotel")), Qt::LeftButton);
        QCOMPARE(m_add->selectedService(), QStringLiteral("Hotel"));
        // Created after the radio click, so the change signal of the selection is not counted and
        // what it records comes from the continue button.
        QSignalSpy paged(m_add.get(), &AddServiceProvider::changed);
        QTest::mouseClick(first.continueButton(), Qt::LeftButton);
        QCOMPARE(m_add->page(), 1);
        QVERIFY(!paged.isEmpty());

        TableSelectionWidget second(*m_editor, *m_add);
        QVERIFY(second.findChild<SingleAdd *>());
        type(second.findChild<SingleAdd *>()->personsField(), QStringLiteral("4"));
        QTest::mouseClick(second.findChild<QAbstractButton *>(QStringLiteral("bulkChoice")), Qt::LeftButton);
        // The swap of the forms may finish after the click returns, so both the arrival of the new
        // form and the removal of the old one are awaited.
        QTRY_VERIFY(second.findChild<BulkAdd *>());
        QTRY_VERIFY(!second.findChild<SingleAdd *>());
        // The person count is the holder's, so it carries over.
        QCOMPARE(edit(second.findChild<BulkAdd *>()->personsField())->text(), QStringLiteral("4"));
    }

    void floatingAddDialog()
    {
        // The two tables get different shapes, so the check below can tell the last table's shape
        // from the first one's. The left-over section shows in the same way that opening the
        // dialog overwrites old input.
        shop::ServiceModel hall = service("Resturant", "Hall", "", {table("11", "T2"), table("12", "T3")});
        hall.tables[0].shape = shop::ServiceShape::rectangle;
        hall.tables[1].shape = shop::ServiceShape::circle;
        m_add->setSection(QStringLiteral("left over"));
        ServiceModals::showSingleAddModal(m_window.get(), *m_editor, *m_add, QSize(1200, 800), hall);
        auto *modal = testsupport::openDialog<FloatingModal>();
        QVERIFY(modal);
        // The last table's shape, the service's (empty) section.
        QCOMPARE(m_add->designType(), shop::ServiceShape::circle);
        QVERIFY(m_add->section().isEmpty());
        QCOMPARE(modal->card()->width(), 600);
        QCOMPARE(modal->position(), QPoint(20, 50));
        QVERIFY(modal->findChild<SingleAdd *>());
        // Only the card shows: the dialog is no see-through window, which a
        // display without a compositor draws black.
        QVERIFY(!modal->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(modal->mask().boundingRect(), modal->card()->geometry());
        // From (20, 50) the drag leads to (5020, 4050), far outside the 1200 by 800 size passed
        // in, so the position is not clamped. The mask has to follow the card, or the card would
        // be cut off at its old place.
        modal->dragBy(QPoint(5000, 4000));
        QCOMPARE(modal->card()->pos(), QPoint(5020, 4050));
        QCOMPARE(modal->mask().boundingRect(), modal->card()->geometry());
        m_add->setTableNo(QStringLiteral("9"));
        QTest::mouseClick(modal->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!testsupport::openDialog<FloatingModal>());
        // Closing also resets the shared provider; otherwise the "9" and the selected service
        // would show up in the next dialog.
        QVERIFY(m_add->tableNo().isEmpty() && !m_add->selectedService());

        ServiceModals::showBulkAddModal(m_window.get(), *m_editor, *m_add, QSize(1200, 800), hall);
        modal = testsupport::openDialog<FloatingModal>();
        QVERIFY(modal && modal->findChild<BulkAdd *>());
        // The bulk dialog starts at the default position again and does not take over the place
        // the first one was dragged to.
        QCOMPARE(modal->position(), QPoint(20, 50));
        modal->closeButton()->click();
    }

    void editDialogs_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<bool>("floating");
        QTest::newRow("phone: a plain dialog") << 500 << false;
        QTest::newRow("wide: the floating modal") << 1200 << true;
    }

    void editDialogs()
    {
        QFETCH(int, screenWidth);
        QFETCH(bool, floating);
        m_add->setSection(QStringLiteral("kept"));
        m_add->setTableNo(QStringLiteral("T2"));
        // The returned task runs until the dialog closes, so it is kept and awaited at the end of
        // the test instead of here, where waiting would block before the form could be checked.
        auto task = ServiceModals::showSingleEditModal(m_window.get(), *m_editor, *m_add, QSize(screenWidth, 800),
                                                       service("Resturant", "Hall", "", {table("11", "T2")}));
        QCOMPARE(bool(testsupport::openDialog<FloatingModal>()), floating);
        // Going through the active modal widget finds the form in both variants, the plain dialog
        // and the floating modal.
        auto *form =
            QApplication::activeModalWidget() ? QApplication::activeModalWidget()->findChild<SingleAdd *>() : nullptr;
        QVERIFY(form);
        // Unlike the add dialog, which replaced the section with the service's empty one, the edit
        // dialog leaves the values already in the provider and fills the form from them.
        QCOMPARE(m_add->section(), QStringLiteral("kept"));
        QCOMPARE(edit(form->tableNoField())->text(), QStringLiteral("T2"));
        // With no table selected, save does nothing.
        QTest::mouseClick(form->addButton(), Qt::LeftButton);
        QVERIFY(m_world->requestsTo("updateChildService").isEmpty());
        // Rejecting the dialog lets the task finish; without it the wait below would not return.
        qobject_cast<QDialog *>(QApplication::activeModalWidget())->reject();
        QCoro::waitFor(std::move(task));
    }
};

// The .moc file included below holds the meta-object code for Q_OBJECT, which a class declared in
// a .cpp file needs there; through it Qt Test finds the private slots by name and pairs a test
// with its _data function.
TABLORIX_GUARDED_TEST_MAIN(TstTableForms)
#include "tst_table_forms.moc"
