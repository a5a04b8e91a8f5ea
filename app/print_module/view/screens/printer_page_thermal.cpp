/*
 * Shows the printer list and the printer form side by side on a wide window, or one at a time on a
 * phone. The provider's screen index decides which one a phone shows: 0 is the list, anything else
 * the form. Buttons only set that index, and relayout follows when the provider reports a change.
 * The page owns the Star helper and the three input fields and hands them to the form.
 */
#include "print_module/view/screens/printer_page_thermal.h"

#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/controller/star_printer_helper.h"
#include "print_module/view/widgets/printer_configure_widget.h"
#include "print_module/view/widgets/printer_details_widget.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using l10n::tr;

PrinterPageThermal::PrinterPageThermal(PrinterProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_star(std::make_unique<StarPrinterHelper>(provider))
{
    setObjectName(QStringLiteral("PrinterPageThermal"));
    setAutoFillBackground(true);
    // The palette only names the colour; setAutoFillBackground above is what makes the widget
    // paint it.
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    m_label = new QLineEdit(QStringLiteral("Counter 1"), this);
    m_label->setObjectName(QStringLiteral("labelName"));
    m_ip = new QLineEdit(this);
    m_ip->setObjectName(QStringLiteral("ip"));
    m_port = new QLineEdit(QStringLiteral("9100"), this);
    m_port->setObjectName(QStringLiteral("port"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    m_phoneBar = new QWidget(this);
    auto *bar = new QHBoxLayout(m_phoneBar);
    auto *back = new QPushButton(m_phoneBar);
    showBackArrow(back);
    back->setObjectName(QStringLiteral("back"));
    connect(back, &QPushButton::clicked, this, &PrinterPageThermal::goBack);
    bar->addWidget(back);
    bar->addWidget(new QLabel(l10n::tr("printer_setting_printer_settings"), m_phoneBar), 1);
    auto *add = new QPushButton(QStringLiteral("+"), m_phoneBar);
    add->setObjectName(QStringLiteral("addAction"));
    add->setToolTip(l10n::tr("printer_setting_add_printer"));
    connect(add, &QPushButton::clicked, this, [this] { m_provider.setScreenIndex(1); });
    bar->addWidget(add);
    m_addAction = add;
    column->addWidget(m_phoneBar);

    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_wideBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr("printer_setting_printer_settings"),
                                      chrome, this);
    column->addWidget(m_wideBar);

    m_body = new QWidget(this);
    // The layout installs itself on m_body, and relayout relies on it being a QHBoxLayout when it
    // casts.
    new QHBoxLayout(m_body);
    m_body->layout()->setContentsMargins(8, 8, 8, 8);
    column->addWidget(m_body, 1);

    m_details = new PrinterDetailsWidget(m_provider, m_body);
    m_form = new PrinterConfigureWidget(m_ip, m_port, m_label, *m_star, m_provider, m_body);

    connect(&m_provider, &PrinterProvider::changed, this, &PrinterPageThermal::relayout);
    // Must be set before relayout, which reads it; resizeEvent later compares against it.
    m_phone = Responsive::isMobile(this);
    relayout();
    // Every opening starts from the stored list and, on a phone, on the list.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop, once the constructor has returned, and is dropped if the page
        // is destroyed first.
        m_provider.fetchPrinterList();
        m_provider.setScreenIndex(0);
    });
}

PrinterPageThermal::~PrinterPageThermal()
{
    // Done while the child widgets still exist, as the QWidget base deletes them only later.
    if (m_star)
        m_star->dispose();
}

void PrinterPageThermal::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only crossing the phone limit needs a new layout; within one mode the stretch factors absorb
    // the resize.
    if (Responsive::isMobile(this) != m_phone) {
        m_phone = !m_phone;
        relayout();
    }
}

void PrinterPageThermal::relayout()
{
    auto *row = static_cast<QHBoxLayout *>(m_body->layout());
    // Deletes the layout items only; both panels stay alive and are added again below.
    while (row->count() > 0)
        delete row->takeAt(0);
    const bool list = m_provider.screenIndex() == 0;
    m_phoneBar->setVisible(m_phone);
    m_wideBar->setVisible(!m_phone);
    m_addAction->setVisible(m_phone && list);
    if (m_phone) {
        m_details->setVisible(list);
        m_form->setVisible(!list);
        row->addWidget(list ? static_cast<QWidget *>(m_details) : m_form, 1);
    } else {
        m_details->show();
        m_form->show();
        // The stretches sum to 100, so the list gets about 36% of the width and the form 64%.
        row->addWidget(m_details, 36);
        row->addWidget(m_form, 64);
    }
}

void PrinterPageThermal::goBack()
{
    // From the form, back leads to the list; only from the list does it leave the page.
    if (m_provider.screenIndex() == 1) {
        m_provider.setScreenIndex(0);
        return;
    }
    Navigator &navigator = navigatorKey();
    // pop() takes no target, so popUntil(this) has to come first. A page the navigator does not
    // hold is closed as a plain widget.
    if (navigator.contains(this)) {
        navigator.popUntil(this);
        navigator.pop();
    } else {
        close();
    }
}
