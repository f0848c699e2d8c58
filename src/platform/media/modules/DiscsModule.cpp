// The discs module's table: CD drives and CD-Text through libcdio, and
// uchardet's guess of a code page, for a program that does not load them at
// its start.

#include "platform/media/drives/SystemDrives.h"
#include "platform/media/images/CodePageGuess.h"
#include "platform/media/modules/ModuleTables.h"

const char quillbay_module_version[] = QUILLBAY_VERSION;
const DiscsModule quillbay_discs_module{&findDefaultCdDrive, &openCdDrive, &readCdTextPacks,
                                        &guessedCodePage};
