#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace biolink {

// The address a preview button opens: a link holding "/feedback" opens the
// page root; one without a scheme opens "https://" and the link when it
// holds a dot, else the page root followed by it; any other as it is.
QString sectionLinkAddress(const QString &link, const QString &pageRoot);
// The public link page of the shop: the web endpoint's root and the subdomain.
QString linkPageRoot();

// A picked picture brought to at most 1200 on its longer side.
QImage scaledForCrop(const QImage &image);

// The colour of a hex field's text (six digits after any "#" is taken out
// and spaces trimmed), or none.
std::optional<QColor> hexColor(const QString &text);
// The stops the colour dialog opens with: the default three for none, the
// one colour twice, else one per colour.
QList<QColor> initialStops(const QList<quint32> &colors);
// The first colour already given earlier in the list, by its six digits.
std::optional<QString> firstDuplicate(const QList<QColor> &colors);

}   // namespace biolink
