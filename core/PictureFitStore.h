#pragma once
#include "core/CoverFinishStore.h"
#include "core/CoverType.h"
#include "core/PictureFit.h"
#include "services/IniProfile.h"

class SettingsPlace;

// Each slot's picture fit, kept in the settings file's section [Picture fit], one key per slot
// ("SlotA=Fill,0.25,0.5": the mode's caption, then the placement across and down), beside the
// user cover types and never inside their section. Saving replaces that one section through the
// INI service, so every other byte of the file stays as it was. The rest of what the picture's
// menu chooses, the slot's finished cover, is kept beside it in a section of its own (finishes()).
class PictureFitStore
{
public:
    static const QString section;

    PictureFitStore(IniProfile &ini, const SettingsPlace &place);

    // The slot's kept fit; Stretch, centred, when it has none. A hand-edited value is read as far
    // as it makes sense: an unknown mode is Stretch, a placement that is not a number is centred,
    // one beyond the picture's edges is brought back to them.
    PictureFit find(CoverSlot slot) const;
    IniWriteResult save(CoverSlot slot, const PictureFit &fit);

    CoverFinishStore &finishes() { return m_finishes; }

    static QString toIniValue(const PictureFit &fit);
    static PictureFit fromIniValue(const QString &value);

private:
    IniProfile &m_ini;
    const SettingsPlace &m_place;
    CoverFinishStore m_finishes{m_ini, m_place};
};
