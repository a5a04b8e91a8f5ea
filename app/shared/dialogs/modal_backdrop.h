#pragma once

#include <QObject>

class QDialog;
class QWidget;

// Sets every modal dialog off from the screen under it: while the dialog is
// shown, a child layer of its parent's window dims that window and draws a
// frame and a soft shadow around the dialog. The layer is an ordinary child
// widget, so it needs no compositor (a see-through top-level window draws
// black without one). A dialog whose visible part is one child (a card on a
// window-sized dialog) names it in the "backdropFrame" property.
class ModalBackdrop : public QObject {
    Q_OBJECT

public:
    // Watches the application's dialogs from now on; once is enough.
    static void install();

    // The layer under `dialog`, or nullptr when none is shown.
    static QWidget *layerOf(const QDialog *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
