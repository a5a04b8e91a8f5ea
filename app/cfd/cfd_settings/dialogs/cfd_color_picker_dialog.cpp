/*
 * Lets the user pick a theme colour and hands it on as text. The picker keeps updating a working
 * colour, and only Done turns that into a signal, which showCfdColorPicker() connects to the
 * settings controller. The dialog itself knows nothing of the controller.
 */
#include "cfd/cfd_settings/dialogs/cfd_color_picker_dialog.h"

#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "shared/controls/color_picker_control.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace cfd {

CfdColorPickerDialog::CfdColorPickerDialog(const QColor &start, QWidget *parent) : QDialog(parent), m_working(start)
{
    setObjectName(QStringLiteral("cfdColorPickerDialog"));
    setMaximumWidth(kMaxWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(14);
    auto *heading = new QLabel(l10n::tr("cfd_choose_theme_color"), this);
    heading->setProperty("role", QStringLiteral("dialogHeading"));
    column->addWidget(heading);
    m_picker = new ColorPickerControl(start, this);
    column->addWidget(m_picker, 0, Qt::AlignHCenter);
    // m_working already holds the start colour, so Done without touching the picker gives that
    // colour back.
    connect(m_picker, &ColorPickerControl::colorChanged, this, [this](const QColor &color) { m_working = color; });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(l10n::tr("cfd_cancel"), this);
    m_cancel->setProperty("variant", QStringLiteral("link"));
    buttons->addWidget(m_cancel);
    m_done = new QPushButton(l10n::tr("cfd_done"), this);
    m_done->setProperty("variant", QStringLiteral("primary"));
    buttons->addWidget(m_done);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_done, &QPushButton::clicked, this, [this] {
        // Emitted before accept(), so the colour is stored before the dialog closes. Red 18, green
        // 171, blue 205 gives "#12ABCD".
        emit chosen(m_working.name(QColor::HexRgb).toUpper());
        accept();
    });
}

CfdColorPickerDialog *showCfdColorPicker(QWidget *host, const QColor &color, CfdSettingsController &controller)
{
    auto *dialog = new CfdColorPickerDialog(color, host ? host->window() : nullptr);
    // With the controller as context, the connection ends if the controller is destroyed while the
    // dialog is open.
    QObject::connect(dialog, &CfdColorPickerDialog::chosen, &controller,
                     [&controller](const QString &hex) { controller.setPrimaryColorHex(hex); });
    dialogparts::presentDismissible(dialog, host);
    return dialog;
}

}   // namespace cfd
