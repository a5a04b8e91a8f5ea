#pragma once

#include <string>
#include <string_view>
#include <vector>

// Opens a new console and connects the standard streams to it (used only
// under a debugger, when there is no parent console to attach to).
void AttachOrOpenConsole();

// UTF-8 form of a UTF-16 text; a text that is not valid UTF-16 (an unpaired
// surrogate) gives an empty string rather than a shortened one.
std::string Utf8FromUtf16(std::u16string_view text);
#if defined(_WIN32)
std::string Utf8FromUtf16(const wchar_t *text);
// The process's arguments as UTF-8, program name excluded.
std::vector<std::string> CommandLineArguments();
#else
// The process's arguments, program name excluded; an argument that is not
// valid UTF-8 reaches the app as an empty string, as on Windows.
std::vector<std::string> CommandLineArguments(int argc, char **argv);
#endif
