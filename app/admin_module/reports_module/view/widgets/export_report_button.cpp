/*
 * Draws the export button and runs the export picked from its menu. A press builds a fresh menu
 * whose entries are real tool buttons wrapped in actions; triggering one closes the menu and
 * starts the matching callback as a coroutine nobody waits for. The menu deletes itself on
 * closing, and the guarded pointer to it then turns null, which is how the next press knows to
 * build another.
 */
#include "admin_module/reports_module/view/widgets/export_report_button.h"

#include "admin_module/reports_module/view/widgets/report_icons.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace reports {

namespace {

constexpr int kButtonHeight = 45;
constexpr int kEntryHeight = 48;
constexpr int kEntryWidth = 190;
// Measured from the button's top left corner; a drop of 45 equals the button's minimum height, so
// the menu starts at its lower edge.
constexpr QPoint kMenuOffset(35, 45);

// The label lets mouse events through, so a press on the picture still reaches the button
// underneath.
QLabel *picture(const QIcon &icon, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(icon.pixmap(size, size));
    label->setFixedSize(size, size);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Runs an export to its end; what escapes goes to the log, not to the loop.
QCoro::Task<> runExport(ExportReportButton::Action action)
{
    // The action is taken by value, so the callable and its captures live in the coroutine until
    // the export ends, even if the button is deleted meanwhile. It is called inside the try block,
    // so a throw before the first suspension is logged too.
    try {
        auto exporting = action();
        co_await std::move(exporting);
    } catch (const std::exception &error) {
        qWarning() << "report export failed:" << error.what();
    } catch (...) {
        qWarning() << "report export failed";
    }
}

// One entry of the menu: an icon and a fixed text, 48 high.
QWidgetAction *entry(QMenu *menu, const QIcon &icon, const QString &text, const QString &value)
{
    auto *action = new QWidgetAction(menu);
    action->setText(text);
    action->setData(value);
    auto *row = new QToolButton(menu);
    row->setObjectName(QStringLiteral("exportMenuEntry"));
    row->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    row->setAutoRaise(true);
    row->setIcon(icon);
    row->setIconSize(QSize(22, 22));
    row->setText(text);
    row->setFixedSize(kEntryWidth, kEntryHeight);
    AppTextStyles::body(14).applyTo(row);
    // The menu does not see presses on an embedded widget, so the click has to be passed on to the
    // action by hand.
    QObject::connect(row, &QToolButton::clicked, action, &QAction::trigger);
    action->setDefaultWidget(row);
    menu->addAction(action);
    return action;
}

}   // namespace

ExportReportButton::ExportReportButton(Action onExcel, Action onPdf, int minimumWidth, QWidget *parent)
    : QPushButton(parent), m_onExcel(std::move(onExcel)), m_onPdf(std::move(onPdf))
{
    setObjectName(QStringLiteral("exportReportButton"));
    setProperty("variant", "primary");
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(kButtonHeight);
    if (minimumWidth >= kFillLine)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setMinimumWidth(minimumWidth);
    // The visible word is in a child label and the button's own text is empty, so screen readers
    // need this name.
    setAccessibleName(QStringLiteral("Export"));

    const QColor white = theme::color(theme::kWhite);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(14, 0, 12, 0);
    line->setSpacing(8);
    line->addStretch(1);
    line->addWidget(picture(icons::exportIcon(white), 20, this));
    auto *text = new QLabel(l10n::tr("setting_export"), this);
    text->setObjectName(QStringLiteral("exportText"));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    AppTextStyles::semiBold(14, white).applyTo(text);
    line->addWidget(text);
    line->addWidget(picture(icons::dropDownArrow(white), 18, this));
    line->addStretch(1);
    // A push button's own size hint ignores the labels laid out inside it, so the content width is
    // enforced here. With a requested 100 and content of 130 the minimum is 130; kFillLine counts
    // as 0, leaving only the content width.
    setMinimumWidth(std::max(minimumWidth >= kFillLine ? 0 : minimumWidth, line->sizeHint().width()));

    connect(this, &QPushButton::clicked, this, &ExportReportButton::openMenu);
}

QMenu *ExportReportButton::openMenu()
{
    // A second call while the menu is open gives back the same menu instead of stacking another.
    if (m_menu)
        return m_menu;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("exportMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QMenu> shown(menu);
    const auto choose = [this, shown](const Action &action) {
        if (shown)
            shown->close();
        run(action);
    };
    connect(entry(menu, icons::spreadsheet(), QStringLiteral("Excel (.xlsx)"), QStringLiteral("excel")),
            &QAction::triggered, this, [this, choose] { choose(m_onExcel); });
    connect(entry(menu, icons::pdfFile(), QStringLiteral("PDF (.pdf)"), QStringLiteral("pdf")), &QAction::triggered,
            this, [this, choose] { choose(m_onPdf); });
    m_menu = menu;
    menu->popup(mapToGlobal(kMenuOffset));
    return menu;
}

void ExportReportButton::run(const Action &action)
{
    // An empty callback is skipped, since calling it would throw. The returned task is dropped,
    // which does not stop the coroutine.
    if (action)
        runExport(action);
}

}   // namespace reports
