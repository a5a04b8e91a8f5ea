/*
 * Forwards the refusal text unchanged to the shared failure toast.
 */
#include "shared/image_dialogs/toast_picture_refusal.h"

#include "shared/toast/custom_toast.h"

void ToastPictureRefusal::show(const QString &text)
{
    CustomToast::showFailedCustomToast(text);
}
