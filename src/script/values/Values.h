// Every value class of the engine.
#pragma once

#include "script/values/CArray.h"
#include "script/values/CDate.h"
#include "script/values/CScalars.h"
#include "script/values/CString.h"
#include "script/values/CType.h"
#include "script/values/CVector.h"
