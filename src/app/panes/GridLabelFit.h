// The label column of a property grid kept as wide as its labels: fitted again whenever the
// grid's rows or its width change, until the user drags the splitter, whose place then stays
// until the rows change.
#pragma once

class wxPropertyGrid;

void KeepLabelsFitted(wxPropertyGrid* grid);
