#pragma once

// What the support and help tests start from: preferences in the test's own
// folder, the shipped English texts, and a shown window that hosts the toasts.
#include "core/prefs/app_pref.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace helptest {

inline void prepare(const QTemporaryDir &dir, QWidget &window)
{
    QVERIFY(dir.isValid());
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(tablorix_test::loadEnglishTexts());
    window.resize(1280, 800);
    window.show();
    CustomToast::setHost(&window);
}

}   // namespace helptest
