#pragma once

#include "shared/app_bars/chrome_context.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class AutoSizeText;
class CustomSearchField;
class LanguageCard;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The full language screen: a search field, the selected language and a
// grid of language cards over LanguageProvider. A tap on a card changes the
// language in place. The first-run form (opened by the demo login) has no
// header, greets the user with the country found, and leaves through
// "Continue" to the landing page. Its texts are fixed English.
class LanguageSelectionScreen : public QWidget {
    Q_OBJECT

public:
    LanguageSelectionScreen(bool isInitialSetup, const ChromeContext &context, QWidget *parent = nullptr);

    // Grid geometry from the window's width: 1 column below 600, 2 below 900, 3 from 900.
    static int columnsFor(double windowWidth);
    // (width - margin - (columns - 1) x 6) / columns; the margin is 16 on phone widths, 110 otherwise.
    static double calculateItemWidth(double windowWidth, int columns);

    bool isInitialSetup() const { return m_initialSetup; }
    CustomSearchField *searchField() const { return m_search; }
    // The cards shown now, in table order.
    QList<LanguageCard *> visibleCards() const;
    QString selectedTitle() const;
    bool showsNoLanguageFound() const;
    QWidget *header() const { return m_header; }
    QPushButton *continueButton() const { return m_continue; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void applyWidth();
    void rebuildHeader(bool phone);
    void applyTexts();
    void layoutGrid();

    bool m_initialSetup;
    ChromeContext m_context;
    std::optional<bool> m_phone;
    bool m_firstShow = true;
    QVBoxLayout *m_root = nullptr;
    QWidget *m_header = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_location = nullptr;
    QLabel *m_intro = nullptr;
    QLabel *m_caption = nullptr;
    // The language the screen's own texts were last set in.
    QString m_textsLocale;
    CustomSearchField *m_search = nullptr;
    AutoSizeText *m_selected = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_grid = nullptr;
    QLabel *m_empty = nullptr;
    QList<LanguageCard *> m_cards;
    QPushButton *m_continue = nullptr;
    QWidget *m_body = nullptr;
};
