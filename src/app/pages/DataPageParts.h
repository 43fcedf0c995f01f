// The pieces of the data grid's pages that more than one page or handler uses.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>
#include <wx/variant.h>

class MyFrame;
class TDataFile;
class myGLCanvas;
class shapeC3D;
class wxPropertyGrid;

// Background of the drawing page's categories.
const wxColour kDrawingBackground(255, 255, 200);
// Background of the event, force-plate, link and movie pages' categories.
const wxColour kDataPageBackground(255, 255, 170);

// The point's name, unit and description under "Marker Name", or "Data Name" for a computed
// point.
void AppendPointProperties(wxPropertyGrid* grid, TDataFile* trial, int point, bool isValue);
// Every page ends so: boolean properties show as check boxes.
void FinishDataPage(wxPropertyGrid* grid);

// Whether the trial object has an event called name (case ignored) at frame, extended events
// first; its context index in the trial's context list and its icon id (2 and 0 for a header
// event), and whether it is extended.
bool FindEventAt(shapeC3D* object, const wxString& name, int frame, int* context, int* icon,
                 bool* extended);

// The change of a drawing-page property of object within canvas; false when name is not one of
// the page's.
bool ApplyDrawingChange(MyFrame& frame, wxPropertyGrid* grid, myGLCanvas* canvas, shapeC3D* object,
                        const wxString& name, const wxVariant& value);

// The change of a force-plate page property of the plate within object (a corner is recorded
// as an undo point of canvas); false when name is not one of the page's.
bool ApplyPlateChange(myGLCanvas* canvas, shapeC3D* object, int plate, const wxString& name,
                      const wxVariant& value);
// The change of a link page property of the object's link; false when name is not one of the
// page's.
bool ApplyLinkChange(shapeC3D* object, int link, const wxString& name, const wxVariant& value);
