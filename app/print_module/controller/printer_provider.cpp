#include "print_module/controller/printer_provider.h"

#include "core/prefs/app_pref.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

PrinterProvider::PrinterProvider(QObject *parent) : QObject(parent)
{
    reloadSavedPrinters();
}

void PrinterProvider::reloadSavedPrinters()
{
    m_savedPrinters = AppPref::getPrinterList();
    emit changed();
}

QCoro::Task<bool> PrinterProvider::printEst(print::PrintLines lines)
{
    Q_UNUSED(lines);
    if (m_savedPrinters.isEmpty()) {
        CustomToast::showFailedCustomToast(QString::fromLatin1("No Printer Found!"));
        co_return false;
    }
    // Print dispatch comes with the printer module: nothing was printed.
    co_return false;
}

QCoro::Task<> PrinterProvider::drawerOpen()
{
    co_return;
}

void PrinterProvider::toggleCashDrawer(bool on)
{
    AppPref::setCashDrawerSetting(on);
    emit changed();
}

bool PrinterProvider::cashDrawerSetting() const
{
    return AppPref::getCashDrawerSetting();
}

// Until the print queue exists, a job says plainly that nothing was printed.
QCoro::Task<> PrinterProvider::printBillNew(QString orderId, PrintingObj printData, bool settled)
{
    Q_UNUSED(printData);
    qWarning().noquote() << "PrinterProvider.printBillNew: no print dispatch yet; the bill of order" << orderId
                         << (settled ? "(settled)" : "") << "was not printed";
    co_return;
}

QCoro::Task<> PrinterProvider::printKotNew(QString kotId, PrintingObj printData, bool printLabels)
{
    Q_UNUSED(printData);
    Q_UNUSED(printLabels);
    qWarning().noquote() << "PrinterProvider.printKotNew: no print dispatch yet; the kitchen ticket" << kotId
                         << "was not printed";
    co_return;
}

QMetaObject::Connection PrinterProvider::onPrintersChanged(QObject *receiver, std::function<void()> slot)
{
    return connect(this, &PrinterProvider::changed, receiver, std::move(slot));
}
