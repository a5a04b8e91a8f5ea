#pragma once

#include "engine/engine_view_controller.h"

#include <string>
#include <vector>

// Where the app and its assets lie, relative to the program's folder, and the
// arguments its entry point receives. A plain value.
class EngineProject {
public:
    explicit EngineProject(const std::wstring &dataFolder);

    void SetEntryPointArguments(std::vector<std::string> arguments) { m_arguments = std::move(arguments); }
    // The exported function the app starts at; empty for the app's default.
    void SetEntryPoint(std::string entryPoint) { m_entryPoint = std::move(entryPoint); }

    const std::wstring &assetsPath() const { return m_assetsPath; }
    const std::wstring &icuDataPath() const { return m_icuDataPath; }
    const std::wstring &applicationLibrary() const { return m_applicationLibrary; }
    const std::vector<std::string> &entryPointArguments() const { return m_arguments; }

    engine::EngineProjectSettings settings() const;

private:
    std::wstring m_assetsPath;
    std::wstring m_icuDataPath;
    std::wstring m_applicationLibrary;
    std::string m_entryPoint;   // empty: the app's default entry point
    std::vector<std::string> m_arguments;
};
