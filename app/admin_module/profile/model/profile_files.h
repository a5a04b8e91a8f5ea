#pragma once

#include <QByteArray>
#include <QString>

namespace profile {

// The address of a profile file on the public web site: the site's root (the
// "public_site" service of the API settings; unset, the main endpoint's,
// which the stand-in serves) followed by `folder` ("LogoImages/") and the
// file's name as one path segment, so that a slash or ".." in a name from
// the server cannot leave the folder. Empty without a name.
QString profileFileUrl(const QString &folder, const QString &name);

// The site's root address as the web-store box shows it.
QString publicSiteRoot();

// The part of `path` after its last "/" or "\" (the whole text without one).
QString lastSegment(const QString &path);

// A name for a document downloaded from the server into the temporary
// folder: the server's base name when it is a clean one (letters, digits,
// ".", "_", "-", " ", brackets; not starting with a dot) with an extension of
// `allowed`; else `fallbackStem` with the extension the content shows
// (PDF, PNG, JPEG), so that "..\" or "/" in a name never leaves the folder.
QString safeDocumentName(const QString &serverName, const QByteArray &content, const QString &fallbackStem);

}   // namespace profile
