#pragma once
#include <QImage>
#include <QString>

// The page a print command draws on. Coordinates are twips from the paper's top-left corner.
// The first drawing begins the document; endDocument() prints the one page. An operation that
// fails returns false and errorString() says why.
class PrinterService
{
public:
    virtual ~PrinterService() = default;
    // The coordinate unit of the drawings that follow; 1 is twips, the only unit there is.
    virtual bool setDrawingSetting(int value) = 0;
    // The whole picture scaled to fill the rectangle, its aspect ratio not kept, opaque.
    virtual bool drawPicture(const QImage &picture, float x, float y, double width,
                             double height) = 0;
    // An unfilled rectangle outline between two opposite corners; colour is 0xRRGGBB.
    virtual bool drawBox(float x1, float y1, float x2, float y2, int colour) = 0;
    // A full, unfilled circle outline in black.
    virtual bool drawCircle(float centreX, float centreY, float radius) = 0;
    virtual bool endDocument() = 0;
    // Drops a page that a failed command left open, so nothing half drawn is printed.
    virtual void abortDocument() = 0;
    virtual QString errorString() const = 0;
};
