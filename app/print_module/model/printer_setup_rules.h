#pragma once

#include "core/utils/json_utils.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace print {

// The connection type a transport serves: older records say "WIFI/LAN" for
// "LAN"; none for a type no transport knows.
std::optional<QString> transportType(const QString &type);

// The IP address and port a network printer is saved with, checked before
// the form tries to reach it.
struct LanTarget {
    QString ip;
    quint16 port = 9100;
    // Empty when the target can be tried.
    QString error;
};
// An empty port field stands for 9100, as the saved record says.
LanTarget lanTarget(const QString &ipField, const QString &portField);

// The one-line page a printer card's test print sends.
QByteArray testPrintBytes(bool is80mm);

// The roles and paper of one saved printer as the role dialog edits them.
// The label role excludes the other three.
struct PrinterRoles {
    QString lable;
    bool bill = false;
    bool kot = false;
    bool label = false;
    bool endDay = false;
    bool is80MM = false;

    // Read as printing reads the record, so the dialog shows what prints.
    static PrinterRoles fromMap(const jsonutil::Json &record);
    void setBill(bool on);
    void setKot(bool on);
    void setLabel(bool on);
    void setEndDay(bool on);
    // The record with these values; every other key kept. The legacy
    // "end_day" goes, as it would otherwise outvote "endDay".
    jsonutil::Json applyTo(jsonutil::Json record) const;
};

// The menu items a kitchen printer receives: the record's "categories",
// compared as texts.
namespace printercategories {
QStringList selection(const jsonutil::Json &record);
enum class Check { none, some, all };
// `ids` may repeat an item that sits under two sub-categories.
Check checkOf(const jsonutil::Json &record, const QStringList &ids);
// Adds the ids not chosen yet, in order, or removes every entry equal to one.
// A record without an array gets one.
void choose(jsonutil::Json &record, const QStringList &ids, bool on);
}   // namespace printercategories

}   // namespace print
