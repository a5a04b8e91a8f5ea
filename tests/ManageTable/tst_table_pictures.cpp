// The pictures of the dining area: every picture the table code names is
// shipped and loads, and a table's service picture is drawn.
#include "ManageTable/live_map/table_shape_widget.h"
#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/utils/common_functions.h"
#include "ManageTable/utils/service_type_info.h"
#include "localization/asset_loader.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>

using managetable::CommonFunctions;

namespace {

// The picture names written out in the table code (names built at run time
// are asked of the code below).
QStringList writtenPictureNames()
{
    // The group captures the path without its quotes. Leaving % out of the class skips patterns
    // that are filled in at run time, such as "assets/x_%1.svg", which name no real file.
    static const QRegularExpression written(QStringLiteral("\"(assets/[^\"%]+\\.(?:svg|png|jpg|jpeg))\""));
    QStringList names;
    QDirIterator files(QStringLiteral(TABLORIX_SOURCE_DIR "/app/ManageTable"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A file that cannot be opened adds no names and raises no error.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &match : written.globalMatch(text))
            names.append(match.captured(1));
    }
    return names;
}

}   // namespace

class TstTablePictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets")); }

    void namedPicturesAreShipped_data()
    {
        QTest::addColumn<QString>("name");
        QStringList names = writtenPictureNames();
        // A wrong source path or a pattern that matches nothing would otherwise leave the written
        // names unchecked without a failure.
        QVERIFY(!names.isEmpty());
        for (const char *word :
             {"table icon", "room icon", "stadium icon", " Table Icon ", "assets/table/images/restaurants.svg",
              "assets/table/images/hotels.svg", "assets/table/images/stadium.svg"}) {
            // Both lookups return an optional, so a word without a picture adds no row and does
            // not fail here. The words vary in case and outer spaces, and some are already paths.
            if (const std::optional<QString> picture = CommonFunctions::iconPngFor(QString::fromLatin1(word)))
                names.append(*picture);
            if (const std::optional<QString> icon = CommonFunctions::getIconFromString(QString::fromLatin1(word)))
                names.append(*icon);
        }
        for (const managetable::AddServiceProvider::DesignOption &option :
             managetable::AddServiceProvider::designOptions())
            names << option.path << option.selectedPath;
        // The info pointer and its icon may each be null, so both are tested before the icon is
        // read.
        for (const char *type : {"Resturant", "Hotel", "Stadium", "Custom"})
            if (const managetable::ServiceTypeInfo *info = managetable::serviceTypeInfo(QString::fromLatin1(type));
                info && info->icon)
                names.append(QString::fromLatin1(info->icon));
        // One picture can be reached by several routes. Each name is kept once, because it also
        // serves as the tag of its row.
        names.removeDuplicates();
        for (const QString &name : std::as_const(names))
            QTest::newRow(qPrintable(name)) << name;
    }

    void namedPicturesAreShipped()
    {
        QFETCH(QString, name);
        const QString file = assets::resolve(name);
        QVERIFY2(QFile::exists(file), qPrintable(file));
        // SVG files go to the SVG renderer, so the check does not depend on an image plugin for
        // that format. Everything else must decode into a QImage, which is null when it cannot be
        // read.
        if (name.endsWith(QLatin1String(".svg")))
            QVERIFY(QSvgRenderer(file).isValid());
        else
            QVERIFY(!QImage(file).isNull());
    }

    // The round badge above a table holds the service's picture, not an
    // empty white circle.
    void serviceIconIsDrawn_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("table") << QStringLiteral("table icon");
        QTest::newRow("room") << QStringLiteral("room icon");
        QTest::newRow("seat") << QStringLiteral("assets/table/images/stadium.svg");
    }

    void serviceIconIsDrawn()
    {
        QFETCH(QString, word);
        managetable::TableShapeSpec spec;
        spec.width = 160;
        spec.height = 160;
        spec.fillColor = Qt::white;
        spec.serviceIcon = CommonFunctions::iconPngFor(word);
        // Stops here when the word has no picture, since an empty badge would then say nothing
        // about the drawing.
        QVERIFY(spec.serviceIcon);
        QImage picture(160, 160, QImage::Format_ARGB32);
        // White has saturation 0, so neither this background nor the white fill adds to the count
        // below.
        picture.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&picture);
            managetable::paintTableShape(painter, spec);
        }
        // Six pixels are cut from each side, so that the rim of the badge is not taken for its
        // picture.
        const QRect badge = managetable::TableShapeGeometry::of(spec.shape, spec.width, spec.height)
                                .icon.adjusted(6, 6, -6, -6)
                                .toRect();
        int inked = 0;
        for (int y = badge.top(); y <= badge.bottom(); ++y)
            for (int x = badge.left(); x <= badge.right(); ++x)
                if (QColor(picture.pixel(x, y)).saturation() > 60)
                    ++inked;
        // More than a tenth of the area must be coloured: a 30 by 30 badge needs at least 91
        // pixels, as 900 / 10 is 90. An empty rectangle fails too, since 0 is not above 0.
        QVERIFY2(inked > badge.width() * badge.height() / 10, qPrintable(QString::number(inked)));
    }
};

QTEST_MAIN(TstTablePictures)
#include "tst_table_pictures.moc"
