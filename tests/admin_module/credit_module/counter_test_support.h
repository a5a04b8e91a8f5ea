// What the tests of the counter against the back end's stand-in share: the
// program's preferences of a signed-in cashier, the stand-in, the screens'
// host, and a click on a suggestion of the checkout's customer search.
#pragma once

#include "credit_form_test_support.h"
#include "credit_stand_in_test_support.h"
#include "ordering_module/checkout/checkout_fixture.h"
#include "ordering_module/checkout/view/widgets/customer_details_form.h"

#include <QListWidget>

namespace countertest {

// A failed step fails the test; the caller ends there when QTest::currentTestFailed().
inline void startCounter(const QTemporaryDir &dir, std::unique_ptr<BackendStub> &stub, QString &baseUrl,
                         QWidget &window)
{
    creditformtest::startProgram(dir);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QCoro::waitFor(AppPref::setUserId(QStringLiteral("12"))));
    QVERIFY(QCoro::waitFor(AppPref::setUserName(QStringLiteral("Asha"))));
    QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs"))));
    QVERIFY(QCoro::waitFor(AppPref::setShopCountryCode(QStringLiteral("IN"))));
    QVERIFY(QCoro::waitFor(AppPref::setDeviceSmallId(QStringLiteral("t3"))));
    QVERIFY(QCoro::waitFor(AppPref::setIsGenerateKotForSettle(false)));

    creditformtest::startStandIn(stub, baseUrl);
    if (QTest::currentTestFailed())
        return;
    testsupport::serverClient().setSettings(ordertest::settingsFor(baseUrl));

    creditformtest::hostScreensIn(window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// Clicks the suggestion row whose text starts with `text`.
inline bool clickSuggestion(CustomerSearchField *search, const QString &text)
{
    QListWidget *list = search->suggestionList();
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        if (item->text().startsWith(text)) {
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
            return true;
        }
    }
    return false;
}

}   // namespace countertest
