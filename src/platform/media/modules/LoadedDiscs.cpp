// The drives, CD-Text and code page guesses for the program: through the
// discs module, loaded the first time a drive is looked for, CD-Text is read
// or names are not UTF-8. A disc image of UTF-8 names without CD-Text, the
// common case, never loads it.

#include "platform/media/drives/SystemDrives.h"
#include "platform/media/images/CodePageGuess.h"
#include "platform/media/modules/ModuleTables.h"
#include "platform/media/modules/ProgramModule.h"

namespace {

const DiscsModule* discsModule(std::string& error)
{
    static ProgramModule module(DiscsModuleFile, DiscsModuleTable);
    return module.tableAs<DiscsModule>("libcdio cannot be loaded: ", error);
}

} // namespace

bool findDefaultCdDrive(std::string& path, std::string& error)
{
    const DiscsModule* discs = discsModule(error);
    return discs && discs->findDefaultCdDrive(path, error);
}

std::unique_ptr<CdDrive> openCdDrive(const std::string& path, std::string& error)
{
    const DiscsModule* discs = discsModule(error);
    return discs ? discs->openCdDrive(path, error) : nullptr;
}

// Without the module the packs are not read: the disc is shown without
// those names, as one whose CD-Text cannot be read.
bool readCdTextPacks(const std::string& packs, CdToc& toc)
{
    std::string ignored;
    const DiscsModule* discs = discsModule(ignored);
    return discs && discs->readCdTextPacks(packs, toc);
}

std::string guessedCodePage(const std::string& text)
{
    std::string ignored;
    const DiscsModule* discs = discsModule(ignored);
    return discs ? discs->guessedCodePage(text) : std::string();
}
