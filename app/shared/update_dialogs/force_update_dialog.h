#pragma once

#include "shared/update_dialogs/update_offer_dialog.h"

// The mandatory-update dialog: the newest version and one button that
// downloads it; there is no way to postpone or close it.
class ForceUpdateDialog : public UpdateOfferDialog {
    Q_OBJECT

public:
    ForceUpdateDialog(const QString &latestVersion, UpdateProvider &provider, QWidget *parent = nullptr);

    using QWidget::show;
    // Opens the dialog over `context` (deleted when it closes).
    static ForceUpdateDialog *show(QWidget *context, const QString &latestVersion, UpdateProvider &provider);
    // The same, with the registry's provider.
    static ForceUpdateDialog *show(QWidget *context, const QString &latestVersion);
};
