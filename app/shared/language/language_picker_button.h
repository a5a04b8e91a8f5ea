#pragma once

#include "localization/app_localizations.h"

#include <QAbstractButton>
#include <QDialog>
#include <QList>

#include <functional>

class LanguageProvider;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// A compact control for a screen's header: the current language in a
// bordered box; a tap opens a searchable list (a bottom sheet on phone
// widths, a dialog otherwise). A choice there changes the language and
// restarts the interface from the landing page.
class LanguagePickerButton : public QAbstractButton {
    Q_OBJECT

public:
    // `landingPage` builds the landing page; without it a choice only changes the language.
    LanguagePickerButton(LanguageProvider *language, std::function<QWidget *()> landingPage, QWidget *parent = nullptr);

    // The desktop label: the native name of the locale's language ("Deutsch",
    // "中文"), or the English name where the native part is "Default".
    static QString shortLabel(const l10n::Locale &locale);
    QString label() const;

    // Opens the panel; it is deleted when it closes.
    QDialog *openPicker();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refreshLabel();

    LanguageProvider *m_language;
    std::function<QWidget *()> m_landingPage;
    QLabel *m_label;
    QString m_shownCode;
};

// The searchable language list of the picker. Its search text is its own.
class LanguagePickerPanel : public QDialog {
    Q_OBJECT

public:
    LanguagePickerPanel(LanguageProvider *language, std::function<QWidget *()> landingPage, bool bottomSheet,
                        QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    // The titles of the rows shown, in table order.
    QStringList shownTitles() const;
    QAbstractButton *row(const QString &title) const;
    bool showsNoLanguageFound() const;
    bool isBottomSheet() const { return m_bottomSheet; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rebuildRows();
    void onLanguageTap(const l10n::Locale &locale);

    LanguageProvider *m_language;
    std::function<QWidget *()> m_landingPage;
    bool m_bottomSheet;
    QLineEdit *m_search = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QLabel *m_empty = nullptr;
    QList<QAbstractButton *> m_rowButtons;
    int m_dragStartY = -1;
    int m_dragStartHeight = 0;
};
