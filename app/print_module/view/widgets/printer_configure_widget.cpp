/*
 * Builds the form that adds a printer and carries the add from button press to stored record.
 * Apart from the three text fields, the form's state lives in the provider: controls call its
 * setters, and its changed signal brings refresh(), which redraws the controls from that state. An
 * add first turns the form into JSON, then tries to reach the printer, and stores the JSON only if
 * that succeeds or the user agrees to save anyway. These steps are coroutines that can outlast the
 * widget, so a guarded pointer is checked before the widget is touched again after a wait.
 */
#include "print_module/view/widgets/printer_configure_widget.h"

#include "core/utils/failure_text.h"
#include "localization/app_localizations.h"
#include "marlowen_printer/marlowen_printer.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/controller/star_printer_helper.h"
#include "print_module/model/printer_setup_rules.h"
#include "print_module/view/widgets/dialog_result.h"
#include "print_module/view/widgets/select_printer_thermal_dialog.h"
#include "shared/controls/wrap_layout.h"
#include "shared/responsive.h"
#include "shared/toast/custom_toast.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using l10n::tr;

namespace {

// Compared with the type strings held by the provider, so it must match them exactly.
const QString kLan = QStringLiteral("WIFI/LAN");

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", "fieldLabel");
    return label;
}

}   // namespace

// The text fields are made by the caller and moved into this widget's tree here, so Qt deletes
// them along with the form.
PrinterConfigureWidget::PrinterConfigureWidget(QLineEdit *ipController, QLineEdit *portController,
                                               QLineEdit *labelNameController, StarPrinterHelper &starPrinterHelper,
                                               PrinterProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_star(starPrinterHelper), m_ip(ipController), m_port(portController),
      m_label(labelNameController)
{
    setObjectName(QStringLiteral("PrinterConfigureWidget"));
    auto *column = new QVBoxLayout(this);
    if (!Responsive::isMobile(parent)) {
        auto *title = new QLabel(l10n::tr("printer_setting_add_printer"), this);
        title->setProperty("role", "screenTitle");
        column->addWidget(title);
    }

    column->addWidget(caption(l10n::tr("printer_setting_select_printer_brand"), this));
    m_brand = new QComboBox(this);
    m_brand->setObjectName(QStringLiteral("brand"));
    for (print::PrinterBrand b :
         {print::PrinterBrand::thermalPrinter, print::PrinterBrand::starPrinter, print::PrinterBrand::marlowenPrinter})
        m_brand->addItem(print::brandName(b));
    // activated comes only from a user's choice, so setting the current text in refresh() does not
    // write back to the provider.
    connect(m_brand, &QComboBox::activated, this,
            [this](int i) { m_provider.setSelectPrinterBrand(m_brand->itemText(i)); });
    column->addWidget(m_brand);

    column->addWidget(caption(l10n::tr("printer_setting_select_printer_type"), this));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("type"));
    connect(m_type, &QComboBox::activated, this, [this](int i) { chooseType(m_type->itemText(i)); });
    column->addWidget(m_type);

    m_selectorCaption = caption(QString(), this);
    column->addWidget(m_selectorCaption);
    m_selector = new QPushButton(this);
    m_selector->setObjectName(QStringLiteral("selector"));
    // The coroutine carries on by itself after its task object is dropped, so nothing has to hold
    // on to it.
    connect(m_selector, &QPushButton::clicked, this, [this] {
        auto running = openSelector();
        Q_UNUSED(running);
    });
    column->addWidget(m_selector);

    m_ipRow = new QWidget(this);
    auto *ipRow = new QHBoxLayout(m_ipRow);
    ipRow->setContentsMargins(0, 0, 0, 0);
    auto *ipCol = new QVBoxLayout;
    ipCol->addWidget(caption(l10n::tr("printer_setting_printer_ip"), m_ipRow));
    m_ip->setParent(m_ipRow);
    m_ip->setPlaceholderText(l10n::tr("printer_setting_enter_ip_address"));
    ipCol->addWidget(m_ip);
    auto *portCol = new QVBoxLayout;
    portCol->addWidget(caption(l10n::tr("printer_setting_port"), m_ipRow));
    m_port->setParent(m_ipRow);
    portCol->addWidget(m_port);
    ipRow->addLayout(ipCol, 2);
    ipRow->addLayout(portCol, 1);
    // textEdited is raised by typing but not by setText() or clear(). Code that fills the address
    // itself must therefore set the printer name as well, as openSelector() does.
    connect(m_ip, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_provider.setSelectedPrinterName(text); });
    column->addWidget(m_ipRow);

    column->addWidget(caption(l10n::tr("printer_setting_printer_label_name"), this));
    m_label->setParent(this);
    m_label->setPlaceholderText(l10n::tr("printer_setting_enter_printer_label"));
    m_label->setClearButtonEnabled(true);
    // The label is not part of the provider's form, so its changes have to trigger refresh()
    // directly for the add button to follow them.
    connect(m_label, &QLineEdit::textChanged, this, &PrinterConfigureWidget::refresh);
    column->addWidget(m_label);

    column->addWidget(caption(l10n::tr("printer_setting_select_paper_size"), this));
    auto *paperRow = new QHBoxLayout;
    for (const QString &paper : {QStringLiteral("58MM/ 48MM"), QStringLiteral("80MM")}) {
        auto *b = new QPushButton(paper, this);
        b->setCheckable(true);
        b->setProperty("variant", "toggle");
        b->setObjectName(QStringLiteral("paper_") + paper);
        connect(b, &QPushButton::clicked, this, [this, paper] { m_provider.setSelectedPaperSize(paper); });
        paperRow->addWidget(b);
        m_paper.append(b);
    }
    column->addLayout(paperRow);

    column->addWidget(caption(l10n::tr("printer_setting_select_printing_type"), this));
    // The four roles wrap onto more rows on a phone.
    auto *roles = new QWidget(this);
    auto *roleRow = new WrapLayout(6, 6, roles);
    const QStringList roleKeys{
        QStringLiteral("printer_setting_bill_printing"), QStringLiteral("printer_setting_kot_printing"),
        QStringLiteral("printer_setting_label_printing"), QStringLiteral("printer_setting_end_day_printing")};
    // The index ties each button to its case below and to its place in the roles array of
    // refresh(), so all three must keep the same order.
    for (int i = 0; i < roleKeys.size(); ++i) {
        auto *b = new QPushButton(l10n::tr(roleKeys[i]), roles);
        b->setCheckable(true);
        b->setProperty("variant", "toggle");
        b->setObjectName(roleKeys[i]);
        // Flips the value held by the provider and ignores the button's own checked state, which
        // refresh() sets again from the form.
        connect(b, &QPushButton::clicked, this, [this, i] {
            const print::PrinterForm &f = m_provider.printerForm();
            switch (i) {
            case 0:
                m_provider.setBillPrint(!f.isBillPrint);
                break;
            case 1:
                m_provider.setKotPrint(!f.isKotPrint);
                break;
            case 2:
                m_provider.setLabelPrint(!f.isLabelPrint);
                break;
            default:
                m_provider.setEndDayPrint(!f.isEndDayPrint);
                break;
            }
        });
        roleRow->addWidget(b);
        m_roles.append(b);
    }
    column->addWidget(roles);

    m_add = new QPushButton(this);
    m_add->setObjectName(QStringLiteral("addPrinter"));
    m_add->setProperty("variant", "primary");
    connect(m_add, &QPushButton::clicked, this, [this] {
        auto running = onAddPrinterPressed();
        Q_UNUSED(running);
    });
    column->addWidget(m_add);
    column->addStretch();

    // Connected only now because refresh() uses every control built above, and the reset that
    // follows can already raise the signal.
    connect(&m_provider, &PrinterProvider::changed, this, &PrinterConfigureWidget::refresh);
    // Each showing of the form starts from the default roles.
    m_provider.resetPrinterForm();
    // Fills the controls for the first time, even if the reset raised no signal.
    refresh();
}

// An add needs a label, a chosen printer and no other add in progress. A name containing "Select"
// counts as nothing chosen, which covers the placeholders set by chooseType(), such as "Select USB
// Printer".
bool PrinterConfigureWidget::canAdd() const
{
    return !m_label->text().isEmpty() && !m_provider.printerForm().selectedPrinterName.contains(QLatin1String("Select"))
           && !m_provider.isAddingPrinter();
}

// Redraws the whole form from the provider and is the one place that enables the add button. It
// sets controls but calls no provider setter, so it cannot set itself off again through the
// changed signal.
void PrinterConfigureWidget::refresh()
{
    const print::PrinterForm &f = m_provider.printerForm();
    m_brand->setCurrentText(f.selectedPrinterBrand);
    // This brand offers Bluetooth alone; the others take the provider's list.
    const QStringList types = print::isMarlowenPrinter(f.selectedPrinterBrand)
                                  ? QStringList{QStringLiteral("Bluetooth")}
                                  : m_provider.printerTypes();
    {
        // Emptying and refilling the list would otherwise signal selections that nobody made.
        const QSignalBlocker quiet(m_type);
        m_type->clear();
        m_type->addItems(types);
        m_type->setCurrentIndex(int(types.indexOf(f.selectedPrinterType)));   // none for a left-over type
    }
    const QString &type = f.selectedPrinterType;
    // Any type other than USB and Bluetooth is captioned as a network printer.
    m_selectorCaption->setText(l10n::tr(type == QLatin1String("USB") ? "printer_setting_select_usb_printer"
                                        : type == QLatin1String("Bluetooth")
                                            ? "printer_setting_select_bluetooth_printer"
                                            : "printer_setting_select_network_printer"));
    // The form keeps the English placeholder as its "nothing chosen yet" value; show it translated.
    const QString &name = f.selectedPrinterName;
    m_selector->setText(
        name == QLatin1String("Select USB Printer")         ? l10n::tr("printer_setting_select_usb_printer")
        : name == QLatin1String("Select Bluetooth Printer") ? l10n::tr("printer_setting_select_bluetooth_printer")
        : name == QLatin1String("Select Network Printer")   ? l10n::tr("printer_setting_select_network_printer")
                                                            : name);
    m_ipRow->setVisible(type == kLan);
    // Any size other than "80MM" shows as the narrow paper, so exactly one of the two buttons is
    // checked.
    m_paper[0]->setChecked(f.selectedPaperSize != QLatin1String("80MM"));
    m_paper[1]->setChecked(f.selectedPaperSize == QLatin1String("80MM"));
    const bool roles[] = {f.isBillPrint, f.isKotPrint, f.isLabelPrint, f.isEndDayPrint};
    for (int i = 0; i < 4; ++i)
        m_roles[i]->setChecked(roles[i]);
    m_add->setEnabled(canAdd());
    m_add->setText(m_provider.isAddingPrinter() ? l10n::tr("printer_setting_connecting_to_the_printer_please_wait")
                                                : l10n::tr("printer_setting_add_printer"));
}

// Sets the type and puts the name back to that type's placeholder, so a device picked for the old
// type is not kept by name and canAdd() stays false until a new one is chosen. The placeholder
// texts must match those compared in refresh().
void PrinterConfigureWidget::chooseType(const QString &type)
{
    m_provider.setSelectedPrinterType(type);
    if (type == QLatin1String("USB"))
        m_provider.setSelectedPrinterName(QStringLiteral("Select USB Printer"));
    else if (type == QLatin1String("Bluetooth"))
        m_provider.setSelectedPrinterName(QStringLiteral("Select Bluetooth Printer"));
    else
        m_provider.setSelectedPrinterName(QStringLiteral("Select Network Printer"));
    // The address belongs to network printers only. Clearing it does not raise textEdited, so the
    // placeholder just set survives.
    if (type != kLan)
        m_ip->clear();
}

// Lets the user pick a device. The dialog gets the provider and its result code is not used; what
// was chosen is read from the provider's form afterwards.
QCoro::Task<> PrinterConfigureWidget::openSelector()
{
    QPointer<PrinterConfigureWidget> self(this);
    auto *dialog = new SelectPrinterThermalDialog(m_provider.printerForm().selectedPrinterType, m_provider, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    co_await printview::openDialog(dialog);
    // The form may have been destroyed while the dialog was open, and m_provider can then no
    // longer be reached through it.
    if (!self)
        co_return;
    const print::PrinterForm &f = m_provider.printerForm();
    // Only a network choice has an address to show in the text field. An empty address, or one
    // already there, leaves the field alone.
    if (f.selectedPrinterType == kLan && !f.selectedPrinterAddress.isEmpty()
        && f.selectedPrinterAddress != m_ip->text()) {
        // A copy, so that the setter below cannot change the text while it is in use.
        const QString address = f.selectedPrinterAddress;
        m_ip->setText(address);
        m_provider.setSelectedPrinterName(address);
    }
}

// Runs one add from start to end. A failed connection or an exception leaves the fields as they
// are, so the user can correct them and try again.
QCoro::Task<> PrinterConfigureWidget::onAddPrinterPressed()
{
    // The button is disabled during an add, but that depends on a redraw; this check stops a
    // second start whatever the button shows.
    if (m_provider.isAddingPrinter())
        co_return;
    QPointer<PrinterConfigureWidget> self(this);
    // Taken before the first wait, because the member cannot be reached once the widget is gone.
    // The provider itself has to outlive the coroutine.
    PrinterProvider &provider = m_provider;
    provider.setIsAddingPrinter(true);
    // Clears the flag on every way out, early returns and exceptions included. If it stayed set,
    // no further add could start.
    const auto done = qScopeGuard([&provider] { provider.setIsAddingPrinter(false); });
    // Read now, while the widget is certain to exist.
    const bool phone = Responsive::isMobile(this);
    try {
        const QString json = co_await provider.newPrinterJsonText(m_label->text(), m_ip->text(), m_port->text());
        const print::PrinterConfig record = print::PrinterConfig::fromJsonText(json);
        // The connection comes first and the check of the form second, since the form can vanish
        // during the wait. In either case nothing is stored.
        if (!co_await connectToHardware(record.port) || !self)
            co_return;
        provider.addNewPrinter(json);
    } catch (const std::exception &e) {
        // The vendor channel missing on this host ends the add quietly.
        qDebug().noquote() << "Add printer failed: " + QString::fromUtf8(e.what());
        co_return;
    }
    // No wait follows the check of self, so the fields can be used here. The port keeps its text
    // for the next printer.
    m_label->clear();
    m_ip->clear();
    provider.clearPrinterForm();
    CustomToast::showCustomToast(l10n::tr("printer_setting_printer_added"));
    if (phone)
        provider.setScreenIndex(0);
}

// Returns true when the add may go on. The brand is looked at first; what is left is split by type
// into network, USB and, for any other value, Bluetooth. The address is passed by value because a
// coroutine's reference parameter could dangle after a wait.
QCoro::Task<bool> PrinterConfigureWidget::connectToHardware(QString address)
{
    // A copy of the form, so choices made during the waits below do not change which printer is
    // being tried.
    const print::PrinterForm f = m_provider.printerForm();
    const QString timedOut = l10n::tr("printer_setting_printer_connection_timed_out");
    if (print::isStarPrinter(f.selectedPrinterBrand)) {
        // The Star device is described by the form's address, type and name, put into the same
        // config type that a saved printer uses.
        print::PrinterConfig c;
        c.identifier = f.selectedPrinterAddress;
        c.type = f.selectedPrinterType;
        c.model = f.selectedPrinterName;
        if (co_await m_star.connectToDevice(PrinterProvider::buildStarDevice(c)))
            co_return true;
        CustomToast::showFailedCustomToast(timedOut);
        co_return false;
    }
    if (print::isMarlowenPrinter(f.selectedPrinterBrand) && f.selectedPrinterType == QLatin1String("Bluetooth")) {
        // The address here is the port value of the new record, handed in by
        // onAddPrinterPressed().
        if (co_await MarlowenPrinter::connect(address))
            co_return true;
        CustomToast::showFailedCustomToast(timedOut);
        co_return false;
    }
    QPointer<PrinterConfigureWidget> self(this);
    try {
        if (f.selectedPrinterType == kLan) {
            // The address and port that will be saved, not a guess.
            const print::LanTarget target = print::lanTarget(m_ip->text(), m_port->text());
            // An unusable address or port ends the add with its own message; the question about
            // saving anyway is only for a valid target that gives no answer.
            if (!target.error.isEmpty()) {
                CustomToast::showFailedCustomToast(target.error);
                co_return false;
            }
            if (co_await m_provider.canReachLanPrinter(target.ip, target.port))
                co_return true;
            // The check comes before the call because the question box takes this widget as its
            // parent.
            co_return self &&co_await askSaveAnyway(target.ip + QLatin1Char(':') + QString::number(target.port));
        }
        if (f.selectedPrinterType == QLatin1String("USB")) {
            // Reaching the next line counts as connected; a failure that throws goes to the
            // handler below.
            co_await m_provider.thermalPlugin().connectUsb(f.selectedPrinterName);
            co_return true;
        }
        print::BleClient &ble = m_provider.bleClient();
        // An adapter that is already on costs no wait. Otherwise up to 10 seconds pass here and up
        // to 15 more in the connect below, so an attempt can take about 25 seconds.
        if (!ble.isAdapterOn() && !co_await ble.waitForAdapterOn(std::chrono::seconds(10))) {
            if (self)
                CustomToast::showFailedCustomToast(timedOut);
            co_return false;
        }
        const std::shared_ptr<print::BleDevice> device = ble.device(f.selectedPrinterAddress);
        // The throw leads to the handler below, so an unknown device shows the same message as a
        // failed connection.
        if (!device)
            throw std::runtime_error("Bluetooth device not found");
        // A device that is already connected is used as it is.
        if (!device->isConnected())
            co_await device->connect(std::chrono::seconds(15));
        co_return true;
    } catch (...) {
        // Takes exceptions of every type, so for these routes the caller sees a plain false; the
        // cause goes to the log only.
        qDebug().noquote() << "Printer connect failed: " + failureText(std::current_exception());
    }
    // The waits above may have outlived the form, and then no message is shown.
    if (self)
        CustomToast::showFailedCustomToast(timedOut);
    co_return false;
}

// Asks whether to keep a printer that did not answer, with its address and port as the detail
// text.
QCoro::Task<bool> PrinterConfigureWidget::askSaveAnyway(QString address)
{
    auto *box =
        new QMessageBox(QMessageBox::Question, l10n::tr("printer_setting_add_printer"),
                        l10n::tr("printer_setting_printer_did_not_answer"), QMessageBox::Yes | QMessageBox::No, this);
    box->setInformativeText(address);
    box->setObjectName(QStringLiteral("saveAnywayQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Only Yes saves. A No, or a box destroyed together with the form, which reads as rejected,
    // gives false.
    co_return co_await printview::openDialog(box) == QMessageBox::Yes;
}
