#pragma once
// The fax test world of FaxWeltKern with the session's dialogs, as in the
// program.

#include "FaxWeltKern.h"
#include "session_forms/Anmeldeformulare.h"

class FaxWelt : public FaxWeltKern
{
public:
    Anmeldeformulare formulare; // the session's boxes, as in the program
};
