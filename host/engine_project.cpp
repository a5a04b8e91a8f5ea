/*
 * Builds the engine's settings from a data folder: the three paths are fixed at construction,
 * while the entry point and its arguments are copied when settings() is called, so both setters
 * must have run by then.
 */
#include "engine_project.h"

EngineProject::EngineProject(const std::wstring &dataFolder)
    : m_assetsPath(dataFolder + L"/assets"), m_icuDataPath(dataFolder + L"/icudtl.dat"),
      m_applicationLibrary(dataFolder + L"/app.so")
{
}

engine::EngineProjectSettings EngineProject::settings() const
{
    engine::EngineProjectSettings s;
    s.assetsPath = QString::fromStdWString(m_assetsPath);
    s.icuDataPath = QString::fromStdWString(m_icuDataPath);
    s.applicationLibrary = QString::fromStdWString(m_applicationLibrary);
    s.entryPoint = QString::fromStdString(m_entryPoint);
    for (const std::string &argument : m_arguments)
        s.entryPointArguments.append(QString::fromUtf8(argument.data(), qsizetype(argument.size())));
    return s;
}
