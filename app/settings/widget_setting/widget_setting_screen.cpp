/*
 * Shows the e-mail choice and page colour held by a provider and passes the user's changes back to
 * it. The constructor builds a loader page and a content page, and the first show starts the load.
 * A click calls the provider, whose changed signal runs refresh(), and refresh() copies the
 * provider's state into the widgets, so the provider stays the one source of what is shown.
 * relayout() separately switches between the phone and the wide arrangement by the window's size.
 * Both need the child widgets in place, so the constructor calls them last.
 */
#include "settings/widget_setting/widget_setting_screen.h"

#include "localization/app_localizations.h"
#include "settings/view/settings_app_bars.h"
#include "settings/widget_setting/widget_setting_provider.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/color_picker_control.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>

namespace settings {

namespace {

constexpr int kPickerWidth = 300;
constexpr double kPickerAreaRatio = 0.8;

// The page colour as a bar; a click opens the colour dialog.
class ColorSwatch : public QWidget {
public:
    ColorSwatch(const WidgetSettingProvider &provider, std::function<void()> clicked, QWidget *parent)
        : QWidget(parent), m_provider(provider), m_clicked(std::move(clicked))
    {
        setObjectName(QStringLiteral("widgetColorSwatch"));
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::color(theme::kGrey300), 1));
        painter.setBrush(m_provider.pageColor());
        // A pen 1 wide is centred on the outline, so the half-pixel inset keeps the whole border
        // inside the widget: at 100 wide the outline runs from 0.5 to 99.5 and the ink from 0 to
        // 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the bar before the release does not count as a click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    // Read at each paint rather than copied, so an update() is enough to show a new colour; the
    // provider must outlive the swatch.
    const WidgetSettingProvider &m_provider;
    std::function<void()> m_clicked;
};

QFrame *box(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setProperty("role", QStringLiteral("settingInlineCard"));
    return frame;
}

BusyButton *submitButton(const QString &objectName, QWidget *parent)
{
    auto *button = new BusyButton(l10n::tr("setting_submit"), QStringLiteral("primary"), parent);
    button->setObjectName(objectName);
    button->setMinimumHeight(44);
    button->setMinimumWidth(140);
    return button;
}

}   // namespace

// Defined here because the unique_ptr member needs the complete SettingsAppBars type to delete it,
// and the header only declares that class.
WidgetSettingScreen::~WidgetSettingScreen() = default;

WidgetSettingScreen::WidgetSettingScreen(WidgetSettingProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("WidgetSettingScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    SettingsAppBars::Options bars;
    bars.helpVideo = true;
    m_appBars = std::make_unique<SettingsAppBars>(l10n::tr("setting_widget_setting"), column, this, std::move(bars));

    auto *stack = new QWidget(this);
    // The order of the pages matters: refresh() selects them by index, 0 for the loader and 1 for
    // the scrolled content.
    m_pages = new QStackedLayout(stack);
    QWidget *loader = commonLoader(stack);
    loader->setObjectName(QStringLiteral("widgetSettingLoader"));
    m_pages->addWidget(loader);

    auto *scroller = new QScrollArea(stack);
    scroller->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the viewport, so long texts wrap instead of needing the
    // horizontal bar that is switched off below.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget(scroller);
    m_content = new QVBoxLayout(page);
    m_content->setSpacing(14);

    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("setting_ordering_widget_setting"), page);
    title->setWordWrap(true);
    title->setProperty("role", QStringLiteral("title"));
    titleRow->addWidget(title, 1);
    m_submit = submitButton(QStringLiteral("widgetSettingSubmit"), page);
    titleRow->addWidget(m_submit);
    m_content->addLayout(titleRow);

    auto *emailBox = box(page);
    auto *emailRow = new QHBoxLayout(emailBox);
    emailRow->setContentsMargins(14, 12, 14, 12);
    // The box and its question apart, so that the question wraps on phones;
    // a tap on the question works the box.
    const QString question = l10n::tr("setting_do_you_want_customer_email_id_field_in_customer_ordering_page");
    m_email = new QCheckBox(emailBox);
    m_email->setObjectName(QStringLiteral("widgetEmailRequired"));
    m_email->setAccessibleName(question);
    m_email->setCursor(Qt::PointingHandCursor);
    m_emailQuestion = new QLabel(question, emailBox);
    m_emailQuestion->setObjectName(QStringLiteral("widgetEmailQuestion"));
    m_emailQuestion->setWordWrap(true);
    m_emailQuestion->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so eventFilter() watches it for the mouse release.
    m_emailQuestion->installEventFilter(this);
    // The box shows the holder's value; a click only asks for the change.
    connect(m_email, &QCheckBox::clicked, this, [this](bool checked) {
        // The checkbox has already flipped itself when clicked arrives, so it is first set back to
        // the provider's value, while `checked` still carries the wanted one. With the provider at
        // false, a click gives checked = true, the box returns to false and the request goes out
        // with true. setChecked() does not emit clicked, so this cannot loop.
        m_email->setChecked(m_provider.isEmailRequired());
        // The QCoro task starts running at the call, and dropping the returned object does not
        // cancel it; the outcome is read from the provider in refresh().
        auto sending = m_provider.updateEmailRequiredFlag(checked);
        Q_UNUSED(sending);
    });
    emailRow->addWidget(m_email, 0, Qt::AlignTop);
    emailRow->addWidget(m_emailQuestion, 1);
    m_content->addWidget(emailBox);

    auto *colorBox = box(page);
    auto *colorColumn = new QVBoxLayout(colorBox);
    colorColumn->setContentsMargins(14, 12, 14, 14);
    colorColumn->setSpacing(8);
    auto *heading = new QLabel(l10n::tr("setting_choose_a_custom_color_for_your_widget_page"), colorBox);
    heading->setWordWrap(true);
    AppTextStyles::semiBold(15).applyTo(heading);
    colorColumn->addWidget(heading);
    colorColumn->addWidget(new QLabel(l10n::tr("setting_select_color"), colorBox));
    m_swatch = new ColorSwatch(
        m_provider, [this] { showColorPicker(); }, colorBox);
    colorColumn->addWidget(m_swatch, 0, Qt::AlignLeft);
    m_content->addWidget(colorBox);
    m_content->addStretch(1);
    scroller->setWidget(page);
    m_pages->addWidget(scroller);
    column->addWidget(stack, 1);

    // On phones the submit button spans the foot of the screen.
    m_bottomBar = new QWidget(this);
    auto *bar = new QVBoxLayout(m_bottomBar);
    bar->setContentsMargins(12, 8, 12, 12);
    m_barSubmit = submitButton(QStringLiteral("widgetSettingSubmitBar"), m_bottomBar);
    bar->addWidget(m_barSubmit);
    column->addWidget(m_bottomBar);
    // Both buttons do the same thing; relayout() leaves just one of them visible.
    for (BusyButton *button : {m_submit, m_barSubmit})
        connect(button, &QPushButton::clicked, this, [this] {
            auto saving = m_provider.updateWidgetSettings();
            Q_UNUSED(saving);
        });

    connect(&m_provider, &WidgetSettingProvider::changed, this, &WidgetSettingScreen::refresh);
    refresh();
    relayout();
}

// open() returns at once, so the dialog lives on the heap and deletes itself on closing; the
// returned pointer is valid only until then. The picker starts from the provider's current colour,
// which may be a pick not yet sent.
QDialog *WidgetSettingScreen::showColorPicker()
{
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("widgetColorDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(l10n::tr("setting_select_color"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto *title = new QLabel(l10n::tr("setting_select_color"), dialog);
    AppTextStyles::semiBold(17).applyTo(title);
    column->addWidget(title);
    auto *picker = new ColorPickerControl(m_provider.pageColor(),
                                          ColorPickerControl::Size{kPickerWidth, kPickerAreaRatio}, dialog);
    // Each change shows at once on the swatch; only Submit sends it.
    connect(picker, &ColorPickerControl::colorChanged, this,
            [this](const QColor &color) { m_provider.setPageColor(color); });
    column->addWidget(picker, 0, Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(l10n::tr("setting_cancel"), dialog);
    cancel->setObjectName(QStringLiteral("widgetColorCancel"));
    cancel->setProperty("variant", "outlined");
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed while
    // picking could then set one off and close the dialog.
    cancel->setAutoDefault(false);
    auto *ok = new QPushButton(l10n::tr("setting_ok"), dialog);
    ok->setObjectName(QStringLiteral("widgetColorOk"));
    ok->setProperty("variant", "primary");
    ok->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    dialog->setModal(true);
    dialog->open();
    return dialog;
}

// Only reads the provider. setChecked() does not emit clicked, so showing a value here never sends
// it again.
void WidgetSettingScreen::refresh()
{
    m_pages->setCurrentIndex(m_provider.isLoading() ? 0 : 1);
    m_email->setChecked(m_provider.isEmailRequired());
    // The box and its question are locked together while a choice is on its way; eventFilter()
    // also checks the box before it passes on a tap.
    m_email->setEnabled(!m_provider.isEmailBusy());
    m_emailQuestion->setEnabled(!m_provider.isEmailBusy());
    for (BusyButton *button : {m_submit, m_barSubmit})
        button->setBusy(m_provider.isSaving());
    m_swatch->update();
}

// The event type is checked before the cast, which holds only for mouse events. click() emits
// clicked just as a tap on the box does, so both ways share one handler. The event is not
// swallowed: the base class decides the result.
bool WidgetSettingScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_emailQuestion && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_email->isEnabled())
        m_email->click();
    return QWidget::eventFilter(watched, event);
}

void WidgetSettingScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// The flag makes the load run once per screen object; hiding and showing the same object again
// does not repeat it. The layout is redone first, since the screen may have been put into its
// window after it was built.
void WidgetSettingScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    auto loading = m_provider.loadWidgetSettingData();
    Q_UNUSED(loading);
}

void WidgetSettingScreen::relayout()
{
    const double width = Responsive::windowWidth(this);
    const bool phone = Responsive::isMobileWidth(width);
    m_appBars->showFor(phone);
    const int margin = phone ? 12 : 24;
    m_content->setContentsMargins(margin, margin, margin, margin);
    m_submit->setVisible(!phone);
    m_bottomBar->setVisible(phone);
    const int windowHeight = window() ? window()->height() : height();
    // As wide as its box on phones (the box's own margins come off).
    const int swatchWidth = phone ? qMax(0, int(width) - 2 * margin - 30) : int(width / 4);
    // On a phone 400 wide the swatch gets 400 - 24 - 30 = 346; a wide window of 1200 gives 300.
    // The height is 2% of the window's with a floor of 16: 1000 high gives 20, while 700 gives 16
    // instead of 14. The qMax above keeps the width from going negative in a very narrow window.
    m_swatch->setFixedSize(swatchWidth, qMax(16, int(windowHeight * 0.02)));
}

}   // namespace settings
