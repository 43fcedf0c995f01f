// Every value class of the engine.
#pragma once

#include "script/CArray.h"
#include "script/CDate.h"
#include "script/CScalars.h"
#include "script/CString.h"
#include "script/CType.h"
#include "script/CVector.h"
