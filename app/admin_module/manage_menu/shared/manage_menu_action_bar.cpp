/*
 * Builds the row of create, cancel and save buttons for a screen's bottom edge and reports the
 * buttons to the caller. The buttons are made once with their looks and object names, then
 * arranged in one of two layouts depending on the phone flag. The layout is fixed at creation, so
 * a change between phone and wide needs a new bar.
 */
#include "admin_module/manage_menu/shared/manage_menu_action_bar.h"

#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "localization/app_localizations.h"

#include <QBoxLayout>
#include <QWidget>

namespace managemenu {

namespace {

constexpr QRgb kLightOutline = 0xFFC7C7C8;

}   // namespace

// The bar has no parent, so the caller must place it in a layout or delete it; the buttons belong
// to the bar and die with it. The out pointer is written without a check and must not be null.
QWidget *assignmentActionBar(bool phone, const ActionBarSpec &spec, ActionBarButtons *out)
{
    auto *bar = new QWidget;
    ManageMenuButton::Look outlined;
    outlined.outlined = true;
    // Starts as a copy of the outlined look, so cancel differs from create only in its text and
    // border colours.
    ManageMenuButton::Look secondary = outlined;
    secondary.textColor = Qt::black;
    secondary.borderColor = QColor::fromRgba(kLightOutline);
    ActionBarButtons buttons;
    if (!spec.createText.isEmpty()) {
        buttons.create = new ManageMenuButton(spec.createText, spec.createIcon, outlined, bar);
        buttons.create->setObjectName(spec.createName);
    }
    buttons.cancel = new ManageMenuButton(l10n::tr("managemenu_cancel"), {}, secondary, bar);
    buttons.cancel->setObjectName(spec.cancelName);
    buttons.save = new ManageMenuButton(l10n::tr("managemenu_save"), {}, {}, bar);
    buttons.save->setObjectName(spec.saveName);
    if (phone) {
        auto *column = new QVBoxLayout(bar);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        // Buttons come with a fixed width policy, which would keep them at their hint; expanding
        // lets them fill the column. The create entry may be null.
        for (ManageMenuButton *button : {buttons.create, buttons.cancel, buttons.save}) {
            if (button)
                button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        if (buttons.create)
            column->addWidget(buttons.create);
        auto *pair = new QHBoxLayout;
        pair->setSpacing(10);
        // Equal stretch shares the row: at 360 pixels wide, less the gap of 10, each button gets
        // 175.
        pair->addWidget(buttons.cancel, 1);
        pair->addWidget(buttons.save, 1);
        column->addLayout(pair);
    } else {
        auto *line = new QHBoxLayout(bar);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(16);
        if (buttons.create) {
            buttons.create->setFixedWidth(190);
            line->addWidget(buttons.create);
        }
        buttons.cancel->setFixedWidth(140);
        buttons.save->setFixedWidth(190);
        // The stretch pushes cancel and save to the right edge, whether or not there is a create
        // button.
        line->addStretch(1);
        line->addWidget(buttons.cancel);
        line->addWidget(buttons.save);
    }
    *out = buttons;
    return bar;
}

}   // namespace managemenu
