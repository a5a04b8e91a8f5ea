#pragma once

#include "shared/update_dialogs/update_offer_dialog.h"

class QPushButton;

// The optional-update dialog: the newest version, a button that downloads
// it and one that postpones it (after which checks no longer open this
// dialog by themselves).
class SoftUpdateDialog : public UpdateOfferDialog {
    Q_OBJECT

public:
    SoftUpdateDialog(const QString &latestVersion, UpdateProvider &provider, QWidget *parent = nullptr);

    QPushButton *laterButton() const { return m_later; }

    using QWidget::show;
    // Opens the dialog over `context` (deleted when it closes).
    static SoftUpdateDialog *show(QWidget *context, const QString &latestVersion, UpdateProvider &provider);
    // The same, with the registry's provider.
    static SoftUpdateDialog *show(QWidget *context, const QString &latestVersion);

private:
    void postpone();

    QPushButton *m_later;
};
