#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class PrinterProvider;
class QLineEdit;
class StarPrinterHelper;
class QComboBox;
class QPushButton;
class QLabel;

// The form that adds one printer: brand, connection type, the printer
// (found or typed), label, paper and roles. Its values live in the
// provider; the three text fields belong to the setup screen.
class PrinterConfigureWidget : public QWidget {
    Q_OBJECT

public:
    // Asked when a network printer does not answer; true saves it anyway.
    using SaveAnywayQuestion = std::function<bool(const QString &address)>;

    PrinterConfigureWidget(QLineEdit *ipController, QLineEdit *portController, QLineEdit *labelNameController,
                           StarPrinterHelper &starPrinterHelper, PrinterProvider &provider, QWidget *parent = nullptr);

    void setSaveAnywayQuestion(SaveAnywayQuestion ask) { m_askSaveAnyway = std::move(ask); }
    // Opens the discovery dialog; tests replace it.
    void setDiscovery(std::function<void()> open) { m_openDiscovery = std::move(open); }
    bool canAdd() const;
    QCoro::Task<> onAddPrinterPressed();

private:
    void refresh();
    void chooseType(const QString &type);
    void openSelector();
    QCoro::Task<bool> connectToHardware(QString address);

    PrinterProvider &m_provider;
    StarPrinterHelper &m_star;
    QLineEdit *m_ip;
    QLineEdit *m_port;
    QLineEdit *m_label;
    QComboBox *m_brand = nullptr;
    QComboBox *m_type = nullptr;
    QLabel *m_selectorCaption = nullptr;
    QPushButton *m_selector = nullptr;
    QWidget *m_ipRow = nullptr;
    QList<QPushButton *> m_paper;
    QList<QPushButton *> m_roles;
    QPushButton *m_add = nullptr;
    SaveAnywayQuestion m_askSaveAnyway;
    std::function<void()> m_openDiscovery;
};
