/*
 * Lets the user search for printers and pick one from a list. The brand in the provider's form
 * decides which of two helpers does the searching, and the dialog uses that helper throughout.
 * Found devices and the scanning flag live in the provider; its changed signal makes refresh
 * redraw the list, buttons and status text. Picking a row hands the device to the helper and
 * closes the dialog.
 */
#include "print_module/view/widgets/select_printer_thermal_dialog.h"

#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/controller/star_printer_helper.h"
#include "print_module/helper/thermal_printer_helper.h"
#include "shared/responsive.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using l10n::tr;

// Exactly one of m_star and m_thermal is set here, and it stays so for the dialog's life. The
// other methods test m_star and otherwise use m_thermal without a further check.
SelectPrinterThermalDialog::SelectPrinterThermalDialog(QString printerType, PrinterProvider &provider, QWidget *parent)
    : QDialog(parent), m_printerType(std::move(printerType)), m_provider(provider)
{
    setObjectName(QStringLiteral("SelectPrinterThermalDialog"));
    if (print::isStarPrinter(m_provider.printerForm().selectedPrinterBrand))
        m_star = std::make_unique<StarPrinterHelper>(m_provider);
    else
        m_thermal = new ThermalPrinterHelper(m_provider, this);

    auto *column = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    header->addWidget(
        new QLabel(l10n::fillTokens(l10n::tr("printer_setting_select_type_printer"), {{"{type}", m_printerType}}),
                   this),
        1);
    auto *close = new QPushButton(QStringLiteral("✕"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    auto *actions = new QHBoxLayout;
    m_refresh = new QPushButton(l10n::tr("printer_setting_refresh"), this);
    m_refresh->setObjectName(QStringLiteral("refresh"));
    m_stop = new QPushButton(l10n::tr("printer_setting_stop_scan"), this);
    m_stop->setObjectName(QStringLiteral("stop"));
    connect(m_refresh, &QPushButton::clicked, this, &SelectPrinterThermalDialog::startScan);
    connect(m_stop, &QPushButton::clicked, this, &SelectPrinterThermalDialog::stopScan);
    actions->addWidget(m_refresh, 1);
    actions->addWidget(m_stop, 1);
    column->addLayout(actions);

    m_busy = new QProgressBar(this);
    // A range of 0 to 0 makes QProgressBar show a moving busy bar, as the length of a search is
    // not known.
    m_busy->setRange(0, 0);
    m_busy->setMaximumHeight(4);
    m_busy->setTextVisible(false);
    column->addWidget(m_busy);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    column->addWidget(m_status);
    m_hint = new QLabel(l10n::tr("printer_setting_make_sure_your_printer_is_turned_on_and_nearby"), this);
    column->addWidget(m_hint);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("devices"));
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(m_list->row(item)); });
    column->addWidget(m_list, 1);

    // Sized from the parent's window: full width on mobile, half elsewhere, and 80 percent of the
    // height. A 1200 by 800 desktop window gives 600 by 640. Without a parent the default size
    // stays.
    if (const QWidget *w = parent ? parent->window() : nullptr)
        resize(Responsive::isMobile(parent) ? w->width() : w->width() / 2, int(w->height() * 0.8));

    connect(&m_provider, &PrinterProvider::changed, this, &SelectPrinterThermalDialog::refresh);
    refresh();
    // The search starts from the event loop, after the constructor has returned. If the dialog is
    // destroyed before that, the timer does not call it.
    QTimer::singleShot(0, this, &SelectPrinterThermalDialog::startScan);
}

SelectPrinterThermalDialog::~SelectPrinterThermalDialog()
{
    // The helper is shut down before the flag is cleared below, while the dialog's members still
    // exist.
    if (m_thermal)
        m_thermal->dispose();
    if (m_star)
        m_star->dispose();
    // No search flag outlives the dialog.
    if (m_provider.isScanning())
        m_provider.setIsScanning(false);
}

void SelectPrinterThermalDialog::startScan()
{
    // The result is not waited for, so the click returns at once. Progress and found devices
    // arrive through the provider, and the buttons follow its scanning flag rather than this call.
    auto running = m_star ? m_star->startScan() : m_thermal->startScan();
    Q_UNUSED(running);
}

void SelectPrinterThermalDialog::stopScan()
{
    auto running = m_star ? m_star->stopScan() : m_thermal->stopScan();
    Q_UNUSED(running);
}

// Rebuilds the whole list from the provider on each change. Rows are added in the provider's order
// without sorting or filtering, and choose depends on this to turn a row back into a device.
void SelectPrinterThermalDialog::refresh()
{
    const bool scanning = m_provider.isScanning();
    m_refresh->setEnabled(!scanning);
    m_stop->setEnabled(scanning);
    m_list->clear();
    if (m_star) {
        // Each row has two lines, the name and the identifier. A Star device without a model shows
        // its identifier on both.
        for (const print::StarDevice &d : m_provider.availableStarDevices())
            m_list->addItem(d.model.value_or(d.identifier) + QLatin1Char('\n') + d.identifier);
    } else {
        for (const print::FoundPrinter &p : m_provider.availableDevices())
            m_list->addItem((p.name.isEmpty() ? l10n::tr("unknown") : p.name) + QLatin1Char('\n')
                            + (p.address ? *p.address : l10n::tr("printer_setting_no_address")));
    }
    const bool empty = m_list->count() == 0;
    m_busy->setVisible(scanning);
    // There are three states: searching, finished with nothing found, and finished with results,
    // where the list speaks for itself and the text is cleared. The hint to check the printer
    // appears only in the second.
    if (scanning)
        m_status->setText(l10n::tr("printer_setting_scanning_for_printers"));
    else if (empty)
        m_status->setText(
            l10n::fillTokens(l10n::tr("printer_setting_no_type_printers_found"), {{"{type}", m_printerType}}));
    else
        m_status->clear();
    m_hint->setVisible(!scanning && empty);
}

// Looks the row up in the provider's current list, from the same source that refresh used to fill
// the widget. The bounds check covers a row that no longer has a device; nothing is selected then,
// but the dialog still closes as accepted.
void SelectPrinterThermalDialog::choose(int row)
{
    if (m_star) {
        const QList<print::StarDevice> devices = m_provider.availableStarDevices();
        if (row >= 0 && row < devices.size())
            m_star->selectPrinter(devices[row]);
    } else {
        const QList<print::FoundPrinter> printers = m_provider.availableDevices();
        if (row >= 0 && row < printers.size())
            m_thermal->selectPrinter(printers[row]);
    }
    accept();
}
