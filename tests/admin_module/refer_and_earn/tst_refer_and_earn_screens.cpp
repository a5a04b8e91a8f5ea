// The campaign screens against the local stand-in: the list as a table and,
// on a narrow window, as cards with the status badge and without the
// description; a campaign launched on the form comes back on the list; an
// edit opens the form filled with the chosen campaign; an expired campaign's
// switch says so and changes nothing; cancelling the delete question keeps
// the campaign; the standee designer follows each keystroke, stores its
// design once and writes the picture.
#include "admin_module/refer_and_earn/controller/qr_standee_controller.h"
#include "admin_module/refer_and_earn/controller/refer_and_earn_controller.h"
#include "admin_module/refer_and_earn/repository/campaign_repository.h"
#include "admin_module/refer_and_earn/view/screen/add_campaign_screen.h"
#include "admin_module/refer_and_earn/view/screen/qr_standee_screen.h"
#include "admin_module/refer_and_earn/view/screen/refer_and_earn_screen.h"
#include "admin_module/refer_and_earn/view/widget/qr_standee/qr_standee_widgets.h"
#include "admin_module/refer_and_earn/view/widget/refer_and_earn/refer_and_earn_widgets.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/utils/app_clock.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/color_picker_control.h"
#include "shared/controls/toggle_switch.h"
#include "shared/navigation/navigator.h"
#include "support/guarded_test_main.h"
#include "support/screenshot.h"
#include "support/settings_screen_host.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using namespace referearn;

namespace {

// Gathers the text of each QLabel at any depth below the widget, hidden ones included. Since
// contains() on the result matches whole texts, finding one proves that a label with exactly that
// text was built, and a missing one means that no such label exists, not merely that it is hidden.
QStringList labelTexts(const QWidget *widget)
{
    QStringList texts;
    for (const QLabel *label : widget->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

}   // namespace

class TestReferAndEarnScreens : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The clock is fixed at noon on 17 June 2026 so that the
    // fixed dates below keep their meaning: 16 June has passed and 1 July is still ahead. The
    // currency and shop name are stored before any screen is built, because the rows print "$ 5"
    // and the standee designer starts with the shop's name.
    void initTestCase()
    {
        m_host.start();
        appclock::startAt(QDateTime(QDate(2026, 6, 17), QTime(12, 0)));
        QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("$")));
        QCoro::waitFor(AppPref::setShopName(QStringLiteral("Tablorix Demo Kitchen")));
    }

    void cleanupTestCase() { appclock::startAt(QDateTime()); }

    void init() { openList(nullptr); }

    void openList(const nlohmann::ordered_json *seed)
    {
        // Toasts left from an earlier test would otherwise be found by the checks that read the
        // newest one.
        CustomToast::closeAll();
        standin::start(m_stub, m_port, {.seed = seed});
        // A failed check inside a called function only returns from that function, so the failure
        // has to be asked for here before the client is built on the port.
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        m_repository = std::make_unique<CampaignRepository>(*m_client);
        m_campaigns = std::make_unique<ReferAndEarnController>(*m_repository);
        m_standee = std::make_unique<QrStandeeController>(*m_repository);
        // Sends the picture into the temporary folder, where the designer test can look for it.
        // The path is captured by value, so the callback does not depend on this fixture.
        m_standee->setDownloadFolder([path = m_downloads.path()] { return path; });
        navigatorKey().push(new ReferAndEarnScreen({m_campaigns.get(), m_standee.get(), nullptr}));
        QTRY_VERIFY(list() && list()->rowOf(1) && list()->rowOf(2));
    }

    // Takes things down in the reverse order of openList(). The screens hold plain pointers to the
    // controllers, and those refer to the repository, which refers to the client, so each user
    // goes before what it uses. The width is put back first because some tests narrow the window
    // to 400. Calling it twice is harmless, as resetting an empty pointer does nothing.
    void cleanup()
    {
        m_host.resize(1280);
        m_host.clear();
        m_standee.reset();
        m_campaigns.reset();
        m_repository.reset();
        m_client.reset();
        m_stub.reset();
    }

    // Compares the same campaign in both layouts. The status badge tells them apart: it is absent
    // from the wide row and present in the card, so its arrival also signals that the layout has
    // changed.
    void theListAsATableAndAsCards()
    {
        QCOMPARE(list()->shownPage(), ReferAndEarnScreen::Page::list);
        QVERIFY(labelTexts(list()->rowOf(1)).contains(QStringLiteral("Bring a Friend")));
        QVERIFY(labelTexts(list()->rowOf(1)).contains(QStringLiteral("Friend Get $ 5, Referrer Get $ 5")));
        QVERIFY(!list()->rowOf(1)->findChild<ReferAndEarnStatusBadge *>());
        testshot::save(m_host.window().grab().toImage(), QStringLiteral("refer_and_earn_list_wide"));

        m_host.resize(400);
        QTRY_VERIFY(list()->rowOf(1) && list()->rowOf(1)->findChild<ReferAndEarnStatusBadge *>());
        // Fetched only after the wait, so that it is the card and not the table row shown before
        // the resize.
        QWidget *card = list()->rowOf(1);
        QVERIFY(!labelTexts(card).contains(QStringLiteral("Friend Get $ 5, Referrer Get $ 5")));
        for (const char *name : {"edit", "status", "delete", "viewQr"}) {
            const QWidget *control = card->findChild<QWidget *>(QString::fromLatin1(name));
            QVERIFY2(control, name);
            // Mapped to window coordinates to prove that the whole control fits across the window.
            // A button 40 wide, for instance, may start at x 360 at most, since 360 + 40 = 400.
            const QPoint at = control->mapTo(&m_host.window(), QPoint(0, 0));
            QVERIFY2(control->isVisible() && at.x() >= 0 && at.x() + control->width() <= 400, name);
        }
        testshot::save(m_host.window().grab().toImage(), QStringLiteral("refer_and_earn_list_narrow"));
    }

    void aCampaignLaunchedOnTheFormIsListed()
    {
        QTest::mouseClick(list()->addButton(), Qt::LeftButton);
        auto *form = qobject_cast<AddCampaignScreen *>(navigatorKey().current());
        QVERIFY(form);
        QCOMPARE(form->launchButton()->text(), QStringLiteral("Launch Campaign"));
        QTest::keyClicks(form->nameField()->edit(), QStringLiteral("Tea Time"));
        QTest::mouseClick(form->rewardCards().at(1), Qt::LeftButton);
        QTRY_VERIFY(form->rewardCards().at(1)->isSelected());
        // The third decimal is refused while typing, so 12.345 stays at 12.34. The row on the list
        // later shows this as a plain 12%.
        QTest::keyClicks(form->percentageField()->edit(), QStringLiteral("12.345"));
        QCOMPARE(form->percentageField()->text(), QStringLiteral("12.34"));
        QTest::mouseClick(form->expiryCard(), Qt::LeftButton);
        QTRY_VERIFY(form->expiryCard()->isSelected());
        testshot::save(m_host.window().grab().toImage(), QStringLiteral("refer_and_earn_form"));
        // Launching with an expiry chosen but no date must be turned down with a message and leave
        // the form open, since the same form is used again below.
        QTest::mouseClick(form->launchButton(), Qt::LeftButton);
        QTRY_COMPARE(testsupport::newestToast(), QStringLiteral("Expiry date is required"));
        // The date is set on the controller instead of through a date picker. The field must
        // follow at once, day first: 1 July 2026 reads 01/07/2026.
        m_campaigns->setExpiryDate(QDateTime(QDate(2026, 7, 1), QTime(0, 0)));
        QCOMPARE(form->expiryField()->dateText()->text(), QStringLiteral("01/07/2026"));
        QTest::mouseClick(form->launchButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ReferAndEarnScreen *>(navigatorKey().current()));
        QTRY_VERIFY(list()->rowOf(3));
        QVERIFY(labelTexts(list()->rowOf(3)).contains(QStringLiteral("You Both Get 12% Off")));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success).first(),
                 QStringLiteral("Campaign launched successfully"));
    }

    // Opens campaign 2, checks that the form carries its values, changes the percentage from 10 to
    // 20 and waits for the row to show it. Both forms work on the one controller, which is why the
    // second half checks that nothing of the edit is left in a new campaign.
    void anEditOpensTheChosenCampaign()
    {
        QTest::mouseClick(list()->rowOf(2)->findChild<QAbstractButton *>(QStringLiteral("edit")), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AddCampaignScreen *>(navigatorKey().current()));
        auto *form = qobject_cast<AddCampaignScreen *>(navigatorKey().current());
        QCOMPARE(form->heading()->text(), QStringLiteral("Edit Campaign"));
        QCOMPARE(form->nameField()->text(), QStringLiteral("Weekend Referral"));
        QCOMPARE(form->percentageField()->text(), QStringLiteral("10"));
        QVERIFY(form->rewardCards().at(1)->isSelected());
        QVERIFY(form->milestoneCard()->toggle()->isChecked());
        QCOMPARE(form->friendCountField()->text(), QStringLiteral("5"));
        QCOMPARE(form->launchButton()->text(), QStringLiteral("Update Campaign"));
        // Replaces the whole text. Typed keys would be added to the 10 already in the field.
        form->percentageField()->setText(QStringLiteral("20"));
        QTest::mouseClick(form->launchButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ReferAndEarnScreen *>(navigatorKey().current()));
        QTRY_VERIFY(list()->rowOf(2) && labelTexts(list()->rowOf(2)).contains(QStringLiteral("You Both Get 20% Off")));

        // A new campaign after the edit starts from a cleared form.
        QTest::mouseClick(list()->addButton(), Qt::LeftButton);
        form = qobject_cast<AddCampaignScreen *>(navigatorKey().current());
        QCOMPARE(form->heading()->text(), QStringLiteral("Offer Setup"));
        QVERIFY(form->rewardCards().at(0)->isSelected());
        QVERIFY(form->lifetimeCard()->isSelected());
        QVERIFY(!form->milestoneCard()->toggle()->isChecked());
        QVERIFY(form->nameField()->text().isEmpty());
    }

    void theSwitchAndTheDeleteQuestion()
    {
        ToggleSwitch *toggle = list()->rowOf(1)->findChild<ToggleSwitch *>(QStringLiteral("status"));
        QVERIFY(toggle->isChecked());
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_COMPARE(testsupport::newestToast(), QStringLiteral("Campaign status updated successfully"));
        // The row and its switch are looked up anew on each try instead of through the earlier
        // pointer, because the list may rebuild its rows after the update.
        QTRY_VERIFY(list()->rowOf(1)
                    && !list()->rowOf(1)->findChild<ToggleSwitch *>(QStringLiteral("status"))->isChecked());

        QTest::mouseClick(list()->rowOf(2)->findChild<QAbstractButton *>(QStringLiteral("delete")), Qt::LeftButton);
        DeleteCampaignDialog *dialog = nullptr;
        // The assignment sits inside the condition so that the search is repeated until the dialog
        // exists and is visible.
        QTRY_VERIFY((dialog = list()->findChild<DeleteCampaignDialog *>()) && dialog->isVisible());
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTest::qWait(50);
        QCoro::waitFor(m_campaigns->loadCampaigns());
        QCOMPARE(m_campaigns->totalRecords(), 2);
    }

    // Uses two campaigns that differ in id, lifetime flag and date. Campaign 1 expired on 16 June,
    // the day before the fixed clock, so its switch must refuse. Campaign 2 has an even older date
    // but is a lifetime one, so the date must not count.
    void anExpiredCampaignsSwitchSaysSo()
    {
        nlohmann::ordered_json seed;
        standin::loadSeed(seed);
        nlohmann::ordered_json expired = {{"campaignId", 1},       {"campaignName", "Summer"},
                                          {"rewardType", "Money"}, {"friendReward", 5.0},
                                          {"referrerReward", 5.0}, {"isActive", true},
                                          {"isLifetime", false},   {"expiryDate", "2026-06-16T00:00:00"}};
        nlohmann::ordered_json lifetime = expired;
        lifetime["campaignId"] = 2;
        lifetime["isLifetime"] = true;
        lifetime["expiryDate"] = "2026-01-01T00:00:00";
        seed["refer_campaigns"] = nlohmann::ordered_json::array({expired, lifetime});
        cleanup();
        openList(&seed);
        if (QTest::currentTestFailed())
            return;

        QTest::mouseClick(list()->rowOf(1)->findChild<ToggleSwitch *>(QStringLiteral("status")), Qt::LeftButton);
        // Compared without waiting: the refusal has to be on screen as soon as the click returns.
        QCOMPARE(testsupport::newestToast(), QStringLiteral("This campaign has expired"));
        QTRY_VERIFY(list()->rowOf(1)->findChild<ToggleSwitch *>(QStringLiteral("status"))->isChecked());
        QCoro::waitFor(m_campaigns->loadCampaigns());
        QVERIFY(m_campaigns->campaigns().last().isActive);
        // A lifetime campaign with a past date still switches.
        QTest::mouseClick(list()->rowOf(2)->findChild<ToggleSwitch *>(QStringLiteral("status")), Qt::LeftButton);
        QTRY_COMPARE(testsupport::newestToast(), QStringLiteral("Campaign status updated successfully"));
    }

    void theStandeeDesigner()
    {
        QTest::mouseClick(list()->rowOf(1)->findChild<QPushButton *>(QStringLiteral("viewQr")), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<QrStandeeScreen *>(navigatorKey().current()));
        auto *designer = qobject_cast<QrStandeeScreen *>(navigatorKey().current());
        QCOMPARE(designer->nameField()->text(), QStringLiteral("Tablorix Demo Kitchen"));
        // The field starts with the shop name, so it is emptied before the new name is typed.
        designer->nameField()->edit()->clear();
        QTest::keyClicks(designer->nameField()->edit(), QStringLiteral("Spice Route"));
        QCOMPARE(designer->preview()->model().restaurantName, QStringLiteral("Spice Route"));
        // A value of 5 ends up as 10 in both the model and the label, which shows the lower limit
        // of the logo size.
        designer->logoSlider()->setValue(5);
        QCOMPARE(m_standee->model().logoSizePercent, 10.0);
        QCOMPARE(designer->logoSizeText()->text(), QStringLiteral("10%"));
        QTest::mouseClick(designer->colourPicker()->presetButtons().at(2), Qt::LeftButton);
        QCOMPARE(m_standee->model().backgroundColor, 0xFF14B8A6u);
        QTRY_VERIFY(designer->colourPicker()->presetButtons().at(2)->isSelected());
        QVERIFY(!designer->colourPicker()->customButton()->isSelected());
        // This colour matches no preset, so the mark must move to the custom swatch, which also
        // takes on the colour itself.
        m_standee->setBackgroundColor(0xFF123456);
        QVERIFY(designer->colourPicker()->customButton()->isSelected());
        QCOMPARE(designer->colourPicker()->customColour(), 0xFF123456u);
        testshot::save(m_host.window().grab().toImage(), QStringLiteral("refer_and_earn_standee"));

        QTest::mouseClick(designer->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(testsupport::newestToast(), QStringLiteral("QR details saved successfully"));
        // The second save of the same design must report an update, not another new record.
        QTest::mouseClick(designer->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(testsupport::newestToast(), QStringLiteral("QR details updated successfully"));
        QTest::mouseClick(designer->downloadButton(), Qt::LeftButton);
        QTRY_COMPARE(testsupport::newestToast(), QStringLiteral("QR code downloaded"));
        // The file is named after the restaurant, with the space turned into an underscore: "Spice
        // Route" gives Spice_Route_qr_standee.jpg.
        QVERIFY(QFile::exists(QDir(m_downloads.path()).filePath(QStringLiteral("Spice_Route_qr_standee.jpg"))));

        m_host.resize(400);
        QTRY_VERIFY(designer->preview()->isVisible());
        testshot::save(m_host.window().grab().toImage(), QStringLiteral("refer_and_earn_standee_narrow"));
    }

    // Each row gives the colour picked, whether it is applied, and the swatch expected to be
    // marked. The second row picks a preset's own colour through the dialog, so the mark must land
    // on preset 5 and not on the custom swatch. The cancelled row expects preset 0, the white one
    // the design starts with.
    void theColourDialogAppliesOrCancels_data()
    {
        QTest::addColumn<QRgb>("picked");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<int>("preset");   // the swatch marked after, -1 for the custom one
        QTest::newRow("a colour of no preset") << 0xFF123456u << true << -1;
        QTest::newRow("a preset's colour") << 0xFF3B82F6u << true << 5;
        QTest::newRow("cancelled") << 0xFF123456u << false << 0;
    }

    void theColourDialogAppliesOrCancels()
    {
        QFETCH(QRgb, picked);
        QFETCH(bool, apply);
        QFETCH(int, preset);
        // The screen is pushed directly here instead of through the row's button, so the
        // controller has to be prepared for the campaign first.
        QCoro::waitFor(m_standee->init(m_campaigns->campaigns().first()));
        navigatorKey().push(new QrStandeeScreen(*m_standee));
        auto *designer = qobject_cast<QrStandeeScreen *>(navigatorKey().current());
        QVERIFY(designer->colourPicker()->presetButtons().at(0)->isSelected());
        // The call returns while the dialog is still open, which lets the test set a colour and
        // press a button itself.
        QDialog *dialog = designer->colourPicker()->openColourDialog();
        auto *area = dialog->findChild<ColorPickerControl *>();
        QVERIFY(area);
        QVERIFY(!area->hexField()->isVisibleTo(dialog));
        area->setColor(QColor::fromRgba(picked));
        QTest::mouseClick(dialog->findChild<QPushButton *>(apply ? QStringLiteral("apply") : QStringLiteral("cancel")),
                          Qt::LeftButton);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(m_standee->model().backgroundColor, apply ? picked : 0xFFFFFFFFu);
        const QList<ColourSwatchButton *> &presets = designer->colourPicker()->presetButtons();
        // With -1 no index matches, so all presets must be unmarked and only the custom swatch
        // marked. With 5, just that preset may be marked.
        for (int i = 0; i < presets.size(); ++i)
            QCOMPARE(presets[i]->isSelected(), i == preset);
        QCOMPARE(designer->colourPicker()->customButton()->isSelected(), preset == -1);
    }

private:
    // Gives null while another screen is on top, so tests that leave the list wait for it to
    // return before using this.
    ReferAndEarnScreen *list() const { return qobject_cast<ReferAndEarnScreen *>(navigatorKey().current()); }

    testsupport::SettingsScreenHost m_host;
    // Shared by all tests and deleted with its contents when the test object goes.
    QTemporaryDir m_downloads;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<CampaignRepository> m_repository;
    std::unique_ptr<ReferAndEarnController> m_campaigns;
    std::unique_ptr<QrStandeeController> m_standee;
};

TABLORIX_GUARDED_TEST_MAIN(TestReferAndEarnScreens)
#include "tst_refer_and_earn_screens.moc"
