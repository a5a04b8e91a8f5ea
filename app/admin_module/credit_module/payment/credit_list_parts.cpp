/*
 * Builds the widgets that the credit lists have in common and switches between their load states.
 * loadPages puts the loader at index 0 and the error view at index 1, the screen then adds its
 * content as index 2, and showLoadState selects by these numbers, so the order of adding is part
 * of the contract. Search, captions and the empty-list line stand on their own.
 */
#include "admin_module/credit_module/payment/credit_list_parts.h"

#include "localization/app_localizations.h"
#include "shared/controls/custom_search_field.h"
#include "shared/loader/common_loader.h"
#include "shared/svg_picture.h"
#include "shared/table/painted_rows.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace credit {

LoadPages loadPages(QWidget *screen, const QString &errorName, std::function<void()> retryLoad)
{
    LoadPages load;
    // Becomes the layout of the screen itself, so the screen must not have another one.
    load.pages = new QStackedLayout(screen);
    load.pages->addWidget(commonLoader(screen));
    load.error = loadErrorView(screen, &load.errorText, &load.retry);
    load.error->setObjectName(errorName);
    // With the screen as context, the connection ends when the screen is destroyed, and the
    // callback is not run after that.
    QObject::connect(load.retry, &QPushButton::clicked, screen, std::move(retryLoad));
    load.pages->addWidget(load.error);
    return load;
}

// Both out pointers are written without a check, so neither may be null.
QWidget *loadErrorView(QWidget *parent, QLabel **text, QPushButton **retry)
{
    auto *view = new QWidget(parent);
    auto *column = new QVBoxLayout(view);
    column->addStretch(1);
    auto *icon = new QLabel(view);
    icon->setPixmap(svgPixmap(QStringLiteral("assets/chrome/wifi_off.svg"), QSize(48, 48),
                              theme::color(theme::kGrey500), view->devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    *text = new QLabel(view);
    (*text)->setAlignment(Qt::AlignCenter);
    (*text)->setWordWrap(true);
    AppTextStyles::body(15, theme::color(theme::kGrey500)).applyTo(*text);
    column->addWidget(*text);
    *retry = new QPushButton(l10n::tr("questions_retry"), view);
    (*retry)->setProperty("variant", "link");
    (*retry)->setIcon(view->style()->standardIcon(QStyle::SP_BrowserReload));
    column->addWidget(*retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

void showLoadState(const LoadPages &load, LoadState state, const std::optional<QString> &message)
{
    switch (state) {
    case LoadState::loading:
        load.pages->setCurrentIndex(0);
        break;
    case LoadState::error:
        load.errorText->setText(message.value_or(l10n::tr("credit_customer_failed_to_load_customers")));
        load.pages->setCurrentIndex(1);
        break;
    // Idle and success both show the content, which the screen has to have added as the third page
    // by then.
    default:
        load.pages->setCurrentIndex(2);
        break;
    }
}

CustomSearchField *debouncedSearch(QWidget *screen, QWidget *parent, std::function<void(const QString &)> search,
                                   QTimer **debounce)
{
    auto *timer = new QTimer(screen);
    // Each keystroke restarts the timer: keys at 0, 100 and 250 ms lead to one search, at 550 ms.
    timer->setSingleShot(true);
    timer->setInterval(300);
    auto *field = new CustomSearchField(
        l10n::tr("credit_customer_search_by_name_or_phone"), [timer](const QString &) { timer->start(); }, parent);
    // The text is read when the timer fires, so the search gets the latest input; the field has to
    // live as long as the timer.
    QObject::connect(timer, &QTimer::timeout, screen, [field, search = std::move(search)] { search(field->text()); });
    *debounce = timer;
    return field;
}

QWidget *captionHeader(std::span<const char *const> keys, std::span<const int> parts, QWidget *parent)
{
    QList<paintedrows::Caption> captions;
    // The loop runs over the keys, so `parts` needs at least as many entries.
    for (std::size_t index = 0; index < keys.size(); ++index)
        captions.append({l10n::tr(keys[index]), parts[index], index == 0 ? Qt::AlignLeft : Qt::AlignCenter});
    return paintedrows::captionBand(captions, parent);
}

QLabel *noRowsLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setContentsMargins(0, 32, 0, 32);
    AppTextStyles::body(15, theme::color(theme::kGrey500)).applyTo(label);
    return label;
}

}   // namespace credit
