#pragma once

#include <QDialog>

#include <memory>

class PrinterProvider;
class QListWidget;
class QPushButton;
class QLabel;
class QProgressBar;
class StarPrinterHelper;
class ThermalPrinterHelper;

// Lists the printers found over one connection type and hands the chosen
// one to the add form through the provider. Starts searching on opening.
class SelectPrinterThermalDialog : public QDialog {
    Q_OBJECT

public:
    SelectPrinterThermalDialog(QString printerType, PrinterProvider &provider, QWidget *parent = nullptr);
    ~SelectPrinterThermalDialog() override;

    void startScan();
    void stopScan();

private:
    void refresh();
    void choose(int row);

    QString m_printerType;
    PrinterProvider &m_provider;
    std::unique_ptr<StarPrinterHelper> m_star;
    ThermalPrinterHelper *m_thermal = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_stop = nullptr;
    QProgressBar *m_busy = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_hint = nullptr;
    QListWidget *m_list = nullptr;
};
