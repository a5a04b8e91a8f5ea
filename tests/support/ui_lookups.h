#pragma once

// Looking up what a screen put on show: an open dialog of a type, and the
// texts of the toasts shown.
#include "shared/toast/custom_toast.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

namespace testsupport {

// The first visible top-level dialog of type T, of that object name when
// one is given; nullptr when none is open.
template<typename T>
T *openDialog(const QString &objectName = QString())
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<T *>(widget);
            dialog && dialog->isVisible() && (objectName.isEmpty() || dialog->objectName() == objectName))
            return dialog;
    }
    return nullptr;
}

// The texts of the toasts shown, newest first.
inline QStringList toastTexts()
{
    QStringList texts;
    for (const CustomToast::Shown &shown : CustomToast::shown())
        texts << shown.message;
    return texts;
}

// The same in the order they were shown.
inline QStringList toastTextsInOrder()
{
    QStringList texts;
    for (const CustomToast::Shown &shown : CustomToast::shown())
        texts.prepend(shown.message);
    return texts;
}

// The text of the newest toast; empty when none was shown.
inline QString newestToast()
{
    const QList<CustomToast::Shown> shown = CustomToast::shown();
    return shown.isEmpty() ? QString() : shown.first().message;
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
