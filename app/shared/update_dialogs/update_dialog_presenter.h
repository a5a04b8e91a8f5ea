#pragma once

#include "core/update_checker/update_offer_presenter.h"

class QWidget;

// The update offers as dialogs over the calling screen's window; the shared
// screens register it in the service registry.
class UpdateDialogPresenter final : public UpdateOfferPresenter {
public:
    bool isShown(const QObject *context) const override;
    bool isOpen(const QObject *dialog) const override;
    QObject *offer(QObject *context, const QString &version, bool mandatory, UpdateProvider &provider) override;

    // Whether a widget is still on screen for its user: alive and visible,
    // or on a screen that is on the navigator's stack (perhaps covered).
    static bool isStillShown(const QWidget *context);
};
