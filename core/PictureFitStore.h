#pragma once
#include "core/CoverType.h"
#include "core/PictureFit.h"
#include "services/IniProfile.h"

class SettingsPlace;

// Each slot's picture fit, kept in the settings file's section [Picture fit], one key per slot
// ("SlotA=Fill,0.25,0.5,/home/me/Photo.jpg": the mode's caption, the placement across and down,
// then the picture file it was chosen for, which keeps it when chosen again), beside the user
// cover types and never inside their section. Saving replaces that one section through the INI
// service, so every other byte of the file stays as it was. The rest of what the picture's menu
// chooses, the slot's finished cover, is kept beside it in a section of its own (CoverFinishStore).
class PictureFitStore
{
public:
    static const QString section;

    PictureFitStore(IniProfile &ini, const SettingsPlace &place);

    // The slot's kept fit; Stretch, centred, when it has none. A hand-edited value is read as far
    // as it makes sense: an unknown mode is Stretch, a placement that is not a number is centred,
    // one beyond the picture's edges is brought back to them.
    PictureFit find(CoverSlot slot) const;
    // The picture file the slot's kept fit was chosen for; empty when none is kept.
    QString pictureFile(CoverSlot slot) const;
    IniWriteResult save(CoverSlot slot, const PictureFit &fit,
                        const QString &pictureFile = QString());

    static QString toIniValue(const PictureFit &fit, const QString &pictureFile = QString());
    static PictureFit fromIniValue(const QString &value);
    static QString pictureFileOf(const QString &value);

private:
    // The slot's stored value; empty when it has none.
    QString storedValue(CoverSlot slot) const;

    IniProfile &m_ini;
    const SettingsPlace &m_place;
};
