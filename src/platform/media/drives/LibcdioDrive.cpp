#include "platform/media/drives/LibcdioDrive.h"

#include "platform/media/command/MciTime.h"
#include "platform/media/drives/CdioCdText.h"
#include "platform/media/drives/CdioLogCapture.h"
#include "platform/media/images/CueSheet.h"
#include "platform/media/images/PlainFile.h"

#include <cdio/cdio.h>
#include <cdio/memory.h>
#include <cdio/mmc.h>
#include <cdio/mmc_hl_cmds.h>
#include <cdio/mmc_ll_cmds.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool readTocFrom(CdIo_t* handle, CdToc& toc)
{
    const track_t first = cdio_get_first_track_num(handle);
    const track_t count = cdio_get_num_tracks(handle);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return false;
    CdToc read;
    for (track_t t = first; t < first + count; ++t) {
        CdTrack track;
        track.start = cdio_get_track_lsn(handle, t);
        const bool last = t + 1 >= first + count;
        const lsn_t next =
            cdio_get_track_lsn(handle, last ? static_cast<track_t>(CDIO_CDROM_LEADOUT_TRACK)
                                            : static_cast<track_t>(t + 1));
        if (track.start == CDIO_INVALID_LSN || next == CDIO_INVALID_LSN || next <= track.start)
            return false;
        track.length = next - track.start;
        track.audio = cdio_get_track_format(handle, t) == TRACK_FORMAT_AUDIO;
        read.tracks.push_back(track);
    }
    read.leadOut = read.tracks.back().start + read.tracks.back().length;
    readCdText(handle, first, read);
    toc = std::move(read);
    return true;
}

// A track's start as a cue sheet writes it, minutes:seconds:frames.
std::string msfText(lsn_t sector)
{
    return mcitime::formatLength(TimeFormat::Msf, sector);
}

// Why libcdio's table of contents of an image cannot be used: tracks whose
// INDEX times do not rise, or (what is left) a track past the end of the data.
std::string whyTocUnusable(CdIo_t* handle)
{
    const track_t first = cdio_get_first_track_num(handle);
    const track_t count = cdio_get_num_tracks(handle);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return "it lists no tracks";
    for (track_t t = first + 1; t < first + count; ++t) {
        const lsn_t previous = cdio_get_track_lsn(handle, static_cast<track_t>(t - 1));
        const lsn_t start = cdio_get_track_lsn(handle, t);
        if (start != CDIO_INVALID_LSN && previous != CDIO_INVALID_LSN && start <= previous)
            return "its INDEX times are out of order: track " + std::to_string(t) + " starts at " +
                   msfText(start) + ", before track " + std::to_string(t - 1) + " (at " +
                   msfText(previous) + ")";
    }
    return "its table of contents is damaged: a track starts after the end of its data file";
}

// A cue image whose data file ends early, or in the middle of a sector,
// would play short; refuse it with a clear reason instead.
bool checkImageWhole(CdIo_t* handle, std::string& error)
{
    CdToc toc;
    if (!readTocFrom(handle, toc)) {
        error = whyTocUnusable(handle);
        return false;
    }
    const char* source = cdio_get_arg(handle, "source");
    struct stat info
    {
    };
    if (!source || ::stat(source, &info) != 0) {
        error = "its data file cannot be found";
        return false;
    }
    const auto size = static_cast<unsigned long long>(info.st_size);
    if (size % CdDrive::SectorBytes != 0 ||
        size < static_cast<unsigned long long>(toc.leadOut) * CdDrive::SectorBytes) {
        error = std::string("its data file ") + source +
                " is truncated: it does not end on a whole 2352-byte sector";
        return false;
    }
    return true;
}

// libcdio reads a cue sheet's audio from the file named like the sheet with
// ".bin", whatever its FILE line says (sheets that name any other file go to
// the cue sheet reader of our own). That bin, and the sheet, must be plain
// files, opened without blocking, so that a pipe in their place cannot hold
// the open.
bool checkSheetAndBin(const std::string& cue, std::string& error)
{
    namespace fs = std::filesystem;
    std::string text;
    if (!readCueSheetText(cue, text, error))
        return false;
    std::string problem;
    char* readByLibcdio = cdio_is_cuefile(cue.c_str());
    const fs::path bin = readByLibcdio ? readByLibcdio : "";
    cdio_free(readByLibcdio);
    std::error_code failed;
    if (!bin.empty() && fs::exists(fs::symlink_status(bin, failed)) &&
        !plainfile::check(bin, problem)) {
        error = "its data file " + bin.string() + " " + problem;
        return false;
    }
    return true; // libcdio gives the reason it cannot be read
}

// libcdio opens a drive without blocking, but only a device node is one;
// anything else named as the drive is refused before libcdio sees it.
bool checkDeviceNode(const std::string& path, std::string& error)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0) {
        error = "the CD drive " + path + " cannot be opened: " + std::strerror(errno);
        return false;
    }
    if (!S_ISBLK(info.st_mode) && !S_ISCHR(info.st_mode)) {
        error = path + " is not a CD device";
        return false;
    }
    return true;
}

} // namespace

LibcdioDrive::LibcdioDrive(std::string path, Kind kind, CdIo_t* handle)
    : m_path(std::move(path)), m_kind(kind), m_handle(handle)
{
}

LibcdioDrive::~LibcdioDrive()
{
    closeHandle();
}

CdIo_t* LibcdioDrive::openHandle(const std::string& path, Kind kind, std::string& error)
{
    std::string problem;
    if (kind == Kind::Device) {
        if (!checkDeviceNode(path, error))
            return nullptr;
    } else if (!checkSheetAndBin(path, problem)) {
        error = "the disc image " + path + " cannot be used: " + problem;
        return nullptr;
    }
    std::string log;
    CdioLogCapture capture(log);
    CdIo_t* handle = nullptr;
    switch (kind) {
    case Kind::Device:
        handle = cdio_open(path.c_str(), DRIVER_DEVICE);
        break;
    case Kind::CueImage:
        handle = cdio_open_cue(path.c_str());
        break;
    }
    if (!handle) {
        error = kind == Kind::Device ? "the CD drive " + path + " cannot be opened"
                                     : "the disc image " + path + " cannot be read";
        if (!log.empty())
            error += " (" + log + ")";
        return nullptr;
    }
    if (kind != Kind::Device) {
        if (!checkImageWhole(handle, problem)) {
            cdio_destroy(handle);
            error = "the disc image " + path + " cannot be used: " + problem;
            return nullptr;
        }
    }
    return handle;
}

std::unique_ptr<LibcdioDrive> LibcdioDrive::open(const std::string& path, Kind kind,
                                                 std::string& error)
{
    std::string problem;
    if (!plainfile::reachable(path, problem)) {
        error = path + " " + problem;
        return nullptr;
    }
    CdIo_t* handle = openHandle(path, kind, error);
    if (!handle)
        return nullptr;
    return std::unique_ptr<LibcdioDrive>(new LibcdioDrive(path, kind, handle));
}

void LibcdioDrive::closeHandle()
{
    if (m_handle)
        cdio_destroy(m_handle);
    m_handle = nullptr;
}

bool LibcdioDrive::mediaPresent()
{
    std::lock_guard lock(m_mutex);
    if (isImage())
        return m_handle != nullptr;
    return m_handle && mmc_test_unit_ready(m_handle, 0) == DRIVER_OP_SUCCESS;
}

bool LibcdioDrive::doorOpen()
{
    std::lock_guard lock(m_mutex);
    if (isImage())
        return m_imageDoorOpen;
    return m_handle && mmc_get_tray_status(m_handle) == 1;
}

bool LibcdioDrive::readToc(CdToc& toc)
{
    std::lock_guard lock(m_mutex);
    if (m_kind == Kind::Device) {
        // libcdio keeps a drive's table of contents once read; open the
        // device afresh so that a changed disc is read anew.
        std::string error;
        closeHandle();
        m_handle = openHandle(m_path, m_kind, error);
    }
    return m_handle && readTocFrom(m_handle, toc);
}

bool LibcdioDrive::readAudio(int start, int count, std::uint8_t* buffer)
{
    std::lock_guard lock(m_mutex);
    if (!m_handle || start < 0 || count <= 0)
        return false;
    std::string log;
    CdioLogCapture capture(log);
    return cdio_read_audio_sectors(m_handle, buffer, start, static_cast<unsigned>(count)) ==
           DRIVER_OP_SUCCESS;
}

bool LibcdioDrive::setDoor(bool open)
{
    std::lock_guard lock(m_mutex);
    if (isImage()) {
        m_imageDoorOpen = open;
        closeHandle();
        if (!open) {
            std::string error;
            m_handle = openHandle(m_path, m_kind, error);
        }
        return true;
    }
    if (open) {
        if (!m_handle)
            return false;
        return mmc_eject_media(m_handle) == DRIVER_OP_SUCCESS;
    }
    std::string error;
    if (!checkDeviceNode(m_path, error))
        return false;
    driver_id_t driver = DRIVER_DEVICE;
    const bool closed = cdio_close_tray(m_path.c_str(), &driver) == DRIVER_OP_SUCCESS;
    // A fresh handle after the tray closes sees the disc that is now in it.
    closeHandle();
    m_handle = openHandle(m_path, m_kind, error);
    return closed;
}
