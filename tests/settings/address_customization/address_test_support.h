#pragma once

// What the address-field tests share: preferences with the demo shop's id
// and the toasts shown on a window of their own.
#include "core/prefs/app_pref.h"
#include "shared/toast/custom_toast.h"
#include "support/ui_lookups.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

namespace addresstest {

inline bool startPreferencesAndToasts(const QTemporaryDir &dir, QWidget &window)
{
    AppPref::setStoreFile(dir.filePath(QStringLiteral("preferences.json")));
    QCoro::waitFor(AppPref::init());
    window.resize(1280, 800);
    window.show();
    CustomToast::setHost(&window);
    return QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
}

inline QStringList toastsOf(CustomToast::Kind kind)
{
    return testsupport::toastTexts(kind);
}

}   // namespace addresstest
