/*
 * Edits a printer's settings on a working copy and writes them back in one step. Clicks on the
 * role boxes and paper buttons change only m_roles; the label stays in its text field until Save.
 * onDone() then merges all of it into the stored record and closes, while Cancel drops the copy
 * and stores nothing.
 */
#include "print_module/view/widgets/configure_printer_dialog.h"

#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "print_module/controller/printer_provider.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using l10n::tr;

// m_roles is read from m_record and not from the parameter, which has been moved from by then.
// This relies on m_record being declared before m_roles.
ConfigurePrinterDialog::ConfigurePrinterDialog(jsonutil::Json record, int position, PrinterProvider &provider,
                                               QWidget *parent)
    : QDialog(parent), m_record(std::move(record)), m_position(position), m_provider(provider),
      m_roles(print::PrinterRoles::fromMap(m_record))
{
    setObjectName(QStringLiteral("ConfigurePrinterDialog"));
    setWindowTitle(l10n::tr("printer_setting_configure_printer"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(l10n::tr("printer_setting_printer_label"), this));
    // The key is spelled "lable" in the stored record, so it must stay that way here for the saved
    // label to be found.
    m_label = new QLineEdit(textform::text(m_record, "lable", QStringLiteral("Printer")), this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setPlaceholderText(l10n::tr("printer_setting_enter_printer_label"));
    column->addWidget(m_label);

    column->addWidget(new QLabel(l10n::tr("printer_setting_printing_type"), this));
    auto *roles = new QHBoxLayout;
    // This order of bill, kitchen, label and end of day is shared with the switch below and with
    // the values in showRoles(); a change in one needs the same change in the others.
    const char *keys[] = {"printer_setting_bill_printing", "printer_setting_kot_printing",
                          "printer_setting_label_printing", "printer_setting_end_day_printing"};
    for (int i = 0; i < 4; ++i) {
        auto *box = new QCheckBox(l10n::tr(keys[i]), this);
        box->setObjectName(QString::fromLatin1(keys[i]));
        // Listens to clicked, which setChecked() does not raise, so showRoles() can set the boxes
        // without coming back here.
        connect(box, &QCheckBox::clicked, this, [this, i](bool on) {
            switch (i) {
            case 0:
                m_roles.setBill(on);
                break;
            case 1:
                m_roles.setKot(on);
                break;
            case 2:
                m_roles.setLabel(on);
                break;
            default:
                m_roles.setEndDay(on);
                break;
            }
            // Redraws all four boxes, so they show what the setter left in m_roles and not merely
            // what was clicked.
            showRoles();
        });
        roles->addWidget(box);
        m_boxes.append(box);
    }
    column->addLayout(roles);

    column->addWidget(new QLabel(l10n::tr("printer_setting_paper_size"), this));
    auto *paper = new QHBoxLayout;
    m_58 = new QRadioButton(QStringLiteral("58MM/ 48MM"), this);
    m_80 = new QRadioButton(QStringLiteral("80MM"), this);
    // The paper choice goes straight into m_roles. The two buttons share a parent, so Qt keeps
    // them exclusive.
    connect(m_58, &QRadioButton::clicked, this, [this] { m_roles.is80MM = false; });
    connect(m_80, &QRadioButton::clicked, this, [this] { m_roles.is80MM = true; });
    paper->addWidget(m_58);
    paper->addWidget(m_80);
    column->addLayout(paper);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(l10n::tr("cancel"), QDialogButtonBox::RejectRole);
    QPushButton *save = buttons->addButton(l10n::tr("save"), QDialogButtonBox::AcceptRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    save->setObjectName(QStringLiteral("save"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &ConfigurePrinterDialog::onDone);
    column->addWidget(buttons);
    // Comes last because it needs all four boxes to be in m_boxes.
    showRoles();
    (m_roles.is80MM ? m_80 : m_58)->setChecked(true);
}

// Copies m_roles to the boxes by index, so m_boxes must hold exactly these four in this order.
void ConfigurePrinterDialog::showRoles()
{
    const bool values[] = {m_roles.bill, m_roles.kot, m_roles.label, m_roles.endDay};
    for (int i = 0; i < 4; ++i)
        m_boxes[i]->setChecked(values[i]);
}

// Stores the edits at m_position and closes with an accepted result.
void ConfigurePrinterDialog::onDone()
{
    // Starts from the record as stored now, so other keys stay as they are.
    const QStringList list = m_provider.printerList();
    // The record given at construction is the fallback when the list has become shorter than the
    // position, or when the entry there is not a JSON object.
    jsonutil::Json stored = m_record;
    if (m_position < list.size())
        if (auto parsed = jsonutil::parse(list[m_position]); parsed && parsed->is_object())
            stored = *parsed;
    // The text is taken as it stands, without trimming, and an empty label is accepted.
    m_roles.lable = m_label->text();
    m_provider.updatePrinterConfiguration(m_position, jsonutil::dump(m_roles.applyTo(stored)));
    accept();
}
