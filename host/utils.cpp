/*
 * Turns UTF-16 into UTF-8 and collects the process's arguments, with separate argument code for
 * Windows and for other systems. Doubtful text becomes an empty string as a whole, never a
 * shortened one: the UTF-16 loop checks surrogate pairs before appendUtf8 encodes them, and the
 * POSIX argument list passes each entry through isValidUtf8.
 */
#include "utils.h"

#include <cstdio>
#include <iostream>

#if defined(_WIN32)
#include <windows.h>
#include <io.h>
#include <shellapi.h>
#endif

namespace {

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Appends one code point in one to four bytes: the first carries the length mark and the top bits,
// each later one six bits. U+20AC takes the third branch and gives E2 82 AC. The caller must have
// ruled out surrogates and values past U+10FFFF, as nothing is checked here.
void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

#if !defined(_WIN32)
// Strict UTF-8 check: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the last byte needed, so a sequence cut off at the end is
        // refused before it is read.
        if (i + extra >= s.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point for each count of extra bytes: C0 80 decodes to 0 and fails against
        // 0x80 as overlong.
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}
#endif

}   // namespace

std::string Utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !isLowSurrogate(text[i + 1]))
                return {};
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (isLowSurrogate(c)) {
            return {};
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

#if defined(_WIN32)

std::string Utf8FromUtf16(const wchar_t *utf16)
{
    if (utf16 == nullptr)
        return {};
    const int counted = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, -1, nullptr, 0, nullptr, nullptr);
    const int length = counted - 1;   // without the terminator
    if (length <= 0)
        return {};
    std::string out(static_cast<size_t>(length), '\0');
    const int converted =
        ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, -1, out.data(), length, nullptr, nullptr);
    if (converted == 0)
        return {};
    return out;
}

std::vector<std::string> CommandLineArguments()
{
    int argc = 0;
    // The strings lie in the one block that argv points to, so it is freed only after the loop.
    wchar_t **argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argv == nullptr)
        return {};
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(Utf8FromUtf16(argv[i]));
    ::LocalFree(argv);
    return args;
}

void AttachOrOpenConsole()
{
    // This fails when the process already has a console; the streams are then left as they are.
    if (!::AllocConsole())
        return;
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout))
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr))
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
}

#else

std::vector<std::string> CommandLineArguments(int argc, char **argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // A string_view must not be built from a null pointer, so a null entry becomes an empty
        // one.
        const std::string_view arg = argv[i] ? std::string_view(argv[i]) : std::string_view();
        // An invalid argument keeps its place as an empty string, so the ones after it don't
        // shift.
        args.emplace_back(isValidUtf8(arg) ? std::string(arg) : std::string());
    }
    return args;
}

void AttachOrOpenConsole()
{
    // A POSIX process inherits its terminal; there is no console to open.
}

#endif
