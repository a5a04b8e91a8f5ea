#pragma once

#include "admin_module/bio_link/model/career_job_model.h"
#include "admin_module/bio_link/shared/widget/bio_link_page.h"

#include <QCoro/QCoroTask>
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedLayout;

namespace biolink {

class CareerProvider;

// Downloads one applicant's file into the Downloads folder and offers to
// open it, documents and pictures only; for other types it shows where the
// file was saved.
class BioLinkFileDownloadDialog : public QDialog {
public:
    BioLinkFileDownloadDialog(QString link, QString fileName, QString loadingMessage, QString successMessage,
                              QWidget *parent);
    QCoro::Task<> startDownload();
    void openSaved();

    bool isDownloading() const { return m_downloading; }
    const QString &savedPath() const { return m_savedPath; }
    const QString &errorText() const { return m_error; }
    QPushButton *openButton() const { return m_open; }
    QPushButton *retryButton() const { return m_retry; }
    QLabel *notice() const { return m_notice; }
    // The folder files are saved in (the user's Downloads); tests set their own.
    static void setFolder(QString folder);

private:
    void showView(int view);

    QString m_link;
    QString m_fileName;
    bool m_downloading = true;
    QString m_savedPath;
    QString m_error;
    QStackedLayout *m_views;
    QLabel *m_path;
    QLabel *m_notice;
    QLabel *m_errorLabel;
    QPushButton *m_open;
    QPushButton *m_retry;
};

// The applications received, filtered by position.
class BiolinkJobApplicationWidget : public BioLinkPage {
public:
    BiolinkJobApplicationWidget(CareerProvider &provider, QWidget *parent);

protected:
    void load() override;
    void refresh() override;

private:
    void fillFilter();

    CareerProvider &m_provider;
    QComboBox *m_filter = nullptr;
};

}   // namespace biolink
