#include "platform/linux/FontconfigSetUp.h"

#include <fontconfig/fontconfig.h>

FontconfigSetUp::FontconfigSetUp() : m_thread([] { FcInit(); }) {}

FontconfigSetUp::~FontconfigSetUp()
{
    m_thread.join();
}
