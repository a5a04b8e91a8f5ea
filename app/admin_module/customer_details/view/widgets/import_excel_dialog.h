#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace customerdetails {

class CustomerDetailsProvider;

// The customer file import: writes the template into the documents folder,
// takes a .csv or .xlsx file and hands it to the back end, then syncs the
// register so that the imported customers are listed; rows the back end
// did not take are named afterwards.
class ImportExcelDialog : public QDialog {
    Q_OBJECT

public:
    // The platform's services, replaceable in tests.
    struct Platform {
        // One file, limited to the extensions; none when cancelled.
        std::function<QCoro::Task<std::optional<QString>>(QStringList extensions, QString folder)> pickFile;
        std::function<QString()> documentsFolder;
    };
    static Platform desktopPlatform();

    ImportExcelDialog(CustomerDetailsProvider &customers, Platform platform, QWidget *parent = nullptr);
    ~ImportExcelDialog() override;

    QPushButton *uploadButton() const { return m_upload; }
    QPushButton *importButton() const { return m_import; }
    QPushButton *downloadLink() const { return m_download; }
    QToolButton *removeButton() const { return m_remove; }
    QLabel *fileName() const { return m_fileName; }
    QLabel *fileSize() const { return m_fileSize; }

    // The import button's action; ends once the register shows the new list.
    QCoro::Task<> importFile();
    // The template link's action; gives the written file's path, empty on failure.
    QString downloadTemplate();
    QCoro::Task<> pickCsvFile();

private:
    void refresh();

    CustomerDetailsProvider &m_customers;
    Platform m_platform;
    QWidget *m_empty;
    QWidget *m_picked;
    QLabel *m_badge;
    QLabel *m_fileName;
    QLabel *m_fileSize;
    QPushButton *m_upload;
    QPushButton *m_import;
    QPushButton *m_download;
    QToolButton *m_remove;
};

// The rows of an import that the back end did not take, in a dialog over `host`.
QDialog *showImportResult(const QString &summary, const QStringList &rejected, QWidget *host);

}   // namespace customerdetails
