#pragma once
// Where the program's settings files are read and written. A program folder that can be written
// (the portable folder) keeps them beside the program. A read-only one (a read-only medium), or
// the folder of an installed package, which root could write but must not, leaves them there as
// defaults, perhaps a packager's: each user's own copy
// lives in $XDG_CONFIG_HOME/sleevit (by default ~/.config/sleevit), is read once it exists, and
// is made by the first save as a byte copy of the program folder's file, which the save then
// changes, so the file's other sections, encoding and line endings carry over.
#include "services/SettingsPlace.h"

class ProgramFolder;

class ProgramOrUserFolder final : public SettingsPlace
{
public:
    enum class ProgramFolderUse {
        SavesWhenWritable, // a portable folder
        DefaultsOnly,      // an installed package's folder: never written, whoever runs it
    };

    ProgramOrUserFolder(const ProgramFolder &programFolder, QString userFolder,
                        ProgramFolderUse use = ProgramFolderUse::SavesWhenWritable);

    // $XDG_CONFIG_HOME/sleevit, or ~/.config/sleevit when that is not set.
    static QString standardUserFolder();

    // The file to read fileName from: the user's copy when the program folder's cannot be
    // written and the copy exists, else the one in the program folder (which may not exist).
    QString readPath(const QString &fileName) const override;
    // Where a save of fileName goes.
    QString writePath(const QString &fileName) const;
    // Saves fileName through write, which is given the path to change. In the user's folder that
    // folder is made and the program folder's file copied first, when this user can open it; a
    // failed save leaves nothing behind but the folder, and the error says which path failed and
    // why.
    IniWriteResult
    save(const QString &fileName,
         const std::function<IniWriteResult(const QString &path)> &write) const override;

    // Whether fileName is saved in the program folder: a portable one whose folder can be
    // written, or the file itself can.
    bool savesInProgramFolder(const QString &fileName) const;

private:
    QString programPath(const QString &fileName) const;
    QString userPath(const QString &fileName) const;

    const ProgramFolder &m_programFolder;
    QString m_userFolder;
    ProgramFolderUse m_use;
};
