#pragma once

// Looking up what a screen put on show: an open dialog of a type, and the
// texts of the toasts shown.
#include "shared/toast/custom_toast.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

namespace testsupport {

// The first visible top-level dialog of type T; nullptr when none is open.
template<typename T>
T *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<T *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

inline QStringList toastTexts()
{
    QStringList texts;
    for (const CustomToast::Shown &shown : CustomToast::shown())
        texts << shown.message;
    return texts;
}

// The texts of the toasts of one kind shown, newest first.
inline QStringList toastTexts(CustomToast::Kind kind)
{
    QStringList texts;
    for (const CustomToast::Shown &shown : CustomToast::shown())
        if (shown.kind == kind)
            texts << shown.message;
    return texts;
}

}   // namespace testsupport
