/*
 * Lets only regular files through to the code that reads them, and words each refusal as a clause
 * that follows a subject such as "it". Both check and read go through open and close the
 * descriptor themselves, while a direct caller of open has to close what it gets. reachable opens
 * nothing, so it also accepts devices and folders.
 */
#include "platform/media/images/PlainFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plainfile {

namespace {

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a folder";
    if (S_ISFIFO(mode))
        return "is a named pipe";
    if (S_ISSOCK(mode))
        return "is a socket";
    if (S_ISBLK(mode) || S_ISCHR(mode))
        return "is a device";
    return "is not a regular file";
}

std::string notPlain(mode_t mode)
{
    return std::string(kindOf(mode)) + ", not a plain file";
}

// Takes the error as an argument because the stat below can overwrite errno. If that stat fails
// too, the message falls back to the system's words for the original error.
std::string whyNotOpened(const std::string& path, int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "cannot be found";
    case ELOOP:
        return "is a loop of symbolic links";
    case EACCES:
        return "cannot be read: permission denied";
    case ENXIO: {
        // A socket (or a device with no driver behind it) refuses open();
        // say which it is.
        struct stat info
        {
        };
        if (::stat(path.c_str(), &info) == 0)
            return notPlain(info.st_mode);
        break;
    }
    default:
        break;
    }
    return std::string("cannot be opened: ") + std::strerror(error);
}

} // namespace

int open(const std::string& path, std::string& problem)
{
    // A device is refused before it is opened at all: opening some (a tape,
    // a modem line) acts on the hardware.
    struct stat info
    {
    };
    // A stat that fails is not reported here: the open below then fails as well, or succeeds and
    // is checked by descriptor. Links are followed, so a link to a regular file passes.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        problem = notPlain(info.st_mode);
        return -1;
    }
    // O_NONBLOCK because the file may have been swapped for a pipe since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        problem = whyNotOpened(path, errno);
        return -1;
    }
    // Asks the descriptor rather than the path, so the answer is about the file really opened,
    // whatever the path names by now.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = notPlain(info.st_mode);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool check(const std::string& path, std::string& problem)
{
    const int fd = open(path, problem);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool reachable(const std::string& path, std::string& problem)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) == 0)
        return true;
    // Saved at once, since later library calls may change errno.
    const int why = errno;
    if (why == ENOENT || why == ENOTDIR)
        problem = "does not exist";
    else if (why == ELOOP)
        problem = "is a loop of symbolic links";
    else
        problem = std::string("cannot be reached: ") + std::strerror(why);
    return false;
}

bool read(const std::string& path, std::size_t maxBytes, std::string& text, std::string& problem)
{
    const int fd = open(path, problem);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || static_cast<std::size_t>(info.st_size) > maxBytes) {
        problem = "is too large";
        ::close(fd);
        return false;
    }
    text.assign(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    // Reads no further than the size taken above, so growth in the meantime is ignored. A file
    // that shrinks ends the loop early: if 60 of 100 bytes arrive, the resize drops the 40 filler
    // zeros and the read still succeeds.
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problem = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    ::close(fd);
    return true;
}

} // namespace plainfile
