#pragma once

#include "print_module/model/font_option.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class PrinterProvider;
class QVBoxLayout;
class QPushButton;

namespace printfonts {

// The entries whose name or script code holds the text, any case; the text
// is not trimmed.
QList<print::FontOption> filterFonts(const QList<print::FontOption> &fonts, const QString &search);
QString removeFontConfirm(const QString &displayName);
// The note over both font screens, composed once.
const QString &infoNote();

}   // namespace printfonts

// One print script, or two printed together, chosen from the fonts on the
// device; nothing is stored until Save.
class SelectPrintingFontsScreen : public QWidget {
    Q_OBJECT

public:
    enum class LangMode { single, dual };

    explicit SelectPrintingFontsScreen(PrinterProvider &provider, std::function<void()> openDownloads = {},
                                       QWidget *parent = nullptr);

    LangMode mode() const { return m_mode; }
    QString primary() const { return m_primary; }
    QString secondary() const { return m_secondary; }
    void setMode(LangMode mode);
    void setPrimary(const QString &code);
    void setSecondary(const QString &code);
    // Stores the choice in the order primary, secondary, dual flag.
    void save();

private:
    void rebuildCards();
    QPushButton *picker(const QString &name, const QString &caption, const QString &code,
                        std::function<void(const QString &)> onPick, QWidget *parent);

    PrinterProvider &m_provider;
    LangMode m_mode = LangMode::single;
    QString m_primary;
    QString m_secondary;
    QWidget *m_cards = nullptr;
    const QList<print::FontOption> *m_shownFonts = nullptr;
};

// The print font catalogue with download and remove per script.
class DownloadPrintingFontsScreen : public QWidget {
    Q_OBJECT

public:
    explicit DownloadPrintingFontsScreen(PrinterProvider &provider, QWidget *parent = nullptr);

    void setSearch(const QString &text);
    void handleDownload(const print::FontOption &option);
    // Asks first; removes only on a yes while the screen is still open.
    void handleDelete(const print::FontOption &option);

private:
    void rebuildList();

    PrinterProvider &m_provider;
    QString m_search;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
};
