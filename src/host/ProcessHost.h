// What a polled process needs of the main frame: to be listed while its child runs, so that its
// pipes are read, and to be taken off the list when it stops or its child ends. MyFrame
// implements it; the process classes' tests use a fake.
#pragma once

class MyProcess;

class ProcessHost {
 public:
  virtual ~ProcessHost() = default;
  // Lists the process; the first one listed starts the polling timer.
  virtual void AddProcess(MyProcess* process) = 0;
  // Takes the process off the list (null or not listed: nothing); the last one stops the timer.
  virtual void RemoveProcess(MyProcess* process) = 0;
};
