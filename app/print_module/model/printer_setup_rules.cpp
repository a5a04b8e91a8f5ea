/*
 * Holds the rules behind printer setup, with no widgets or device access of its own. Form texts
 * become a transport name or a checked LAN target, and the test page is built as raw printer
 * bytes. PrinterRoles is loaded from a record, changed through its setters and laid back over a
 * record by applyTo, while the category functions work on the record directly.
 */
#include "print_module/model/printer_setup_rules.h"

#include "core/utils/text_form.h"
#include "print_module/model/printer_config.h"

#include <QSet>

namespace print {

std::optional<QString> transportType(const QString &type)
{
    if (type == QLatin1String("WIFI/LAN"))
        return QStringLiteral("LAN");
    if (type == QLatin1String("LAN") || type == QLatin1String("USB") || type == QLatin1String("Bluetooth")
        || type == QLatin1String("Inbuilt Bluetooth"))
        return type;
    return std::nullopt;
}

LanTarget lanTarget(const QString &ipField, const QString &portField)
{
    LanTarget t;
    t.ip = ipField.trimmed();
    if (t.ip.isEmpty()) {
        t.error = QStringLiteral("Enter the printer's IP address");
        return t;
    }
    if (portField.trimmed().isEmpty())
        return t;
    bool ok = false;
    const int port = portField.trimmed().toInt(&ok);
    // The range is checked before the cast to quint16, where 65536 would wrap to 0. On failure
    // port keeps 9100, so callers must look at error first.
    if (!ok || port < 1 || port > 65535) {
        t.error = QStringLiteral("Enter a port from 1 to 65535");
        return t;
    }
    t.port = quint16(port);
    return t;
}

QByteArray testPrintBytes(bool is80mm)
{
    Q_UNUSED(is80mm)   // one short line fits either roll
    QByteArray b;
    // The lengths are given because several commands end in a zero byte, at which a plain C string
    // would stop.
    b += QByteArray("\x1B\x40", 2);       // initialise
    b += QByteArray("\x1B\x61\x00", 3);   // left
    b += QByteArray("\x1D\x21\x00", 3);   // normal size
    b += QByteArray("\x1B\x45\x01", 3);   // bold on
    b += "Test Printing";
    b += QByteArray("\x1B\x45\x00", 3);   // bold off
    b += '\n';
    // Blank lines feed the text past the cutter before the cut.
    b += QByteArray(5, '\n');
    b += QByteArray("\x1D\x56\x00", 3);   // full cut
    return b;
}

PrinterRoles PrinterRoles::fromMap(const jsonutil::Json &record)
{
    // Going through PrinterConfig brings its defaults along: an empty record shows kot and endDay
    // on, bill and label off.
    const PrinterConfig c = PrinterConfig::fromMap(record);
    PrinterRoles r;
    r.lable = c.lable;
    r.bill = c.bill;
    r.kot = c.kot;
    r.label = c.label;
    r.endDay = c.endDay;
    r.is80MM = c.is80MM;
    return r;
}

void PrinterRoles::setBill(bool on)
{
    bill = on;
    if (on)
        label = false;
}

void PrinterRoles::setKot(bool on)
{
    kot = on;
    if (on)
        label = false;
}

void PrinterRoles::setEndDay(bool on)
{
    endDay = on;
    if (on)
        label = false;
}

// Switching the label role off brings none of the other three back, so all four can end up off.
void PrinterRoles::setLabel(bool on)
{
    label = on;
    if (on)
        bill = kot = endDay = false;
}

jsonutil::Json PrinterRoles::applyTo(jsonutil::Json record) const
{
    if (!record.is_object())
        record = jsonutil::Json::object();
    record["lable"] = jsonutil::str(lable.trimmed());
    record["bill"] = bill;
    record["kot"] = kot;
    record["label"] = label;
    record["endDay"] = endDay;
    record["80MM"] = is80MM;
    record["58MM/ 48MM"] = !is80MM;
    record.erase("end_day");
    return record;
}

namespace printercategories {

QStringList selection(const jsonutil::Json &record)
{
    QStringList ids;
    const jsonutil::Json &list = textform::at(record, "categories");
    if (list.is_array())
        for (const jsonutil::Json &entry : list)
            ids.append(textform::textOf(entry).value_or(QString()));
    return ids;
}

Check checkOf(const jsonutil::Json &record, const QStringList &ids)
{
    if (ids.isEmpty())
        return Check::none;
    const QStringList chosen = selection(record);
    // Repeated ids count on both sides: with only "5" chosen, the ids "5", "5", "7" give 2 hits of
    // 3, so some; with "7" chosen too, 3 of 3, so all.
    qsizetype hits = 0;
    for (const QString &id : ids)
        if (chosen.contains(id))
            ++hits;
    if (hits == 0)
        return Check::none;
    return hits == ids.size() ? Check::all : Check::some;
}

void choose(jsonutil::Json &record, const QStringList &ids, bool on)
{
    if (!record.is_object())
        return;
    if (!record.contains("categories") || !record["categories"].is_array())
        record["categories"] = jsonutil::Json::array();
    jsonutil::Json &list = record["categories"];
    if (on) {
        QStringList present = selection(record);
        for (const QString &id : ids)
            if (!present.contains(id)) {
                list.push_back(jsonutil::str(id));
                // Noted at once, so an id repeated in ids is added a single time.
                present.append(id);
            }
        return;
    }
    const QSet<QString> drop(ids.begin(), ids.end());
    // Surviving entries are copied as they were, in their old order; only the comparison uses
    // their text.
    jsonutil::Json kept = jsonutil::Json::array();
    for (const jsonutil::Json &entry : list)
        if (!drop.contains(textform::textOf(entry).value_or(QString())))
            kept.push_back(entry);
    list = std::move(kept);
}

}   // namespace printercategories

}   // namespace print
