#pragma once

#include <QString>
#include <QStringList>

// How a later start reaches the running copy: a local socket (a named pipe on
// Windows) under the single-instance name, one line of JSON with the later
// start's arguments. The host listens; both the host and the app announce.
namespace engine::instance {

// The socket's name: per user (in the private runtime folder) where the
// platform's sockets are files.
QString activationServerName(const QString &name);

// Announces `arguments` to the copy listening on `server`; false when none
// answers within a short wait.
bool handOff(const QString &server, const QStringList &arguments);

// The arguments of one announced line; empty for a line that is not one.
QStringList announcedArguments(const QByteArray &line);

}   // namespace engine::instance
