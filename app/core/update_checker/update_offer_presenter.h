#pragma once

#include <QString>

class QObject;
class UpdateProvider;

// The update dialogs as the provider offers them, made by the screens' layer
// and registered in the service registry.
class UpdateOfferPresenter {
public:
    virtual ~UpdateOfferPresenter() = default;

    // Whether `context` (the calling screen) is still on screen for its user.
    virtual bool isShown(const QObject *context) const = 0;
    // Whether a dialog that offer() gave is still open.
    virtual bool isOpen(const QObject *dialog) const = 0;
    // Opens the mandatory or the optional update dialog for `version` over
    // the window of `context`; gives the dialog.
    virtual QObject *offer(QObject *context, const QString &version, bool mandatory, UpdateProvider &provider) = 0;
};
