#pragma once

#include <QString>

namespace testsupport {

// Where a test keeps a folder that holds Unix sockets (a program's runtime
// folder, a command channel): a socket's path may hold at most 107 bytes, so
// such a folder cannot lie deep in the build folder's test sandbox. A private
// folder of its own name at the top of the system's temporary folder, made and
// removed by the QTemporaryDir it is given to.
inline QString socketDirTemplate()
{
    return QStringLiteral("/tmp/tablorix-XXXXXX");
}

}   // namespace testsupport
