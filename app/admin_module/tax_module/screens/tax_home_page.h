#pragma once

#include <QWidget>

#include <memory>

class QAbstractButton;
class QBoxLayout;
class QLabel;
class QStackedLayout;

namespace menusync {
class MenuSyncProvider;
}

namespace tax {

class TaxProvider;
namespace screenparts {
struct Bars;
}

// The way into the tax settings: one card to the shop's tax registrations,
// one to its tax rates, which opens only once a registration has a number.
// Loads the registrations once shown.
class TaxHomePage : public QWidget {
    Q_OBJECT

public:
    TaxHomePage(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, QWidget *parent = nullptr);
    ~TaxHomePage() override;

    QAbstractButton *registrationsCard() const { return m_registrations; }
    QAbstractButton *taxRatesCard() const { return m_taxRates; }
    bool isLoaderShown() const;
    bool isPhoneLayout() const { return m_phone; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();
    void openTaxRates();

    TaxProvider &m_provider;
    menusync::MenuSyncProvider &m_menuSync;
    std::unique_ptr<screenparts::Bars> m_bars;
    QStackedLayout *m_body = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_heading = nullptr;
    QBoxLayout *m_cards = nullptr;
    QAbstractButton *m_registrations = nullptr;
    QAbstractButton *m_taxRates = nullptr;
    bool m_phone = false;
    bool m_laidOut = false;
    bool m_opened = false;
};

}   // namespace tax
