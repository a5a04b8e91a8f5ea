/*
 * Builds the shared pieces of the profile editor's pages: screen tops, captions, checked line
 * fields, upload areas, scrolling bodies and the file picker call. The widgets are created under
 * the parent handed in, so Qt's parent ownership frees them with it. The layout functions that
 * take `narrow` set every property they touch in both directions, so a page can call them again
 * whenever its window changes width. Field errors appear only through validate(), which drives the
 * message label and the red border together from one result.
 */
#include "admin_module/profile/utils/profile_form_controls.h"

#include "core/di/service_registry.h"
#include "core/platform/method_channel.h"
#include "core/prefs/app_pref.h"
#include "shared/country/country_code_helper.h"
#include "engine/channel_names.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"

#include <QBoxLayout>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QVariant>

namespace profile {

QWidget *dashedBox(QWidget *parent, const QString &objectName, const QString &background, int radius)
{
    auto *box = new QWidget(parent);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border and background off child widgets, so `objectName` has to
    // work as a style sheet identifier. The three values go in through one arg() call, so a
    // percent sign inside `background` is not taken for a placeholder.
    box->setStyleSheet(QStringLiteral("#%1{border:2px dashed #BDBDBD;border-radius:%2px;background:%3;}")
                           .arg(objectName, QString::number(radius), background));
    return box;
}

QLabel *centredPicture(const QString &path, int size, QWidget *parent)
{
    auto *picture = new QLabel(parent);
    picture->setPixmap(svgPixmap(path, QSize(size, size)));
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

ProfileScreenTop addProfileScreenTop(QWidget *screen, const QString &title)
{
    AppStyle::paintWhite(screen);
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ChromeContext chrome;
    // The registry is asked first so that a screen can also be built where no ChromeContext is
    // registered; the admin bar then gets a default one.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    auto *adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, screen);
    column->addWidget(adminBar);
    QWidget *mobileBar = CustomMobileAppBar::withHelpVideo(title, screen);
    column->addWidget(mobileBar);
    // The caller adds its own content to this column, where it lands below both bars.
    return {column, adminBar, mobileBar};
}

ProfileCustomButton::ProfileCustomButton(const QString &label, QWidget *parent)
    : BusyButton(label, QStringLiteral("primary"), parent)
{
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
}

ProfileCustomInputField::ProfileCustomInputField(const QString &label, bool isRequired, QWidget *parent)
    : QWidget(parent), m_label(label), m_isRequired(isRequired)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_caption = sectionCaption(label, isRequired, this);
    column->addWidget(m_caption);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("profileInputField"));
    // The label goes in lower case because it stands inside a sentence: "Store Name" fills {field}
    // as "store name".
    m_field->setPlaceholderText(
        l10n::fillTokens(l10n::tr("restaurant_profile_enter_field"), {{"{field}", label.toLower()}}));
    m_field->setMinimumHeight(40);
    // The red border hangs on the dynamic property "invalid", which validate() sets; the name and
    // the value "true" must match in both places.
    m_field->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid rgba(0,0,0,0.4);border-radius:6px;padding:0 10px;"
                                          "background:white;}QLineEdit[invalid=\"true\"]{border-color:#F44336;}"));
    column->addWidget(m_field);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("profileFieldError"));
    m_error->setStyleSheet(QStringLiteral("color:#F44336;font-size:12px;"));
    m_error->setWordWrap(true);
    // A hidden label takes no room in the column, so a field without an error stays compact.
    m_error->hide();
    column->addWidget(m_error);
    // Enter leaves the field.
    connect(m_field, &QLineEdit::returnPressed, m_field, &QWidget::clearFocus);
}

void ProfileCustomInputField::setShowLabel(bool show)
{
    m_caption->setVisible(show);
}

void ProfileCustomInputField::setReadOnly(bool readOnly)
{
    m_field->setReadOnly(readOnly);
}

QString ProfileCustomInputField::text() const
{
    return m_field->text();
}

// Does not run the check: a message from an earlier validate() stays until the next one.
void ProfileCustomInputField::setText(const QString &text)
{
    m_field->setText(text);
}

// An optional field passes with whatever text it holds, and its validator is not asked. For a
// required field a validator replaces the built-in check, so it has to reject empty text itself if
// that matters. Without one, text of blanks only, such as "   ", counts as empty.
std::optional<QString> ProfileCustomInputField::validate()
{
    std::optional<QString> message;
    if (m_isRequired) {
        if (m_validator)
            message = m_validator(m_field->text());
        else if (m_field->text().trimmed().isEmpty())
            message =
                l10n::fillTokens(l10n::tr("restaurant_profile_please_enter_field"), {{"{field}", m_label.toLower()}});
    }
    // Runs on success too, so a corrected field loses its old message and red border.
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
    m_field->setProperty("invalid", message.has_value());
    // Qt does not re-evaluate property selectors when a dynamic property changes; taking the style
    // off and on again makes the new border colour show.
    m_field->style()->unpolish(m_field);
    m_field->style()->polish(m_field);
    return message;
}

QLabel *sectionCaption(const QString &title, bool isRequired, QWidget *parent)
{
    auto *caption = new QLabel(isRequired ? title + QStringLiteral(" *") : title, parent);
    caption->setObjectName(QStringLiteral("profileSectionCaption"));
    AppTextStyles::body(13, QColor(Qt::black)).applyTo(caption);
    // Taken after the text style is applied, so that only the weight differs from it.
    QFont font = caption->font();
    font.setWeight(QFont::Medium);
    caption->setFont(font);
    return caption;
}

// Stretch belongs to the entries present now, so call this after adding the parts, and again if
// one is added later.
void placeResponsiveRow(QBoxLayout *row, bool narrow)
{
    row->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    row->setSpacing(16);
    for (int i = 0; i < row->count(); ++i)
        row->setStretch(i, 1);
}

// The alignment is set in the layout of the button's direct parent; Qt does not search nested
// layouts for it, so the button must sit in that layout itself. A button without a parent skips
// this step.
void fitSaveButton(QWidget *button, bool narrow, double share, int minimum)
{
    // Held at the left on a wide window, across the page on a narrow one.
    if (QLayout *layout = button->parentWidget() ? button->parentWidget()->layout() : nullptr)
        layout->setAlignment(button, narrow ? Qt::Alignment() : Qt::AlignLeft);
    if (narrow) {
        // Undoes the fixed width of an earlier wide pass, which had set minimum and maximum alike;
        // otherwise the button could not grow to the page's width.
        button->setMinimumWidth(0);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return;
    }
    // With a share of 0.1 and a minimum of 120, a window 1000 wide gives 120 and one 1500 wide
    // gives 150.
    button->setFixedWidth(std::max(minimum, int(Responsive::windowWidth(button) * share)));
}

// The parameters are taken by value because the coroutine outlives the calling expression while it
// waits for the reply.
QCoro::Task<QStringList> pickFiles(QStringList extensions, QString label, bool several)
{
    const platform::MethodChannel channel(QString::fromLatin1(engine::channels::kFileSelector));
    const QVariantMap types{{QStringLiteral("label"), label}, {QStringLiteral("extensions"), extensions}};
    const QVariant arguments(QVariantMap{{QStringLiteral("acceptedTypes"), QVariantList{types}}});
    const QString method = several ? QStringLiteral("openFiles") : QStringLiteral("openFile");
    const engine::MethodResult reply = co_await channel.invokeMethod(method, arguments);
    // A failed call is logged and then looks like a cancelled one to the caller.
    if (!reply.isSuccess()) {
        qWarning().noquote() << "profile file picker:" << reply.errorCode() << reply.errorMessage();
        co_return QStringList();
    }
    QStringList paths = several ? reply.value().toStringList() : QStringList{reply.value().toString()};
    // An empty reply to the single-file call becomes a list holding one empty text; removing it
    // turns that into an empty list.
    paths.removeAll(QString());
    co_return paths;
}

// Only the shape is tested: two letters return as they are, in their own case and without a
// lookup. Anything else, such as "+91", goes through the dial-code table. A code that is present
// but empty also takes that path and does not fall back to the shop's code.
QString phoneCountry(const std::optional<QString> &code)
{
    QString value = code.value_or(AppPref::getShopCountryCode().value_or(QStringLiteral("IN")));
    static const QRegularExpression twoLetters(QStringLiteral("^[A-Za-z]{2}$"));
    if (!twoLetters.match(value).hasMatch())
        value = CountryCodeHelper::getIsoFromDialCode(value).value_or(QStringLiteral("IN"));
    return value;
}

QBoxLayout *scrollingColumn(QWidget *page, int margin, int spacing)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("profilePageBody"));
    // The layout must be on `body` before setWidget(), as QScrollArea requires; entries may still
    // be added to the returned column afterwards.
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    return column;
}

// Measures with the same windowWidth() as fitSaveButton, so both judge by one width.
bool isNarrow(const QWidget *widget)
{
    return Responsive::isMobileWidth(Responsive::windowWidth(widget));
}

}   // namespace profile
