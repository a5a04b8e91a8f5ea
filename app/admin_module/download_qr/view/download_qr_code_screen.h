#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class CustomAdminAppbar;
class CustomMobileAppBar;

namespace downloadqr {

class DownloadQrPageProvider;
struct DownloadQrPageModel;
class StandeeView;

// The pair that saves the QR codes or the standees of every ticked table.
class DynamicQrDownloadButtons : public QWidget {
    Q_OBJECT

public:
    DynamicQrDownloadButtons(DownloadQrPageProvider &provider, bool isCompact, QWidget *parent = nullptr);
    QPushButton *qrButton() const { return m_qr; }
    QPushButton *standeeButton() const { return m_standee; }

private:
    void fit();

    bool m_isCompact;
    QPushButton *m_qr;
    QPushButton *m_standee;
};

// The tables of the chosen floor with their QR identifiers and downloads: a
// table of lines on desktop, a list of cards below 600 pixels.
class QrItemsTableWidget : public QWidget {
    Q_OBJECT

public:
    explicit QrItemsTableWidget(DownloadQrPageProvider &provider, QWidget *parent = nullptr);
    void refresh();
    // The line or card of `rowKey` ("<number>_<floor>_<id>"), for tests.
    QWidget *rowOf(const QString &rowKey) const;
    // The select-all box of the layout shown.
    QCheckBox *selectAllBox() const;
    bool showsPhoneLayout() const { return m_phone; }
    DynamicQrDownloadButtons *phoneBulkButtons() const { return m_bulk; }

private:
    // What a row keeps across rebuilds and layout switches, and its widgets
    // in the layout shown.
    struct Row {
        QPointer<QWidget> line;
        QPointer<QLineEdit> field;
        QPointer<QPushButton> save;
        QPointer<QCheckBox> tick;
        QString text;
        QString lastSaved;
        bool known = false;
    };
    QWidget *buildRow(const DownloadQrPageModel &item);
    QWidget *desktopLine(const QString &key, const QString &number, QCheckBox *tick, QLineEdit *field,
                         QPushButton *save, QPushButton *qr, QPushButton *front, int childId);
    QWidget *phoneCard(const QString &key, const QString &number, QCheckBox *tick, QLineEdit *field, QPushButton *save,
                       QPushButton *qr, QPushButton *front, int childId);
    void updateUnsaved(const QString &key);

    DownloadQrPageProvider &m_provider;
    bool m_phone = false;
    QWidget *m_desktopHeader;
    QWidget *m_phoneHeader;
    QCheckBox *m_selectAll;
    QCheckBox *m_phoneSelectAll;
    QLabel *m_empty;
    QScrollArea *m_scroll;
    QVBoxLayout *m_rows;
    DynamicQrDownloadButtons *m_bulk;
    QStringList m_shownKeys;
    QHash<QString, Row> m_rowsByKey;
};

// The take-away point's QR identifier and downloads: one line under a header
// band on desktop, one card below 600 pixels.
class TakeAwayQrTableWidget : public QWidget {
    Q_OBJECT

public:
    explicit TakeAwayQrTableWidget(DownloadQrPageProvider &provider, QWidget *parent = nullptr);
    void refresh();
    QLineEdit *field() const { return m_field; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *setQrCodeButton() const { return m_setQr; }
    bool showsPhoneLayout() const { return m_phone->isVisibleTo(this); }

private:
    DownloadQrPageProvider &m_provider;
    QLineEdit *m_field;
    QFrame *m_desktop;
    QWidget *m_idCell;
    QPushButton *m_save;
    QFrame *m_phone;
    QVBoxLayout *m_phoneColumn;
    int m_phoneFieldSlot = 0;
    QPushButton *m_setQr;
};

// QR codes of a typed link and of the review page.
class CustomQrCodeWidget : public QWidget {
    Q_OBJECT

public:
    explicit CustomQrCodeWidget(DownloadQrPageProvider &provider, QWidget *parent = nullptr);
    QLineEdit *reviewField() const { return m_reviewField; }
    QLineEdit *customField() const { return m_customField; }

private:
    void fit();
    void updateSections();
    void showPreview();

    QBoxLayout *m_sections;
    QList<QHBoxLayout *> m_buttonRows;
    std::optional<bool> m_narrow;

    DownloadQrPageProvider &m_provider;
    QLineEdit *m_reviewField;
    QLineEdit *m_customField;
    QPushButton *m_reviewGenerate;
    QPushButton *m_reviewClear;
    QPushButton *m_customGenerate;
    QPushButton *m_customClear;
    QLabel *m_reviewInvalid;
    QLabel *m_customInvalid;
    QWidget *m_preview;
    QString m_googleReviewUrl;
    QString m_customUrl;
    QString m_selectedType;
    QPointer<StandeeView> m_reviewStandee;
};

// The back office's QR code screen: floors, the take-away and custom
// options, the filters and the chosen panel.
class DownloadQrCodeScreen : public QWidget {
    Q_OBJECT

public:
    explicit DownloadQrCodeScreen(DownloadQrPageProvider &provider, QWidget *parent = nullptr);
    ~DownloadQrCodeScreen() override;

    QPushButton *floorButton(const QString &floor) const;
    QPushButton *takeAwayButton() const { return m_takeAway; }
    QPushButton *customButton() const { return m_custom; }
    QPushButton *retryButton() const { return m_retry; }
    QComboBox *categoryBox() const { return m_category; }
    QLineEdit *searchField() const { return m_search; }
    QrItemsTableWidget *tableList() const { return m_tableList; }
    TakeAwayQrTableWidget *takeAwayPanel() const { return m_takeAwayPanel; }
    CustomQrCodeWidget *customPanel() const { return m_customPanel; }
    DynamicQrDownloadButtons *bulkButtons() const { return m_bulk; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    DownloadQrPageProvider &m_provider;
    CustomAdminAppbar *m_adminBar;
    CustomMobileAppBar *m_mobileBar;
    QStackedWidget *m_body;
    QWidget *m_loaded;
    QWidget *m_failed;
    QPushButton *m_retry;
    QScrollArea *m_selector;
    QHBoxLayout *m_floorRow;
    QList<QPushButton *> m_floorButtons;
    QPushButton *m_takeAway;
    QPushButton *m_custom;
    QWidget *m_filters;
    QComboBox *m_category;
    QLineEdit *m_search;
    DynamicQrDownloadButtons *m_bulk;
    QVBoxLayout *m_panelBox;
    QrItemsTableWidget *m_tableList = nullptr;
    QPointer<TakeAwayQrTableWidget> m_takeAwayPanel;
    QPointer<CustomQrCodeWidget> m_customPanel;
};

}   // namespace downloadqr
