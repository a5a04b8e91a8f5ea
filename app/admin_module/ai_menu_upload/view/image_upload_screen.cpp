/*
 * Lets the user pick or drop menu files, lists them with thumbnails and starts the scan. Files and
 * scan state live in the shared AIMenuProvider: buttons and drops change it, and its changed
 * signal updates the table, the scan buttons and the docked bar. The screen has two layouts, drop
 * zone beside table when wide and one scrolling column with docked buttons when narrow, and
 * relayout rebuilds the body when the width crosses the limit. Because the body holds no state of
 * its own, it can be thrown away at such a crossing without losing a file.
 */
#include "admin_module/ai_menu_upload/view/image_upload_screen.h"

#include "admin_module/ai_menu_upload/view/menu_drop_zone.h"

#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "admin_module/ai_menu_upload/model/menu_file.h"
#include "admin_module/ai_menu_upload/view/upload_process_dialog.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "admin_module/manage_menu/shared/manage_menu_painting.h"
#include "admin_module/manage_menu/shared/manage_menu_row_controls.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/elided_label.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"
#include "shared/theme/app_style.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <optional>

namespace aimenu {

// The screen's parts; a named namespace, so that no other file of the
// library can meet these names in a shared batch.
namespace uploadparts {

constexpr int kThumb = 44;
// Photos are decoded this wide, whatever their size on disk.
constexpr int kThumbDecodeWidth = 132;
constexpr int kContentMaxWidth = 1120;
constexpr int kScanButtonWidth = 170;
constexpr int kGap = 10;

// Goes by the ending in any case, so "MENU.PDF" counts; the file itself is not opened.
bool isPdf(const QString &path)
{
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

// The type shown to the user: "menu.jpeg" gives "JPEG". A name without a dot comes back whole in
// capitals, since its last section is the entire name.
QString kindOf(const MenuFileRef &file)
{
    return isPdf(file.path) ? QStringLiteral("PDF") : file.name.section(QLatin1Char('.'), -1).toUpper();
}

QLabel *styledLabel(const QString &words, const TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(words, parent);
    style.applyTo(label);
    return label;
}

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setProperty("role", "rule");
    line->setFixedHeight(1);
    return line;
}

// A closed folder drawn as a mask: the menu button tints it.
QIcon folderIcon()
{
    QPixmap folder(36, 36);
    folder.fill(Qt::transparent);
    QPainter painter(&folder);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath outline;
    outline.moveTo(5, 28);
    outline.lineTo(5, 9);
    outline.lineTo(14, 9);
    outline.lineTo(17, 13);
    outline.lineTo(31, 13);
    outline.lineTo(31, 28);
    outline.closeSubpath();
    painter.drawPath(outline);
    // Ended by hand, so the icon takes its copy when no painter is open on the pixmap any more.
    painter.end();
    return QIcon(folder);
}

// A triangle with an exclamation mark.
QPixmap warningIcon(const QColor &color, qreal ratio)
{
    const int side = 20;
    // The pixmap is sized in device pixels but drawn in units of 20 by 20: at a ratio of 2 it has
    // 40 by 40 pixels and the coordinates below stay the same.
    QPixmap picture(QSize(side, side) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(QPolygonF({QPointF(10, 2.5), QPointF(18.5, 17.5), QPointF(1.5, 17.5)}));
    painter.drawLine(QPointF(10, 7.5), QPointF(10, 12));
    painter.drawPoint(QPointF(10, 14.8));
    return picture;
}

// The square every thumbnail is drawn in, with the list's corners.
QPixmap roundedTile(qreal ratio, const std::function<void(QPainter &, const QRectF &)> &draw)
{
    // Same scheme as the warning icon: 44 units make 88 pixels at a ratio of 2.
    QPixmap tile(QSize(kThumb, kThumb) * ratio);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(0, 0, kThumb, kThumb);
    QPainterPath corners;
    corners.addRoundedRect(square, 8, 8);
    // The clip is set before draw runs, so the callers can fill or overshoot the whole square and
    // still get round corners.
    painter.setClipPath(corners);
    draw(painter, square);
    return tile;
}

QPixmap pdfTile(qreal ratio)
{
    const QColor red = theme::color(theme::kFailureRed);
    return roundedTile(ratio, [&red](QPainter &painter, const QRectF &square) {
        painter.fillRect(square, CustomColors::liteFrom(red));
        painter.setPen(QPen(red, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::white);
        // A page with a folded corner, "PDF" across it.
        QPainterPath page;
        page.moveTo(13, 8);
        page.lineTo(26, 8);
        page.lineTo(32, 14);
        page.lineTo(32, 36);
        page.lineTo(13, 36);
        page.closeSubpath();
        painter.drawPath(page);
        painter.drawPolyline(QPolygonF({QPointF(26, 8), QPointF(26, 14), QPointF(32, 14)}));
        QFont face = AppTextStyles::semiBold(8).font;
        // Set in pixels, so the letters keep their proportion to the page, whose corners are fixed
        // numbers too.
        face.setPixelSize(8);
        painter.setFont(face);
        // The text box runs from 8 to 36, past the page's 13 to 32 on both sides, to leave room
        // for a word wider than the page.
        painter.drawText(QRectF(8, 20, 28, 12), Qt::AlignCenter, QStringLiteral("PDF"));
    });
}

QPixmap thumbnail(const MenuFileRef &file, qreal ratio)
{
    if (isPdf(file.path))
        return pdfTile(ratio);
    QImageReader reader(file.path);
    // Applies the orientation stored with a photo, so pictures taken with a turned phone stand
    // upright.
    reader.setAutoTransform(true);
    // Asks for the size without decoding the picture. If the format cannot tell, no scaled size is
    // set and the image is read at full size.
    const QSize stored = reader.size();
    // The height follows the stored proportions: 4000 by 3000 is read as 132 by 99. A very flat
    // picture, 4000 by 10, would round to a height of 0, so qMax keeps it at 1.
    if (stored.isValid() && stored.width() > 0)
        reader.setScaledSize(
            QSize(kThumbDecodeWidth, qMax(1, qRound(stored.height() * double(kThumbDecodeWidth) / stored.width()))));
    const QImage image = reader.read();
    return roundedTile(ratio, [&image](QPainter &painter, const QRectF &square) {
        painter.fillRect(square, theme::color(theme::kGrey100));
        // A missing or broken file ends up here with a null image, so its row still gets a
        // thumbnail.
        if (image.isNull()) {
            // Unreadable: the outlined picture on the grey ground.
            const int icon = 24;
            painter.drawPixmap(
                QPointF((kThumb - icon) / 2.0, (kThumb - icon) / 2.0),
                managemenu::lineIcon(managemenu::LineIcon::picture, theme::color(theme::kGrey500), icon));
            return;
        }
        // Cropped to fill the square.
        const QSizeF cover = QSizeF(image.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target((kThumb - cover.width()) / 2, (kThumb - cover.height()) / 2, cover.width(), cover.height());
        painter.drawImage(target, image);
    });
}

// The box that takes dropped files and opens the picker when tapped.
class DropZone : public MenuDropZone {
public:
    // Dropping and the drag state come from MenuDropZone; this class adds the contents and the way
    // to the picker. The pad and picture sizes depend on wide at construction, so a change of
    // layout needs a new zone.
    DropZone(AIMenuProvider &menu, bool wide, const std::function<void()> &pick, QWidget *parent)
        : MenuDropZone(menu, parent)
    {
        setObjectName(QStringLiteral("menuDropZone"));
        setAccessibleName(l10n::tr("managemenu_add_menu_files"));
        // Makes the zone reachable with Tab as well as by click, so the picker can be opened from
        // the keyboard.
        setFocusPolicy(Qt::StrongFocus);
        auto *column = new QVBoxLayout(this);
        const int pad = wide ? 32 : 24;
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(10);
        auto *picture = new QLabel(this);
        const int side = wide ? 96 : 72;
        picture->setPixmap(svgPixmap(QStringLiteral("assets/manage_menu/upload_image.svg"), QSize(side, side),
                                     std::nullopt, devicePixelRatioF()));
        picture->setAlignment(Qt::AlignCenter);
        column->addWidget(picture);
        QLabel *title = styledLabel(l10n::tr("managemenu_drag_menu_files_here"),
                                    AppTextStyles::semiBold(16, theme::color(theme::kTextPrimary)), this);
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        column->addWidget(title);
        QLabel *hint = styledLabel(l10n::tr("managemenu_jpg__png_or_pdf"),
                                   AppTextStyles::body(13, theme::color(theme::kGrey500)), this);
        hint->setAlignment(Qt::AlignCenter);
        column->addWidget(hint);
        column->addSpacing(4);
        managemenu::ManageMenuButton::Look look;
        look.height = 42;
        auto *browse = new managemenu::ManageMenuButton(l10n::tr("managemenu_browse_files"), folderIcon(), look, this);
        browse->setObjectName(QStringLiteral("menuBrowseFiles"));
        column->addWidget(browse, 0, Qt::AlignHCenter);
        // Picture and texts let the mouse through, so a tap on them lands on the zone. The browse
        // button is left out because it takes its own clicks.
        for (QLabel *label : {picture, title, hint})
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The browse button consumes its press, so one tap opens the picker through one of these
        // two connections, not both.
        connect(this, &QAbstractButton::clicked, this, pick);
        connect(browse, &QAbstractButton::clicked, this, pick);
    }
};

// The warning that a scan takes the place of the menu there is.
class ReplaceNote : public QFrame {
public:
    explicit ReplaceNote(QWidget *parent) : QFrame(parent)
    {
        setObjectName(QStringLiteral("menuReplaceNote"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(10);
        auto *icon = new QLabel(this);
        icon->setPixmap(warningIcon(theme::color(theme::kBrandOrange), devicePixelRatioF()));
        row->addWidget(icon, 0, Qt::AlignTop);
        QLabel *words = styledLabel(
            l10n::tr("managemenu_scanning_replaces_your_current_menu__items_you_added_before_will_be_removed"),
            AppTextStyles::body(13, theme::color(theme::kTextPrimary)), this);
        words->setWordWrap(true);
        row->addWidget(words, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor orange = theme::color(theme::kBrandOrange);
        painter.setPen(QPen(orange, 1));
        painter.setBrush(CustomColors::liteFrom(orange));
        // A one-pixel pen is centred on its path, so the half-pixel inset puts the outline on
        // whole pixels: at a width of 300 it runs from 0.5 to 299.5 and is not cut at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// Builds a row for one state of the list. It does not follow later changes; FileTable replaces the
// rows when the list differs.
QWidget *fileRow(AIMenuProvider &menu, const MenuFileRef &file, int position, bool showDivider, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("menuFileRow"));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(12);
    auto *thumb = new QLabel(row);
    thumb->setObjectName(QStringLiteral("menuFileThumb"));
    thumb->setFixedSize(kThumb, kThumb);
    // The file is read and decoded right here, so each rebuild of the table loads all picked
    // photos again.
    thumb->setPixmap(thumbnail(file, row->devicePixelRatioF()));
    line->addWidget(thumb);
    auto *words = new QVBoxLayout;
    words->setSpacing(2);
    auto *name = new ElidedLabel(file.name, row);
    name->setObjectName(QStringLiteral("menuFileName"));
    // Together with the Ignored policy this lets a long name shrink and be elided, where it would
    // otherwise push the delete button out of the row.
    name->setMinimumWidth(1);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AppTextStyles::poppins(theme::color(theme::kTextPrimary), 14).applyTo(name);
    words->addWidget(name);
    QLabel *meta = styledLabel(menuFileMeta(file), AppTextStyles::body(12, theme::color(theme::kGrey500)), row);
    meta->setObjectName(QStringLiteral("menuFileMeta"));
    words->addWidget(meta);
    line->addLayout(words, 1);
    auto *remove = new managemenu::ManageMenuDeleteButton(row);
    remove->setObjectName(QStringLiteral("menuFileRemove"));
    // The position is fixed at build time. It stays right because any change to the picked files
    // rebuilds the rows with fresh positions.
    QObject::connect(remove, &QAbstractButton::clicked, &menu, [&menu, position] { menu.removeFile(position); });
    line->addWidget(remove);
    column->addLayout(line);
    if (showDivider)
        column->addWidget(rule(row));
    return row;
}

managemenu::ManageMenuButton *newAddMoreButton(bool fullWidth, const std::function<void()> &pick, QWidget *parent)
{
    managemenu::ManageMenuButton::Look look;
    look.outlined = true;
    look.fullWidth = fullWidth;
    auto *button =
        new managemenu::ManageMenuButton(l10n::tr("managemenu_add_more_1"), managemenu::plusIcon(), look, parent);
    button->setObjectName(QStringLiteral("menuAddMore"));
    QObject::connect(button, &QAbstractButton::clicked, button, pick);
    return button;
}

// Usable only with files picked; busy and deaf while a scan runs.
managemenu::ManageMenuButton *newScanButton(AIMenuProvider &menu, std::optional<int> width,
                                            const std::function<void()> &scan, QWidget *parent)
{
    managemenu::ManageMenuButton::Look look;
    // Without a width the button stretches with its layout, as in the docked bar; with one it
    // stays fixed, as in the table's footer.
    look.fullWidth = !width;
    auto *button = new managemenu::ManageMenuButton(l10n::tr("managemenu_scan_menu"), {}, look, parent);
    button->setObjectName(QStringLiteral("menuScan"));
    if (width)
        button->setFixedWidth(*width);
    // Captures the button itself, which is safe to call because the button is also the
    // connection's context: once it is deleted, changed no longer reaches this.
    const auto follow = [button, &menu] {
        button->setEnabled(menu.hasFiles());
        button->setBusy(menu.isScanning());
    };
    // The signal reports later changes only, so the first state has to be set by hand.
    follow();
    QObject::connect(&menu, &AIMenuProvider::changed, button, follow);
    QObject::connect(button, &QAbstractButton::clicked, button, scan);
    return button;
}

// The picked files under their heading; with `expand` it fills its column,
// scrolls its rows inside and ends with the add-more and scan buttons.
class FileTable : public QFrame {
public:
    // The two callbacks are used only with expand. Otherwise the table has no buttons, scanButton
    // stays null and the screen's docked bar offers the actions instead.
    FileTable(AIMenuProvider &menu, bool expand, const std::function<void()> &pick, const std::function<void()> &scan,
              QWidget *parent)
        : QFrame(parent), m_menu(menu), m_expand(expand)
    {
        setObjectName(QStringLiteral("menuFileTable"));
        setProperty("role", "panel");
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(1, 1, 1, 1);
        column->setSpacing(0);
        auto *header = new QHBoxLayout;
        header->setContentsMargins(16, 14, 16, 14);
        header->addWidget(styledLabel(l10n::tr("managemenu_selected_files"),
                                      AppTextStyles::semiBold(15, theme::color(theme::kTextPrimary)), this));
        header->addStretch(1);
        m_count = styledLabel(QString(), AppTextStyles::body(13, theme::color(theme::kGrey500)), this);
        m_count->setObjectName(QStringLiteral("menuFileCount"));
        header->addWidget(m_count);
        column->addLayout(header);
        column->addWidget(rule(this));

        m_rows = new QWidget(this);
        m_rows->setObjectName(QStringLiteral("menuFileRows"));
        m_rowColumn = new QVBoxLayout(m_rows);
        m_rowColumn->setContentsMargins(0, 0, 0, 0);
        m_rowColumn->setSpacing(0);
        // The rows scroll inside the table here, so heading and footer stay in view however many
        // files there are.
        if (expand) {
            auto *scroller = new QScrollArea(this);
            scroller->setFrameShape(QFrame::NoFrame);
            scroller->setWidgetResizable(true);
            scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroller->setWidget(m_rows);
            column->addWidget(scroller, 1);
            column->addWidget(rule(this));
            auto *footer = new QHBoxLayout;
            footer->setContentsMargins(16, 12, 16, 12);
            footer->setSpacing(kGap);
            footer->addStretch(1);
            footer->addWidget(newAddMoreButton(false, pick, this));
            m_scan = newScanButton(m_menu, kScanButtonWidth, scan, this);
            footer->addWidget(m_scan);
            column->addLayout(footer);
        } else {
            column->addWidget(m_rows);
        }
        rebuild();
        // changed also reports the scan's progress, so the lists are compared first. Otherwise
        // starting a scan would rebuild the rows and decode the photos again for nothing.
        connect(&m_menu, &AIMenuProvider::changed, this, [this] {
            if (m_menu.pickedFiles() != m_shown)
                rebuild();
        });
    }

    managemenu::ManageMenuButton *scanButton() const { return m_scan; }

private:
    // Replaces all rows instead of patching them, since removing one file shifts the positions of
    // those after it.
    void rebuild()
    {
        // Recorded before the rows are made, so that they and the next comparison work from the
        // same list.
        m_shown = m_menu.pickedFiles();
        const qsizetype count = m_shown.size();
        // None, one and several files have separate texts; with three files the placeholder {var1}
        // becomes 3.
        m_count->setText(
            count == 0   ? QString()
            : count == 1 ? l10n::tr("managemenu_1_file")
                         : l10n::tr("managemenu_count_files").replace(QLatin1String("{var1}"), QString::number(count)));
        m_count->setVisible(count > 0);
        // A row's own delete button may be the sender: the old rows go later.
        while (QLayoutItem *item = m_rowColumn->takeAt(0)) {
            // takeAt removes the layout's item and leaves the widget alive, so both are disposed
            // of separately. A stretch has no widget, just the item.
            if (QWidget *widget = item->widget()) {
                widget->hide();
                // Detached at once, because deleteLater waits for the event loop and the old row
                // would remain a child of m_rows until then.
                widget->setParent(nullptr);
                widget->deleteLater();
            }
            delete item;
        }
        if (m_shown.isEmpty()) {
            QLabel *empty = styledLabel(l10n::tr("managemenu_no_files_added_yet"),
                                        AppTextStyles::body(14, theme::color(theme::kGrey500)), m_rows);
            empty->setObjectName(QStringLiteral("menuNoFiles"));
            empty->setAlignment(Qt::AlignCenter);
            empty->setWordWrap(true);
            empty->setMinimumHeight(120);
            // The stretch lets the message take the full height, so it stands in the middle of the
            // empty table.
            m_rowColumn->addWidget(empty, 1);
            return;
        }
        // The last row gets no divider: of three files, positions 0 and 1 have one, while 2 + 1 <
        // 3 fails.
        for (int position = 0; position < int(count); ++position)
            m_rowColumn->addWidget(fileRow(m_menu, m_shown.at(position), position, position + 1 < count, m_rows));
        // Takes up the spare height, so a few rows stay at the top of the tall table. In the
        // narrow layout the surrounding column has such a stretch itself.
        if (m_expand)
            m_rowColumn->addStretch(1);
    }

    AIMenuProvider &m_menu;
    bool m_expand;
    // The files the present rows were built from; compared with the provider's list on each
    // change.
    QList<MenuFileRef> m_shown;
    QLabel *m_count = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowColumn = nullptr;
    // Null unless the table was built with expand.
    managemenu::ManageMenuButton *m_scan = nullptr;
};

// Scrolls vertically only: the content is resized to the viewport's width. The scroll area takes
// ownership of content, so a parentless widget may be passed in.
QScrollArea *scrolling(QWidget *content, QWidget *parent)
{
    auto *scroller = new QScrollArea(parent);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(content);
    return scroller;
}

}   // namespace uploadparts

using namespace uploadparts;

// Below 1024 * 1024 bytes whole kilobytes are shown, from there on megabytes with one decimal.
// 1572864 bytes read "1.5 MB", 1536 round up to "2 KB", and 300 round down to "0 KB".
QString menuFileSizeText(qint64 bytes)
{
    constexpr qint64 kMegabyte = 1024 * 1024;
    if (bytes >= kMegabyte)
        return QString::number(double(bytes) / double(kMegabyte), 'f', 1) + QStringLiteral(" MB");
    return QString::number(std::llround(double(bytes) / 1024.0)) + QStringLiteral(" KB");
}

// The size is read from disk at each call; if the path is no regular file, the type stands alone.
QString menuFileMeta(const MenuFileRef &file)
{
    const QString kind = kindOf(file);
    const QFileInfo info(file.path);
    if (!info.isFile())
        return kind;
    return kind + QStringLiteral("   ") + menuFileSizeText(info.size());
}

ImageUploadScreen::ImageUploadScreen(AIMenuProvider &menu, AiMenuEntryPoint entryPoint, bool hasExistingMenu,
                                     QWidget *parent)
    : QWidget(parent), m_menu(menu), m_entryPoint(entryPoint), m_hasExistingMenu(hasExistingMenu)
{
    setObjectName(QStringLiteral("ImageUploadScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QString title = l10n::tr("managemenu_ai_menu_upload");
    // Stays at its defaults when nothing is registered, so the screen can also be built without
    // that setup.
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, this);
    column->addWidget(m_adminBar);
    MobileAppBarOptions phone;
    phone.title = title;
    m_mobileBar = new CustomMobileAppBar(phone, {}, this);
    column->addWidget(m_mobileBar);
    // An empty slot between the bars and the docked buttons. buildBody swaps the body inside it,
    // so the order in the column does not change.
    m_bodyHolder = new QVBoxLayout;
    m_bodyHolder->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bodyHolder, 1);

    // Fixed under the narrow layout's scrolling column.
    m_docked = new QFrame(this);
    m_docked->setObjectName(QStringLiteral("menuDockedActions"));
    auto *docked = new QVBoxLayout(m_docked);
    docked->setContentsMargins(0, 0, 0, 0);
    docked->setSpacing(0);
    docked->addWidget(rule(m_docked));
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 12, 16, 12);
    buttons->setSpacing(kGap);
    buttons->addWidget(newAddMoreButton(
                           true, [this] { pick(); }, m_docked),
                       1);
    // Made once and kept across layouts, unlike the footer's scan button, which belongs to the
    // body and goes with it.
    m_dockedScan = newScanButton(
        m_menu, std::nullopt, [this] { scan(); }, m_docked);
    buttons->addWidget(m_dockedScan, 2);
    docked->addLayout(buttons);
    column->addWidget(m_docked);

    connect(&m_menu, &AIMenuProvider::changed, this, &ImageUploadScreen::followFiles);
    // Has to come last: it builds the first body into m_bodyHolder and sets the visibility of both
    // bars and m_docked.
    relayout();
}

ImageUploadScreen::~ImageUploadScreen() = default;

// The warning needs both: a menu that would be replaced, and a start from the admin entry point.
bool ImageUploadScreen::showsReplaceNote() const
{
    return m_hasExistingMenu && m_entryPoint == AiMenuEntryPoint::admin;
}

QWidget *ImageUploadScreen::dropZone() const
{
    return m_dropZone;
}

bool ImageUploadScreen::isDragging() const
{
    // The cast holds because buildBody puts a DropZone there; before the first body there is none,
    // and the answer is false.
    return m_dropZone && static_cast<const DropZone *>(m_dropZone)->isDragging();
}

// Gives the scan button in use for the present layout. In the narrow one it is null without files,
// matching the docked bar, which is hidden then.
managemenu::ManageMenuButton *ImageUploadScreen::scanButton() const
{
    if (m_wide)
        return m_footerScan;
    return m_menu.hasFiles() ? m_dockedScan : nullptr;
}

void ImageUploadScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    if (m_opened)
        return;
    // Lets only the first showing schedule the reset, so hiding the screen and showing it again
    // keeps the picked files.
    m_opened = true;
    // After the first frame: every visit starts with no files and no result.
    QTimer::singleShot(0, this, [this] { m_menu.resetState(); });
}

void ImageUploadScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ImageUploadScreen::relayout()
{
    // The choice of app bar and the choice of body layout are separate tests, so one can change
    // without the other.
    const bool phone = Responsive::isMobile(this);
    m_adminBar->setVisible(!phone);
    m_mobileBar->setVisible(phone);
    // The body spans the screen's width.
    const bool wide = width() >= kWideFrom;
    // Resizing on one side of kWideFrom keeps the body, and with it the scroll position. Just the
    // first call and a crossing of the limit build a new one.
    if (!m_built || wide != m_wide) {
        // Stored before buildBody, which reads m_wide to choose the layout.
        m_wide = wide;
        buildBody();
    }
    followFiles();
}

// Makes a new body for the current m_wide and renews the pointers into it, m_dropZone and
// m_footerScan, which would otherwise refer to the deleted one.
void ImageUploadScreen::buildBody()
{
    m_built = true;
    if (m_body) {
        // Out of the tree at once, deleted once the running event is done.
        m_bodyHolder->removeWidget(m_body);
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("menuUploadBody"));
    const auto pick = [this] { this->pick(); };
    const auto scan = [this] { this->scan(); };

    // Has no parent yet; both branches below pass it to scrolling, which gives it one.
    auto *side = new QWidget;
    auto *sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(16);
    m_dropZone = new DropZone(m_menu, m_wide, pick, side);
    sideColumn->addWidget(m_dropZone);
    if (showsReplaceNote())
        sideColumn->addWidget(new ReplaceNote(side));

    if (m_wide) {
        auto *row = new QHBoxLayout(m_body);
        row->setContentsMargins(24, 24, 24, 24);
        auto *content = new QWidget(m_body);
        content->setMaximumWidth(kContentMaxWidth);
        auto *columns = new QHBoxLayout(content);
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(24);
        sideColumn->addStretch(1);
        QScrollArea *left = scrolling(side, content);
        // The width hints are ignored on both sides, so the stretches 4 and 5 decide. At the full
        // 1120, less the gap of 24, that is about 487 for the drop zone and 609 for the table.
        left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        columns->addWidget(left, 4);
        auto *table = new FileTable(m_menu, true, pick, scan, content);
        table->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        columns->addWidget(table, 5);
        // Belongs to the body, so it is fetched again with each build and cleared in the narrow
        // layout.
        m_footerScan = table->scanButton();
        // Centred: the sides take only what the content cannot.
        row->addStretch(0);
        row->addWidget(content, 1);
        row->addStretch(0);
    } else {
        auto *column = new QVBoxLayout(m_body);
        column->setContentsMargins(0, 0, 0, 0);
        sideColumn->setContentsMargins(16, 16, 16, 16);
        // Here the table grows with its rows and scrolls together with the drop zone; nesting a
        // second scroll area is avoided.
        sideColumn->addWidget(new FileTable(m_menu, false, pick, scan, side));
        sideColumn->addStretch(1);
        column->addWidget(scrolling(side, m_body));
        m_footerScan = nullptr;
    }
    m_bodyHolder->addWidget(m_body, 1);
}

void ImageUploadScreen::followFiles()
{
    // Runs on each change as well as after a relayout, because picking or removing files and
    // crossing the width limit both decide whether the bar shows.
    m_docked->setVisible(!m_wide && m_menu.hasFiles());
}

void ImageUploadScreen::pick()
{
    // Nothing is done with the end of the task; the table and the docked bar learn of new files
    // through changed.
    QCoro::connect(m_menu.pickMenuFiles(), &m_menu, [] {});
}

void ImageUploadScreen::scan()
{
    // Repeats the button's own conditions, so a call during a scan or without files opens no
    // dialog and starts no second scan.
    if (m_menu.isScanning() || !m_menu.hasFiles())
        return;
    // The dialog follows the scan on its own; nothing waits for it here.
    QCoro::connect(UploadProcessDialog::show(this, m_menu, m_entryPoint), this, [] {});
    // Started after the dialog is requested. The provider is the context here, not the screen,
    // since the scan's outcome is kept there.
    QCoro::connect(m_menu.getScannedMenu(), &m_menu, [] {});
}

}   // namespace aimenu
