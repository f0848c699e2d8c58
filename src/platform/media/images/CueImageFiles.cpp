#include "platform/media/images/CueImageFiles.h"

#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <locale.h>
#include <optional>
#include <strings.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool present(const fs::path& path)
{
    std::error_code failed;
    return fs::exists(fs::symlink_status(path, failed));
}

// name with every letter in lower case, UTF-8 read in the C.UTF-8 locale
// whatever the program's own; nothing when name is no UTF-8.
std::optional<std::wstring> folded(const std::string& name)
{
    static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (!unicode)
        return std::nullopt;
    std::wstring out;
    std::mbstate_t state{};
    const char* at = name.data();
    std::size_t left = name.size();
    const locale_t before = ::uselocale(unicode);
    while (left > 0) {
        wchar_t c = 0;
        std::size_t used = std::mbrtowc(&c, at, left, &state);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
            ::uselocale(before);
            return std::nullopt;
        }
        used = used == 0 ? 1 : used;
        out += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        at += used;
        left -= used;
    }
    ::uselocale(before);
    return out;
}

// Whether two names are the same but for letter case: in UTF-8 for any
// letter (MOTÖRHEAD.WAV and Motörhead.wav), else byte for byte in ASCII.
bool sameButCase(const std::string& a, const std::string& b)
{
    const std::optional<std::wstring> foldedA = folded(a);
    const std::optional<std::wstring> foldedB = folded(b);
    if (foldedA && foldedB)
        return *foldedA == *foldedB;
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The entry of folder named part, exactly or else in other letter case;
// empty when there is none.
fs::path entryNamed(const fs::path& folder, const std::string& part)
{
    if (part == "." || part == "..")
        return folder / part;
    if (present(folder / part))
        return folder / part;
    std::error_code failed;
    std::string found;
    for (auto entries = fs::directory_iterator(folder.empty() ? "." : folder, failed);
         !failed && entries != fs::directory_iterator(); entries.increment(failed)) {
        const std::string candidate = entries->path().filename().string();
        if (sameButCase(candidate, part) && (found.empty() || candidate < found))
            found = candidate;
    }
    return found.empty() ? fs::path() : folder / found;
}

std::vector<std::string> partsOf(const std::string& name)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", at), name.size());
        if (end > at)
            parts.push_back(name.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

// name walked part by part from the sheet's folder (or from / for a name
// that starts with a separator).
fs::path walked(const fs::path& folder, const std::string& name)
{
    fs::path at = !name.empty() && (name[0] == '/' || name[0] == '\\') ? fs::path("/") : folder;
    for (const std::string& part : partsOf(name)) {
        at = entryNamed(at, part);
        if (at.empty())
            return {};
    }
    return at;
}

fs::path find(const fs::path& folder, const std::string& name)
{
    if (name.empty())
        return {};
    if (present(folder / name))
        return folder / name;
    if (const fs::path found = walked(folder, name); !found.empty())
        return found;
    const std::vector<std::string> parts = partsOf(name);
    if (parts.empty())
        return {};
    return entryNamed(folder, parts.back());
}

} // namespace

std::string binNamedLike(const std::string& sheet)
{
    return fs::path(sheet).replace_extension(".bin").string();
}

std::string findCueFile(const std::string& sheet, const std::string& name,
                        const std::string& decoded)
{
    const fs::path folder = fs::path(sheet).parent_path();
    fs::path found = find(folder, name);
    if (found.empty() && decoded != name)
        found = find(folder, decoded);
    return found.string();
}

std::string findCueDataFile(const std::string& sheet, const std::string& name,
                            const std::string& decoded, bool onlyFile)
{
    const std::string found = findCueFile(sheet, name, decoded);
    if (found.empty() && onlyFile && present(binNamedLike(sheet)))
        return binNamedLike(sheet);
    return found;
}
