/*
 * Passes refusal texts to the notice in the service registry, looked up anew at each call.
 */
#include "core/image/picture_refusal.h"

#include "core/di/service_registry.h"

#include <QDebug>

void showPictureRefusal(const QString &text)
{
    if (!getIt().isRegistered<PictureRefusalNotice>()) {
        qWarning().noquote() << "pictures: no refusal notice is registered; not shown:" << text;
        return;
    }
    getIt().get<PictureRefusalNotice>().show(text);
}
