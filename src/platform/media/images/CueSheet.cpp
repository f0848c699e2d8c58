#include "platform/media/images/CueSheet.h"

#include "platform/media/images/CueFileLines.h"
#include "platform/media/images/PlainFile.h"
#include "platform/media/images/Utf8.h"

#include <dlfcn.h>
#include <libcue.h>
#include <memory>

namespace {

struct CdDeleter
{
    void operator()(Cd* cd) const { cd_delete(cd); }
};

// Sheets are written in UTF-8 today and in Latin-1 by older rippers; a name
// that is not UTF-8 is taken as Latin-1.
std::string asUtf8(const char* raw)
{
    if (!raw)
        return {};
    const std::string text(raw);
    if (utf8::wellFormed(text))
        return text;
    std::string utf8;
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

// libcdio exports a cdtext_get of its own, and the dynamic linker binds
// every call by that name to the library it meets first, which is libcdio.
// libcue's is looked up in libcue itself.
using CueTextGetter = const char* (*)(enum Pti, const Cdtext*);

CueTextGetter libcueTextGetter()
{
    static const CueTextGetter getter = []() -> CueTextGetter {
        Dl_info library{};
        if (!::dladdr(reinterpret_cast<void*>(&cue_parse_string), &library) || !library.dli_fname)
            return nullptr;
        void* handle = ::dlopen(library.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
        if (!handle)
            return nullptr;
        auto* found = reinterpret_cast<CueTextGetter>(::dlsym(handle, "cdtext_get"));
        ::dlclose(handle);
        return found;
    }();
    return getter;
}

CdText namesOf(const Cdtext* text)
{
    const CueTextGetter get = libcueTextGetter();
    if (!text || !get)
        return {};
    return {asUtf8(get(PTI_TITLE, text)), asUtf8(get(PTI_PERFORMER, text))};
}

bool fileTypeOf(const std::string& word, CueSheet::FileType& type)
{
    if (word == "BINARY")
        type = CueSheet::FileType::Binary;
    else if (word == "MOTOROLA")
        type = CueSheet::FileType::Motorola;
    else if (word == "WAVE" || word == "AIFF" || word == "FLAC" || word == "MP3")
        type = CueSheet::FileType::Decoded;
    else
        return false;
    return true;
}

} // namespace

bool readCueSheetText(const std::string& path, std::string& text, std::string& error)
{
    std::string problem;
    if (!plainfile::read(path, LongestCueSheet, text, problem)) {
        error = "it " + problem;
        return false;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        error = "the cue sheet is empty";
        return false;
    }
    return true;
}

bool parseCueSheet(const std::string& text, CueSheet& sheet, std::string& error)
{
    const CueFileLines lines = readCueFileLines(text);
    CueSheet read;
    for (const CueFileLines::File& file : lines.files) {
        CueSheet::FileType type;
        if (!fileTypeOf(file.type, type)) {
            error = "its data file " + file.name + " has the type \"" + file.type +
                    "\", which is none of BINARY, MOTOROLA and WAVE";
            return false;
        }
        read.files.push_back({file.name, type});
    }
    // A sheet without a FILE line is read from the bin named like it.
    if (read.files.empty())
        read.files.push_back({"", CueSheet::FileType::Binary});

    const std::unique_ptr<Cd, CdDeleter> cd(cue_parse_string(text.c_str()));
    if (!cd) {
        error = "it is not a cue sheet libcue can read";
        return false;
    }
    const int count = cd_get_ntrack(cd.get());
    if (count <= 0) {
        error = "it lists no tracks";
        return false;
    }
    read.disc = namesOf(cd_get_cdtext(cd.get()));
    if (const char* cdText = cd_get_cdtextfile(cd.get()))
        read.cdTextFile = cdText;

    int lastFile = 0;
    for (int i = 1; i <= count; ++i) {
        const Track* track = cd_get_track(cd.get(), i);
        CueSheet::Track t;
        t.number = i;
        const auto file = lines.trackFile.find(i);
        t.file = file != lines.trackFile.end() ? file->second : lastFile;
        const enum TrackMode mode = track_get_mode(track);
        t.audio = mode == MODE_AUDIO;
        t.rawSectors = mode == MODE_AUDIO || mode == MODE_MODE1_RAW || mode == MODE_MODE2_RAW;
        t.index1 = track_get_index(track, 1);
        if (t.index1 < 0)
            t.index1 = track_get_start(track);
        t.index0 = track_get_index(track, 0);
        // An INDEX 00 lies in the track's own file, or at the end of the
        // file before it (one file per track with the gaps appended).
        const auto pregapFile = lines.pregapFile.find(i);
        t.index0File = pregapFile != lines.pregapFile.end() ? pregapFile->second : t.file;
        // libcue reports the gap between INDEX 00 and INDEX 01 as the
        // pregap too; only a PREGAP line is silence outside the files.
        const long zeroPre = track_get_zero_pre(track);
        t.pregap = t.index0 < 0 && zeroPre > 0 ? zeroPre : 0;
        const long zeroPost = track_get_zero_post(track);
        t.postgap = zeroPost > 0 ? zeroPost : 0;
        t.text = namesOf(track_get_cdtext(track));
        lastFile = t.file;
        read.tracks.push_back(std::move(t));
    }
    sheet = std::move(read);
    return true;
}
