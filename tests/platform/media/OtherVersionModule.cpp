// A decoders module as another version of the program built it, whose
// table the program must not take.

#include "platform/media/modules/ModuleTables.h"

const char quillbay_module_version[] = "0.0.1";
const DecodersModule quillbay_decoders_module{nullptr};
