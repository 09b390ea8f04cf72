#pragma once
#include "platform/ConfinedPictureLoader.h"

// The real picture loader, with the decoder program of this build (SLEEVIT_DECODER, set for every
// test), since a test does not run from the program's folder.
inline ConfinedPictureLoader builtLoader()
{
    return ConfinedPictureLoader(QStringLiteral(SLEEVIT_DECODER));
}
