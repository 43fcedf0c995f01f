// A scene object that comes from a file: its name, an information line for the user, the size
// its geometry is scaled to, and the hooks through which the 3D view loads and saves it. Every
// mesh importer and the trial object derive from it.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "shape/Object3D.h"

class shape3D : public object3D {
 public:
  shape3D();

  // Loads and saves fail here; each format overrides them.
  virtual bool Load(const wxString& path);
  virtual bool Import(const wxString& path);
  virtual bool Save();
  virtual bool SaveAs(const wxString& path);
  virtual float GetTargetSize();
  virtual bool GetNormalizeFlag();
  virtual void SetTargetSize(float size);
  virtual void SetNormalizeFlag(bool on);
  virtual bool IsLoaded();
  virtual void SetFileName(const wxString& path);
  virtual wxString GetFileName();
  virtual wxString GetInfo();
  virtual int GetObjectCount();
  // Empties list and adds the file's name without folder and extension (either separator);
  // nothing for a null list.
  virtual void GetObjectList(wxArrayString* list);

  wxString GetTypeName() override;

 protected:
  float targetSize;    // largest extent after Normalize
  bool normalizeFlag;  // stored and returned only
  bool loaded;         // set by the subclass on a successful load
  wxString fileName;
  wxString info;
  int objectCount;  // objects the file holds
};
