#pragma once
// The platform services the windows use, made once at start-up and passed in, so tests can put
// scripted fakes in their place.
class MessageBox;
class ProgramFolder;
class PrinterDialog;
class PrinterService;

struct Services
{
    MessageBox &messages;
    const ProgramFolder &folder;
    PrinterDialog &dlgPrinter;
    PrinterService &printer;
};
