#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class UpdateProvider;

// What the optional- and mandatory-update dialogs share: the update picture
// at the left, a column of texts, the update button, which gives way to an
// endless progress display while the installer downloads, and the hand-over
// of a finished download to the success dialog. The dialog follows the
// provider from its creation until it is gone, and closes only through its
// own buttons (not by Escape or the window's close control).
class UpdateOfferDialog : public QDialog {
    Q_OBJECT

public:
    UpdateProvider &provider() const { return m_provider; }
    QPushButton *updateButton() const { return m_updateButton; }
    // True while the progress display stands in place of the buttons.
    bool isShowingProgress() const;

    void reject() override;

protected:
    UpdateOfferDialog(UpdateProvider &provider, QWidget *parent);

    // Where the subclass puts its texts, from top to bottom.
    QVBoxLayout *textColumn() const { return m_column; }
    // Ends the column with the buttons and, in their place while
    // downloading, "Downloading update...", the progress bar and `note`.
    void addActions(QWidget *buttons, const QString &note = {});

    // The text, escaped, in the highlight of the version, as rich text.
    static QString highlighted(const QString &text);
    static QLabel *wrappedLabel(const QString &text, QWidget *parent);

private:
    void follow();
    void handOverDownload();

    UpdateProvider &m_provider;
    QVBoxLayout *m_column;
    QPushButton *m_updateButton;
    QStackedWidget *m_actions = nullptr;
};
