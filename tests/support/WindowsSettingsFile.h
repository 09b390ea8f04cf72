#pragma once
#include <QByteArray>

// Sleevit.ini as the program's Windows versions leave it: CRLF, Windows-1252 ("\xe4" is
// a-umlaut), a section of another program before ours, a comment, and a section after ours. A
// save must keep every byte of it that it does not change.
inline const QByteArray windowsSettingsFile = "; Sleevit settings\r\n"
                                              "[Other]\r\n"
                                              "Colour=r\xe4tt\r\n"
                                              "\r\n"
                                              "[Sleevit]\r\n"
                                              "CoverTyp1=Sk\xe4rm\r\n"
                                              "CoverHeight1=12\r\n"
                                              "CoverWidth1=11,8\r\n"
                                              "\r\n"
                                              "[Last]\r\n"
                                              "Key=value\r\n";
