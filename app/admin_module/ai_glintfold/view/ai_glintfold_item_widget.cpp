/*
 * Builds one row of the item list from its item map and starts the photo upload from it. The
 * constructor keeps the ids in m_photo and lays out thumbnail, name and button. A click starts
 * upload(), which waits for the picker, adds the chosen path to its own copy of the photo and
 * opens the dialog. Since the list may drop the row during that wait, the coroutine is static and
 * reaches the row through a guarded pointer.
 */
#include "admin_module/ai_glintfold/view/ai_glintfold_item_widget.h"

#include "admin_module/ai_glintfold/controller/ai_glintfold_provider.h"
#include "admin_module/ai_glintfold/view/ai_glintfold_dialog_widget.h"
#include "admin_module/ai_glintfold/view/glintfold_picture.h"
#include "admin_module/manage_menu/items/view/item_thumbnail.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QUrlQuery>

namespace aiglintfold {

namespace {

constexpr QSize kThumbnailSize{100, 70};
constexpr int kNameLines = 2;

// The item's name on at most two lines, the last cut with an ellipsis.
class ItemNameLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Breaks the text itself with QTextLayout, collects the lines, then draws them as one block
    // centred in the height.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetricsF metrics(font());
        QTextLayout layout(text(), font());
        layout.beginLayout();
        QStringList lines;
        qreal y = 0;
        for (int shown = 0; shown < kNameLines; ++shown) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width());
            const bool last = shown == kNameLines - 1;
            // The last line takes all the remaining text, not just what fits, so that elidedText()
            // has something to cut. If "Grilled chicken sandwich with fries" breaks after
            // "chicken", the second line starts at 16 and gets "sandwich with fries", shortened if
            // too wide.
            QString piece = text().mid(line.textStart(), last ? -1 : line.textLength());
            if (last)
                piece = metrics.elidedText(piece.simplified(), Qt::ElideRight, width());
            lines << piece.trimmed();
            y += metrics.lineSpacing();
        }
        layout.endLayout();
        // Two lines of 17 in a height of 74 start at (74 - 34) / 2 = 20; a single line starts at
        // 28.5.
        qreal top = (height() - y) / 2;
        for (const QString &line : std::as_const(lines)) {
            painter.drawText(QRectF(0, top, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
            top += metrics.lineSpacing();
        }
    }
};

}   // namespace

QUrl AiGlintfoldItemWidget::thumbnailUrl(const nlohmann::ordered_json &item)
{
    const QString name = textform::text(item, "item_Image");
    QUrl url = manageitem::itemImageUrl(name);
    // Returned before the query is added: with a query the address would no longer be empty, and
    // the constructor would try to load it.
    if (url.isEmpty())
        return url;
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("v"), QString::number(QDateTime::currentMSecsSinceEpoch()));
    url.setQuery(query);
    return url;
}

AiGlintfoldItemWidget::AiGlintfoldItemWidget(GlintfoldServices services, nlohmann::ordered_json item, QWidget *parent)
    : QFrame(parent), m_services(services)
{
    setObjectName(QStringLiteral("aiGlintfoldItem"));
    setProperty("role", "panel");
    const QString null = QStringLiteral("null");
    // Just the ids are set here; the path is filled in by upload() on its copy, so m_photo stays
    // the same for the next click.
    m_photo.itemId = textform::text(item, "item_Id", null);
    m_photo.shopId = textform::text(item, "shop_Id", null);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(12);
    m_thumbnail = new GlintfoldPicture({GlintfoldPicture::Fit::cover, 8, theme::color(theme::kGrey100), {}}, this);
    m_thumbnail->setObjectName(QStringLiteral("aiGlintfoldThumbnail"));
    m_thumbnail->setFixedSize(kThumbnailSize);
    const QUrl url = thumbnailUrl(item);
    if (url.isEmpty())
        m_thumbnail->showNothing();
    else
        m_thumbnail->showUrl(url);
    row->addWidget(m_thumbnail);

    m_name = new ItemNameLabel(textform::text(item, "item_Name"), this);
    m_name->setObjectName(QStringLiteral("aiGlintfoldItemName"));
    // The width hint of a long name is ignored, so it cannot widen the row; the stretch gives the
    // label what the thumbnail and the button leave.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    AppTextStyles::semiBold(14, theme::color(theme::kTextPrimary)).applyTo(m_name);
    row->addWidget(m_name, 1);

    managemenu::ManageMenuButton::Look look;
    look.height = 36;
    look.fontSize = 13;
    m_upload = new managemenu::ManageMenuButton(l10n::tr("managemenu_upload"), {}, look, this);
    m_upload->setObjectName(QStringLiteral("aiGlintfoldUpload"));
    row->addWidget(m_upload, 0, Qt::AlignVCenter);
    connect(m_upload, &QPushButton::clicked, this, [this] {
        // The coroutine starts at the call and runs on after the task object is gone, so nothing
        // has to keep it.
        auto uploading = upload(this, m_services, m_photo);
        Q_UNUSED(uploading);
    });
}

QCoro::Task<> AiGlintfoldItemWidget::upload(QPointer<AiGlintfoldItemWidget> row, GlintfoldServices services,
                                            GlintfoldPhoto photo)
{
    auto picking = services.tool->pickImage();
    const bool picked = co_await std::move(picking);
    // A cancelled pick, or a row that is no longer shown, ends here without a message.
    if (!picked || !views::isShown(row))
        co_return;
    photo.path = services.tool->selectedImage().value_or(QString());
    AiGlintfoldDialogWidget::open(row, services, photo);
}

}   // namespace aiglintfold
