#pragma once
// The platform services the windows use, made once at start-up and passed in, so tests can put
// scripted fakes in their place.
class FileOpenDialog;
class MessageBox;
class PictureLoader;
class ProgramFolder;

struct Services
{
    MessageBox &messages;
    const ProgramFolder &folder;
    FileOpenDialog &dlgCommonDialog;
    PictureLoader &pictures;
};
