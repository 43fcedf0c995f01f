// A child process whose output the main frame polls. The toolkit tells of a child's end on its
// own, but what the child writes only arrives when someone reads the pipes; so every running
// process sits in the frame's list (ProcessHost) and is asked to read from the frame's idle
// handler. The external-process classes derive from MyProcess and read their pipes in HasInput.
#pragma once

#include <wx/process.h>

#include <cstddef>
#include <vector>

class MyProcess : public wxProcess {
 public:
  explicit MyProcess(wxEvtHandler* parent = nullptr, int id = wxID_ANY);
  // Reads what is pending on the pipes; true when it read anything. A process without pipes
  // has nothing to read.
  virtual bool HasInput();
  // The host that lists the process is going away: the process must not reach it again, even
  // when its child ends later. A process without a host has nothing to forget.
  virtual void ForgetHost() {}
};

// The processes the frame polls, in the order they were added; it does not own them.
class MyProcessesArray {
 public:
  void Add(MyProcess* process) { m_items.push_back(process); }
  // Removes the first occurrence; a process that is not listed leaves the list unchanged.
  void Remove(MyProcess* process);
  bool empty() const { return m_items.empty(); }
  size_t size() const { return m_items.size(); }
  MyProcess* operator[](size_t i) const { return m_items[i]; }

 private:
  std::vector<MyProcess*> m_items;
};
