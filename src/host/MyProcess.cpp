/*
 * Gives the pipe-less defaults and unlists a process by pointer comparison, without deleting the
 * object.
 */
#include "host/MyProcess.h"

#include <algorithm>

MyProcess::MyProcess(wxEvtHandler* parent, int id) : wxProcess(parent, id) {}

bool MyProcess::HasInput() {
  return false;
}

void MyProcessesArray::Remove(MyProcess* process) {
  const auto found = std::find(m_items.begin(), m_items.end(), process);
  if (found != m_items.end()) m_items.erase(found);
}
