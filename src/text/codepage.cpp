#include "text/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <optional>

namespace lumetra {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenConverter(const std::string& to, const std::string& from) {
    iconv_t handle = iconv_open(to.c_str(), from.c_str());
    if (handle == reinterpret_cast<iconv_t>(-1)) return nullptr;
    return IconvHandle(handle);
}

// The converter from or to the settings' code page; a code page iconv does not know counts as the
// default of the language, so that a conversion never runs without a converter.
IconvHandle OpenFileConverter(const TextSettings& text, bool toUtf8) {
    const std::string chosen = text.CodePage();
    const std::string utf8 = "UTF-8";
    IconvHandle handle = toUtf8 ? OpenConverter(utf8, chosen) : OpenConverter(chosen, utf8);
    if (handle) return handle;
    const std::string fallback = DefaultCodePageFor(text.language);
    return toUtf8 ? OpenConverter(utf8, fallback) : OpenConverter(fallback, utf8);
}

// The converter of OpenFileConverter, kept open for the thread: iconv_open looks converters up by
// name each time, and a load decodes dozens of texts with the same one. It is reset to its initial
// shift state for each use.
iconv_t FileConverter(const TextSettings& text, bool toUtf8) {
    struct Cached {
        std::string codePage;
        UiLanguage language{};
        IconvHandle handle;
    };
    thread_local Cached cached[2];
    Cached& entry = cached[toUtf8 ? 1 : 0];
    const std::string chosen = text.CodePage();
    if (!entry.handle || entry.codePage != chosen || entry.language != text.language) {
        entry.handle = OpenFileConverter(text, toUtf8);
        entry.codePage = chosen;
        entry.language = text.language;
    }
    const auto handle = static_cast<iconv_t>(entry.handle.get());
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    return handle;
}

// Converts as much of [in, in+inLeft) as possible; returns errno of the stop or 0.
int ConvertSome(void* handle, const char*& in, size_t& inLeft, std::string& out) {
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        char* inPtr = const_cast<char*>(in);
        const size_t result = iconv(static_cast<iconv_t>(handle), &inPtr, &inLeft, &outPtr, &outLeft);
        in = inPtr;
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (result == static_cast<size_t>(-1) && errno != E2BIG) return errno;
    }
    return 0;
}

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Encodes utf8 character by character; a character the code page cannot encode (or a byte that
// does not begin a whole UTF-8 sequence) becomes replacement, or ends the conversion when there is
// none. The result is cut at a character boundary so that it fits maxBytes.
std::optional<std::string> EncodeCharacters(std::string_view utf8, const TextSettings& text, size_t maxBytes,
                                            std::optional<char> replacement) {
    if (IsAscii(utf8)) return std::string(utf8.substr(0, maxBytes));
    std::string out;
    const iconv_t handle = FileConverter(text, false);
    size_t position = 0;
    while (position < utf8.size()) {
        size_t length = Utf8SequenceLength(static_cast<unsigned char>(utf8[position]));
        if (position + length > utf8.size()) length = utf8.size() - position;
        const char* in = utf8.data() + position;
        size_t inLeft = length;
        std::string encoded;
        if (ConvertSome(handle, in, inLeft, encoded) != 0 || inLeft != 0) {
            if (!replacement) return std::nullopt;
            encoded.assign(1, *replacement);
            iconv(handle, nullptr, nullptr, nullptr, nullptr);
        }
        if (out.size() + encoded.size() > maxBytes) break;
        out += encoded;
        position += length;
    }
    return out;
}

}  // namespace

std::string DefaultCodePageFor(UiLanguage language) {
    if (language == kLanguageSimplifiedChinese) return "GBK";
    if (language == kLanguageTraditionalChinese) return "BIG5";
    return "WINDOWS-1252";
}

std::string TextSettings::CodePage() const {
    return codePage.empty() ? DefaultCodePageFor(language) : codePage;
}

bool IsKnownCodePage(const std::string& name) {
    return OpenConverter("UTF-8", name) != nullptr;
}

// Every supported code page is 8-bit and agrees with ASCII below 0x80: such text needs no converter.
void DecodeFileTextInto(std::string_view bytes, const TextSettings& text, std::string& out) {
    if (IsAscii(bytes)) {
        out.assign(bytes);
        return;
    }
    out.clear();
    const iconv_t handle = FileConverter(text, true);
    const char* in = bytes.data();
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        if (ConvertSome(handle, in, inLeft, out) == 0) break;
        // An undecodable or truncated sequence: replace one byte and go on.
        out += kReplacementUtf8;
        ++in;
        --inLeft;
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
}

std::string DecodeFileText(std::string_view bytes, const TextSettings& text) {
    std::string out;
    DecodeFileTextInto(bytes, text, out);
    return out;
}

std::string EncodeFileText(std::string_view utf8, const TextSettings& text, size_t maxBytes) {
    return *EncodeCharacters(utf8, text, maxBytes, '?');
}

std::optional<std::string> EncodeFileTextExactly(std::string_view utf8, const TextSettings& text) {
    return EncodeCharacters(utf8, text, std::string::npos, std::nullopt);
}

}  // namespace lumetra
